/*
 * Feeds events into a queue, samples it once per frame and compares what keys, touches, pointer
 * and axes then report. Most cases use an Input on a queue of their own. The world tests go
 * through Input::Current() and the shared scripted queue instead, and so empty that queue before
 * and after. The remaining cases cover what is built on top: buttons pressed through method calls,
 * the control scheme read from a store, and tilt steering taken from held keys. Pushed events take
 * effect only at the next sampling, so a frame has to run between pushing and checking.
 */
#include "platform/input/Input.h"

#include "platform/core/Schema.h"
#include "platform/input/ControlScheme.h"
#include "platform/input/InputButton.h"
#include "platform/store/Store.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Static: ADL still finds it, and another test file may print touches its own way.
[[maybe_unused]] static void PrintTo(const Touch& t, std::ostream* out) {
    // Indexed by the phase's numeric value, so the names must stay in the order of TouchPhase. A
    // phase added to the enum needs its name here too, or the index runs past the end of the
    // table.
    constexpr const char* kPhases[] = {"Began", "Moved", "Ended", "Stationary"};
    *out << "{id " << t.id << ", at (" << t.position.x << ", " << t.position.y << "), delta (" << t.deltaPosition.x
         << ", " << t.deltaPosition.y << "), " << kPhases[static_cast<int>(t.phase)] << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// An Input on its own queue, so no test leans on what another left in the scripted one.
class InputTest : public ::testing::Test {
protected:
    // Must stay above input, which is built on it: members are constructed in the order of
    // declaration and destroyed in reverse.
    InputQueue queue;
    Input input{queue};

    void Key(const std::string& name, bool down) { queue.Push(KeyEvent{name, down}); }
    void TouchAt(int id, float x, float y, TouchPhase phase) { queue.Push(TouchEvent{id, Vec2(x, y), phase}); }
    // One sampling stands for one frame. Key and TouchAt only queue their events, and nothing can
    // be seen of them before this call.
    void Frame() { input.Sample(); }
};

// The three answers for one key are compared and printed as a whole, so a failing frame shows at
// once which of them is off.
struct KeyState {
    bool down;
    bool held;
    bool up;
    friend bool operator==(const KeyState&, const KeyState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const KeyState& s) {
        return out << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
    }
};

struct KeyFrame {
    const char* what;
    std::vector<bool> events;  // W down (true) or up (false), in order
    KeyState expected;
};

// The rows share one Input, so each starts from the state the row before it left, and their order
// matters. Down and up tell that a change of that kind happened at some point in the frame, while
// held is the state at its end. In the last row W is held at the start: up, down, up, down gives
// both edges and leaves it held. An event that changes nothing, such as a key repeat or the
// release of a key that is not held, sets no edge.
TEST_F(InputTest, KeysDownHeldUpAcrossFrames) {
    const std::vector<KeyFrame> frames = {
        {"press", {true}, {true, true, false}},
        {"hold", {}, {false, true, false}},
        {"still holding", {}, {false, true, false}},
        {"release", {false}, {false, false, true}},
        {"idle", {}, {false, false, false}},
        {"tap within one frame", {true, false}, {true, false, true}},
        {"idle after the tap", {}, {false, false, false}},
        {"up of a key that is not held", {false}, {false, false, false}},
        {"press again", {true}, {true, true, false}},
        {"key repeat is not a new press", {true}, {false, true, false}},
        {"release and press in one frame", {false, true}, {true, true, true}},
        {"held after re-press", {}, {false, true, false}},
        {"press, release, press in one frame", {false, true, false, true}, {true, true, true}},
    };
    for (const KeyFrame& f : frames) {
        for (bool down : f.events) Key("W", down);
        Frame();
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        EXPECT_EQ((KeyState{input.GetKeyDown("W"), input.GetKey("W"), input.GetKeyUp("W")}), f.expected) << f.what;
    }
}

TEST_F(InputTest, KeysAreNamedCaseInsensitivelyAndApart) {
    Key("space", true);
    Key("LeftShift", true);
    Key("7", true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKey("leftshift"));
    EXPECT_TRUE(input.GetKey("7"));
    EXPECT_FALSE(input.GetKey("W"));
    EXPECT_FALSE(input.GetKey("Return"));
    // Names match as a whole: LeftShift is held, but Shift is not a shorter way to ask for it.
    EXPECT_FALSE(input.GetKey("Shift"));

    // Spelled in a third way, this still releases the key that was pressed as "space", so events
    // are matched without regard to case just as queries are.
    Key("SPACE", false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.GetKey("Space"));
    EXPECT_TRUE(input.GetKey("LeftShift"));
}

// The events are pushed before the frame is sampled. The expected list is everything the Input
// should then report, in order, and an empty list means no touch at all.
struct TouchFrame {
    const char* what;
    std::vector<TouchEvent> events;
    std::vector<Touch> expected;
};

MATCHER_P(IsTouch, t, "") {
    return arg.id == t.id && arg.position == t.position && arg.deltaPosition == t.deltaPosition && arg.phase == t.phase;
}

// Makes one matcher per expected touch, so that the comparison also checks the number of touches
// and their order.
std::vector<::testing::Matcher<const Touch&>> TouchesAre(const std::vector<Touch>& expected) {
    std::vector<::testing::Matcher<const Touch&>> matchers;
    for (const Touch& t : expected) matchers.push_back(IsTouch(t));
    return matchers;
}

// Collects the touches by count and index, the way a caller would, so both accessors are tested
// along with the contents.
std::vector<Touch> AllTouches(const Input& input) {
    std::vector<Touch> all;
    for (int i = 0; i < input.TouchCount(); ++i) all.push_back(input.GetTouch(i));
    return all;
}

// Plays the frames through a single Input. Fingers stay down from one entry to the next, so an
// entry cannot be moved or dropped without looking at those after it.
void PlayTouches(InputQueue& queue, Input& input, const std::vector<TouchFrame>& frames) {
    for (const TouchFrame& f : frames) {
        for (const TouchEvent& e : f.events) queue.Push(e);
        input.Sample();
        EXPECT_THAT(AllTouches(input), ElementsAreArray(TouchesAre(f.expected))) << f.what;
    }
}

constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kEnded = TouchPhase::Ended;
constexpr TouchPhase kStationary = TouchPhase::Stationary;

// The delta is the way from the position last reported to the present one: from (100, 100) to
// (130, 90) gives (30, -10), and two moves from (600, 300) by way of (610, 300) to (620, 310) sum
// up to (20, 10). A move that ends where it began counts as resting. A lifted finger is still
// listed in the frame of its end, with its last delta, and is gone in the next. Events for an id
// that never began are dropped.
TEST_F(InputTest, TouchPhasesAcrossFrames) {
    const Vec2 zero(0, 0);
    PlayTouches(queue, input, {
        {"nothing yet", {}, {}},
        {"finger down", {{1, {100, 100}, kBegan}}, {{1, {100, 100}, zero, kBegan}}},
        {"resting", {}, {{1, {100, 100}, zero, kStationary}}},
        {"moved", {{1, {130, 90}, kMoved}}, {{1, {130, 90}, {30, -10}, kMoved}}},
        {"resting after the move", {}, {{1, {130, 90}, zero, kStationary}}},
        {"a move to where it is", {{1, {130, 90}, kMoved}}, {{1, {130, 90}, zero, kStationary}}},
        {"second finger while the first lifts",
         {{2, {600, 300}, kBegan}, {1, {140, 90}, kEnded}},
         {{1, {140, 90}, {10, 0}, kEnded}, {2, {600, 300}, zero, kBegan}}},
        {"the lifted one is gone", {}, {{2, {600, 300}, zero, kStationary}}},
        {"two moves sum up", {{2, {610, 300}, kMoved}, {2, {620, 310}, kMoved}}, {{2, {620, 310}, {20, 10}, kMoved}}},
        {"a move of an unknown finger", {{9, {5, 5}, kMoved}, {9, {5, 5}, kEnded}}, {{2, {620, 310}, zero, kStationary}}},
        {"lifted", {{2, {620, 310}, kEnded}}, {{2, {620, 310}, zero, kEnded}}},
        {"none left", {}, {}},
    });
}

// A touch shows one phase a frame, so a tap within one frame (or a lift and touch again) must not
// lose its Began or its Ended: the second phase comes a frame later.
TEST_F(InputTest, TouchTwoPhasesInOneFrameSpreadOverTwo) {
    // In the tap, Began is shown at (20, 10), where the drag had come to, with no delta. The end
    // follows one frame later at (25, 12), and its delta (5, 2) counts from the position shown
    // before. With a lift and a new touch the end comes first. The new touch waits a frame, and
    // the move to (410, 200) is folded into its Began.
    const Vec2 zero(0, 0);
    PlayTouches(queue, input, {
        {"tap: down, drag and up in one frame",
         {{3, {10, 10}, kBegan}, {3, {20, 10}, kMoved}, {3, {25, 12}, kEnded}},
         {{3, {20, 10}, zero, kBegan}}},
        {"the tap's end", {}, {{3, {25, 12}, {5, 2}, kEnded}}},
        {"gone", {}, {}},
        {"down again", {{3, {50, 50}, kBegan}}, {{3, {50, 50}, zero, kBegan}}},
        {"lift and touch again with the same id",
         {{3, {50, 50}, kEnded}, {3, {400, 200}, kBegan}, {3, {410, 200}, kMoved}},
         {{3, {50, 50}, zero, kEnded}}},
        {"the new touch, at where it moved", {}, {{3, {410, 200}, zero, kBegan}}},
        {"resting", {}, {{3, {410, 200}, zero, kStationary}}},
    });
}

TEST_F(InputTest, PointerButtonsPositionAndScroll) {
    queue.Push(PointerMoveEvent{{200, 100}});
    queue.Push(PointerButtonEvent{0, true});
    queue.Push(ScrollEvent{{0, 1}});
    queue.Push(ScrollEvent{{0, 2}});
    queue.Push(PointerButtonEvent{1, true});
    queue.Push(PointerButtonEvent{1, false});
    // A button number beyond those that are tracked is ignored: it is neither stored nor reported
    // as held further down.
    queue.Push(PointerButtonEvent{7, true});
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vec2(200, 100));
    // The pointer starts out at (0, 0), so the first move counts in full as a delta.
    EXPECT_EQ(input.PointerDelta(), Vec2(200, 100));
    EXPECT_TRUE(input.GetPointerButtonDown(0));
    EXPECT_TRUE(input.GetPointerButton(0));
    // Pressed and released within one frame, button 1 shows both edges although it is not held at
    // the end, just like a key that is tapped.
    EXPECT_TRUE(input.GetPointerButtonDown(1));
    EXPECT_TRUE(input.GetPointerButtonUp(1));
    EXPECT_FALSE(input.GetPointerButton(1));
    EXPECT_FALSE(input.GetPointerButton(7));
    // Scroll events of one frame add up, here 1 + 2, and the sum starts again from zero with the
    // next sampling.
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 3));

    queue.Push(PointerMoveEvent{{260, 90}});
    Frame();
    // Measured from the position of the last frame: 260 - 200 and 90 - 100.
    EXPECT_EQ(input.PointerDelta(), Vec2(60, -10));
    EXPECT_EQ(input.ScrollDelta(), Vec2(0, 0));
    EXPECT_FALSE(input.GetPointerButtonDown(0));
    EXPECT_TRUE(input.GetPointerButton(0));
    EXPECT_FALSE(input.GetPointerButtonUp(1));

    queue.Push(PointerButtonEvent{0, false});
    Frame();
    EXPECT_TRUE(input.GetPointerButtonUp(0));
    EXPECT_FALSE(input.GetPointerButton(0));
    // Without a move event the delta falls back to zero, while the position keeps its last value.
    EXPECT_EQ(input.PointerDelta(), Vec2(0, 0));
    EXPECT_EQ(input.PointerPosition(), Vec2(260, 90));
}

struct AxisCase {
    std::vector<std::string> held;
    float horizontal;
    float vertical;
};

// Opposite keys cancel out, even across the two sets, as with Left and D. Two keys for the same
// direction do not add up: Right and D together give 1, not 2. Keys bound to no axis change
// nothing, and an axis name that is not known, here Jump, reads 0.
TEST_F(InputTest, AxesFromArrowsAndWasd) {
    const std::vector<AxisCase> cases = {
        {{}, 0, 0},
        {{"Right"}, 1, 0},
        {{"D"}, 1, 0},
        {{"Left"}, -1, 0},
        {{"A"}, -1, 0},
        {{"Up"}, 0, 1},
        {{"W"}, 0, 1},
        {{"Down"}, 0, -1},
        {{"S"}, 0, -1},
        {{"Left", "Right"}, 0, 0},
        {{"A", "D"}, 0, 0},
        {{"Left", "D"}, 0, 0},
        {{"Up", "S"}, 0, 0},
        {{"Right", "D"}, 1, 0},
        {{"Left", "Up"}, -1, 1},
        {{"D", "S"}, 1, -1},
        {{"Space", "P"}, 0, 0},
    };
    for (const AxisCase& c : cases) {
        std::string label;
        for (const std::string& key : c.held) {
            Key(key, true);
            label += key + " ";
        }
        Frame();
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal) << label;
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical) << label;
        EXPECT_EQ(input.GetAxis("Jump"), 0.0f) << label;
        // Releasing the keys and sampling once more lets each case start with nothing held, and
        // checks as well that the axes return to zero.
        for (const std::string& key : c.held) Key(key, false);
        Frame();
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "after releasing " << label;
        EXPECT_EQ(input.GetAxis("Vertical"), 0.0f) << "after releasing " << label;
    }
}

// Reads the input the way game code does, through Input::Current(), and notes what each hook saw.
class InputProbe : public Behaviour {
public:
    // Has to be set before the first frame, since the hooks write through it without a check. The
    // fixture does so as soon as it has made the probe.
    std::vector<std::string>* journal = nullptr;
    bool pushDuringUpdate = false;

    void Update() override {
        const std::string seen = Seen();
        journal->push_back("U " + seen);
        // Whatever arrives mid-frame belongs to the next frame, not to LateUpdate.
        if (pushDuringUpdate) {
            InputQueue::Scripted().Push(KeyEvent{"Space", false});
            InputQueue::Scripted().Push(TouchEvent{1, Vec2(0, 0), TouchPhase::Ended});
        }
        // Kept for LateUpdate, which writes "L same" if it sees exactly the same state. An event
        // that took effect in the middle of a frame would show up there as a different line.
        updateSeen_ = seen;
    }
    void LateUpdate() override {
        const std::string seen = Seen();
        journal->push_back(seen == updateSeen_ ? "L same" : "L " + seen);
    }

private:
    // Puts the state into one line: the flags that are set for Space, the number of touches and,
    // if there are some, the phase of the first as a number. "down held touches 1 0" is a fresh
    // press together with one touch that has just begun, as Began is 0 and Ended is 2.
    static std::string Seen() {
        const Input* in = Input::Current();
        if (!in) return "no input";
        std::string s;
        s += in->GetKeyDown("Space") ? "down " : "";
        s += in->GetKey("Space") ? "held " : "";
        s += in->GetKeyUp("Space") ? "up " : "";
        s += "touches " + std::to_string(in->TouchCount());
        if (in->TouchCount() > 0) s += " " + std::to_string(static_cast<int>(in->GetTouch(0).phase));
        return s;
    }
    std::string updateSeen_;
};

class InputWorldFlow : public test::SceneFixture {
protected:
    // Input on the scripted queue, as the application makes it.
    InputWorldFlow() : SceneFixture(test::kInputOnly) {
        // The scripted queue is shared by the whole program, so events left over from another test
        // would otherwise show up in the first frame here.
        InputQueue::Scripted().Clear();
        probe = &world.CreateObject("probe").AddComponent<InputProbe>();
        probe->journal = &journal;
    }
    ~InputWorldFlow() override {
        InputQueue::Scripted().Clear();
    }
    // Runs one frame and hands over the lines it produced. The exchange leaves the journal empty,
    // so each call returns a single frame's worth.
    std::vector<std::string> FrameSeen() {
        Frame();
        return std::exchange(journal, {});
    }

    std::vector<std::string> journal;
    // Points to a component of an object in the world, so the fixture does not delete it.
    InputProbe* probe = nullptr;
};

TEST_F(InputWorldFlow, ScriptedEventsReachBehavioursAtTheFrameStart) {
    EXPECT_THAT(FrameSeen(), ElementsAre("U touches 0", "L same"));

    InputQueue::Scripted().Push(KeyEvent{"Space", true});
    InputQueue::Scripted().Push(TouchEvent{1, Vec2(640, 360), TouchPhase::Began});
    probe->pushDuringUpdate = true;
    // The probe pushes the release and the end of the touch during this very Update, yet
    // LateUpdate still sees the press. Both appear in the next frame as "up" and phase 2.
    EXPECT_THAT(FrameSeen(), ElementsAre("U down held touches 1 0", "L same"));
    // Switched off again before the next frame, so that the probe pushes its events only once.
    probe->pushDuringUpdate = false;

    EXPECT_THAT(FrameSeen(), ElementsAre("U up touches 1 2", "L same"));
    EXPECT_THAT(FrameSeen(), ElementsAre("U touches 0", "L same"));
}

TEST_F(InputWorldFlow, CurrentLetsGoWhenTheInputIsDestroyed) {
    {
        Input other;
        Input::SetCurrent(&other);
        EXPECT_EQ(Input::Current(), &other);
    }
    // The pointer goes to null and not back to the Input that was current before, so whoever
    // replaces the current Input for a while has to set the old one again.
    EXPECT_EQ(Input::Current(), nullptr);
}

class InputButtonTest : public test::SceneFixture {};

TEST_F(InputButtonTest, ButtonIsPressedAndReleasedByClickLists) {
    // The calls below name the component and the method by text, so the type must be registered
    // under this name. ASSERT ends the test here if it is not.
    ASSERT_NE(TypeRegistry::Find("InputButton"), nullptr);
    GameObject& left = world.CreateObject("Left");
    InputButton& button = left.AddComponent<InputButton>();
    button.buttonName = "Left";
    world.CreateObject("Right").AddComponent<InputButton>().buttonName = "Right";

    // Takes the path of a click list instead of calling Press directly. The name then asked for is
    // buttonName, not the name of the object, though both are "Left" here.
    InvokeAll({MethodCall{&left, "InputButton", "Press", {}}});
    EXPECT_TRUE(button.pressed);
    EXPECT_TRUE(InputButton::IsPressed(world, "Left"));
    EXPECT_FALSE(InputButton::IsPressed(world, "Right"));

    // A hidden button set (another control scheme) must not steer.
    left.SetActive(false);
    EXPECT_FALSE(InputButton::IsPressed(world, "Left"));
    left.SetActive(true);

    InvokeAll({MethodCall{&left, "InputButton", "Release", {}}});
    EXPECT_FALSE(InputButton::IsPressed(world, "Left"));
}

// The store is not the current one: the tests say when it is.
class InputControlSchemeTest : public ::testing::Test {
protected:
    test::TempStore prefs_{test::TempStore::Use::Own};
    // Declared after prefs_, from which it is bound.
    Store& store_ = prefs_.Get();
};

struct SchemeCase {
    const char* what;
    // With nullopt no value is written at all, which is not the same as storing 0, even though
    // both lead to the arrow buttons.
    std::optional<int> stored;
    ControlMode mode;
};

// Only 1 and 2 choose something other than the arrows. Each other number, negative or huge, falls
// back to them instead of being turned into a mode that does not exist. The three queries at the
// end check that exactly one kind of control is in use for each mode.
TEST_F(InputControlSchemeTest, ControlSchemeFromTheStoredChoice) {
    const std::vector<SchemeCase> cases = {
        {"nothing stored", std::nullopt, ControlMode::ArrowButtons},
        {"0", 0, ControlMode::ArrowButtons},
        {"1", 1, ControlMode::SteeringWheel},
        {"2", 2, ControlMode::Tilt},
        {"3", 3, ControlMode::ArrowButtons},
        {"-1", -1, ControlMode::ArrowButtons},
        {"huge", 1 << 30, ControlMode::ArrowButtons},
    };
    for (const SchemeCase& c : cases) {
        // The store is shared by all cases, so an earlier choice must go, or the case that stores
        // nothing would read it.
        store_.Clear();
        if (c.stored) store_.SetInt("Controls", *c.stored);
        const ControlScheme scheme = ControlScheme::Load(&store_);
        EXPECT_EQ(scheme.Mode(), c.mode) << c.what;
        EXPECT_EQ(scheme.ShowsArrowButtons(), c.mode == ControlMode::ArrowButtons) << c.what;
        EXPECT_EQ(scheme.ShowsSteeringWheel(), c.mode == ControlMode::SteeringWheel) << c.what;
        EXPECT_EQ(scheme.UsesTilt(), c.mode == ControlMode::Tilt) << c.what;
    }
}

TEST_F(InputControlSchemeTest, ControlSchemeOddStoresFallBackToArrows) {
    // The text "1" is not taken for the number 1, which would have chosen the steering wheel. A
    // missing store is accepted as well and gives the same default.
    store_.SetString("Controls", "1");
    EXPECT_EQ(ControlScheme::Load(&store_).Mode(), ControlMode::ArrowButtons);
    EXPECT_EQ(ControlScheme::Load(nullptr).Mode(), ControlMode::ArrowButtons);

    ControlScheme::Save(store_, ControlMode::Tilt);
    Store::SetCurrent(&store_);
    // Called without an argument, Load reads the current store, so the one just written has to be
    // made current first.
    EXPECT_EQ(ControlScheme::Load().Mode(), ControlMode::Tilt);
    // The store goes away with the fixture, so it must not remain the current one. A failed EXPECT
    // above does not end the test, so this line is still reached.
    Store::SetCurrent(nullptr);
}

// Follows the held keys the way the horizontal axis does: Left alone gives -1, D on top of it
// cancels to 0, and once Left is released D alone gives 1. Without an Input the steering stays at
// 0.
TEST_F(InputTest, TiltSteersFromTheArrowsOnADesktop) {
    EXPECT_EQ(ControlScheme::TiltSteer(nullptr), 0.0f);
    Key("Left", true);
    Frame();
    EXPECT_EQ(ControlScheme::TiltSteer(&input), -1.0f);
    Key("D", true);
    Frame();
    EXPECT_EQ(ControlScheme::TiltSteer(&input), 0.0f);
    Key("Left", false);
    Frame();
    EXPECT_EQ(ControlScheme::TiltSteer(&input), 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Two worlds exist side by side, and a press in one must not be seen from the other, even when it
// is asked for by the same name.
TEST(InputButtonWorldTest, OnlyButtonsOfTheAskingWorldCount) {
    World a;
    World b;
    InputButton& button = a.CreateObject("race").AddComponent<InputButton>();
    button.buttonName = "race";
    button.Press();
    EXPECT_TRUE(InputButton::IsPressed(a, "race"));
    EXPECT_FALSE(InputButton::IsPressed(b, "race"));
    a.Destroy(button);
    // Destroy takes effect only when a frame runs, so the check has to wait for one.
    a.RunFrame(1.0 / 60);
    EXPECT_FALSE(InputButton::IsPressed(a, "race")) << "a destroyed button is gone";
    // Made but never attached (what the content loader does while it builds): never asked for.
    const TypeInfo* type = TypeRegistry::Find("InputButton");
    ASSERT_NE(type, nullptr);
    auto loose = type->create();
    // The cast relies on the registry: the object was created from the type found as
    // "InputButton". It belongs to no game object and to no world, so even when pressed it must
    // not count for world a.
    static_cast<InputButton&>(*loose).Press();
    EXPECT_FALSE(InputButton::IsPressed(a, ""));
}

}  // namespace
}  // namespace engine
