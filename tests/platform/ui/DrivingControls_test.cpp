/*
 * Checks how touches, a dragged wheel and the arrow keys become the pressed flags that gameplay
 * reads, and how the stored control scheme decides which of these is on show. The fixture builds a
 * small screen on demand: hold buttons, the wheel and tilt all write to the same left and right
 * flags, which sit outside the parts that get hidden. A test that needs a certain scheme from the
 * start stores it before calling Build. After that, input is queued and a frame is run before the
 * flags are checked.
 */
#include "platform/ui/DrivingControls.h"

#include "UiFixture.h"
#include "platform/store/Store.h"
#include "support/TempStore.h"

#include <gmock/gmock.h>

#include <optional>

namespace engine {
namespace {

// The driving controls as the gameplay screen has them: the flags outside the scheme's children,
// arrow hold buttons, a steering wheel and a tilt hint. The run's store is a fresh one.
class DrivingControlsTest : public test::UiFixture {
protected:
    // The current input is global state, so the fixture points it at its own and clears it again
    // before that input is destroyed.
    DrivingControlsTest() { Input::SetCurrent(&input); }
    ~DrivingControlsTest() override { Input::SetCurrent(nullptr); }

    InputButton& Flag(GameObject& parent, const std::string& name) {
        auto& button = world.CreateObject(name, &parent.GetTransform()).AddComponent<InputButton>();
        // The button name is the key that InputButton::IsPressed looks up; the object's name alone
        // would not be found by it.
        button.buttonName = name;
        return button;
    }
    HoldButton& Hold(GameObject& parent, const std::string& name, InputButton& flag, float x, float y) {
        // Both anchors are at the bottom left and the pivot is central, so x and y are the
        // button's centre on the screen and it reaches 60 to each side.
        GameObject& object = Widget(name, parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {x, y}, {120, 120}});
        // The image is what a touch can land on; UI hits are found through raycast targets.
        object.AddComponent<Image>();
        auto& hold = object.AddComponent<HoldButton>();
        hold.button = &flag;
        return hold;
    }

    // Built on demand, after the test has stored its scheme, and woken complete as a scene load
    // would wake it.
    void Build() {
        {
            // The guard lives in its own scope so that the build is closed before the frame below
            // runs. The components then wake with their references already set.
            World::Build build(world);
            Make();
        }
        Frame();
    }
    void Make() {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& root = Widget("DrivingControls", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // The flags are siblings of the arrows and the wheel, not children, so hiding a scheme's
        // controls leaves the flags active for the next scheme.
        GameObject& flags = world.CreateObject("Flags", &root.GetTransform());
        race = &Flag(flags, "race");
        left = &Flag(flags, "left");
        right = &Flag(flags, "right");
        arrows = &Widget("Arrows", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        leftHold = &Hold(*arrows, "Left", *left, 100, 100);
        rightHold = &Hold(*arrows, "Right", *right, 260, 100);
        // The accelerator sits under the arrows, so leaving the arrow scheme hides it as well; the
        // test of a button hidden while held depends on this.
        raceHold = &Hold(*arrows, "Race", *race, 1180, 100);
        // The wheel is centred on the screen and 200 wide, which keeps drags at a radius of 80
        // within its rect.
        wheelObject = &Widget("Wheel", root, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {640, 360}, {200, 200}});
        wheelObject->AddComponent<Image>();
        wheel = &wheelObject->AddComponent<SteeringWheel>();
        wheel->leftButton = left;
        wheel->rightButton = right;
        tilt = &Widget("TiltHint", root);
        controls = &root.AddComponent<DrivingControls>();
        controls->arrowButtons = arrows;
        controls->steeringWheel = wheelObject;
        controls->tiltHint = tilt;
        controls->leftButton = left;
        controls->rightButton = right;
    }

    test::TempStore prefs_;
    Store& store_ = prefs_.Get();
    InputButton* race = nullptr;
    InputButton* left = nullptr;
    InputButton* right = nullptr;
    GameObject* arrows = nullptr;
    GameObject* wheelObject = nullptr;
    GameObject* tilt = nullptr;
    HoldButton* leftHold = nullptr;
    HoldButton* rightHold = nullptr;
    HoldButton* raceHold = nullptr;
    SteeringWheel* wheel = nullptr;
    DrivingControls* controls = nullptr;
};

// An empty stored value leaves the key unwritten, as on a first run, which differs from storing 0
// even though both show the arrows.
struct SchemeCase {
    const char* name;
    std::optional<int> stored;
    bool arrows, wheel, tilt;
};

// Adds the parameter in a subclass, so the plain fixture stays usable for tests without cases.
class DrivingControlsSchemeTest : public DrivingControlsTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(DrivingControlsSchemeTest, ShowsOnlyTheStoredSchemesControls) {
    const SchemeCase& c = GetParam();
    // The scheme has to be stored before Build, because the controls read it as they wake.
    if (c.stored) store_.SetInt("Controls", *c.stored);
    Build();
    EXPECT_EQ(arrows->ActiveSelf(), c.arrows);
    EXPECT_EQ(wheelObject->ActiveSelf(), c.wheel);
    EXPECT_EQ(tilt->ActiveSelf(), c.tilt);
}

INSTANTIATE_TEST_SUITE_P(Stored, DrivingControlsSchemeTest,
                         testing::Values(SchemeCase{"NothingStored", std::nullopt, true, false, false},
                                         SchemeCase{"ArrowButtons", 0, true, false, false},
                                         SchemeCase{"SteeringWheel", 1, false, true, false},
                                         SchemeCase{"Tilt", 2, false, false, true},
                                         SchemeCase{"UnknownFallsBackToArrows", 7, true, false, false},
                                         SchemeCase{"NegativeFallsBackToArrows", -1, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingControlsTest, ShowsTheNewSchemeWhenAskedAndOnEnable) {
    Build();
    store_.SetInt("Controls", 1);
    EXPECT_TRUE(arrows->ActiveSelf()) << "nothing changes until asked";
    controls->ShowScheme();
    EXPECT_TRUE(wheelObject->ActiveSelf());
    EXPECT_FALSE(arrows->ActiveSelf());
    store_.SetInt("Controls", 2);
    // Enabling the controls reads the store again, so a scheme changed while they were hidden
    // shows without a call to ShowScheme.
    controls->GetGameObject().SetActive(false);
    controls->GetGameObject().SetActive(true);
    EXPECT_TRUE(tilt->ActiveSelf());
    EXPECT_EQ(controls->mode, ControlMode::Tilt);
}

TEST_F(DrivingControlsTest, AHoldButtonIsPressedWhileATouchThatBeganOnItStaysOnIt) {
    Build();
    // The left button covers 40 to 160 on both axes. The finger later slides to y = 300, which is
    // off it, and returns to (110, 90), which is on it.
    Down(100, 100);
    Frame();
    EXPECT_TRUE(left->pressed);
    EXPECT_TRUE(InputButton::IsPressed(world, "left"));
    MoveTo(100, 300);  // slid off
    Frame();
    EXPECT_FALSE(left->pressed);
    MoveTo(110, 90);  // and back on
    Frame();
    EXPECT_TRUE(left->pressed);
    MoveTo(260, 100);  // onto the right button: that one did not see the touch begin
    Frame();
    EXPECT_FALSE(left->pressed);
    EXPECT_FALSE(right->pressed);
    // The press still belongs to the left button after its detour over the right one, so coming
    // back and lifting there ends it normally.
    MoveTo(100, 100);
    Frame();
    Lift(100, 100);
    Frame();
    EXPECT_FALSE(left->pressed);
}

TEST_F(DrivingControlsTest, TwoFingersOnTwoButtonsAndOneReleases) {
    Build();
    // The last argument tells the fingers apart; each press must be followed by a lift with the
    // same number.
    Down(1180, 100, 3);  // the accelerator with one finger
    Frame();
    Down(100, 100, 4);  // steering with the other
    Frame();
    EXPECT_TRUE(race->pressed);
    EXPECT_TRUE(left->pressed);
    Lift(100, 100, 4);
    Frame();
    EXPECT_TRUE(race->pressed);
    EXPECT_FALSE(left->pressed);
    Down(1170, 110, 5);  // a second finger on the held accelerator
    Frame();
    // The first finger goes while the second still rests at (1170, 110), inside the same button,
    // so the flag may only clear with the last one.
    Lift(1180, 100, 3);
    Frame();
    EXPECT_TRUE(race->pressed) << "still held by the other finger";
    Lift(1170, 110, 5);
    Frame();
    EXPECT_FALSE(race->pressed);
}

TEST_F(DrivingControlsTest, AnIdleHoldButtonLeavesTheKeyboardsPressAlone) {
    Build();
    race->pressed = true;  // as the keyboard mapper sets it
    // A button without a finger must not write its flag. If it wrote false every frame, a key held
    // on the keyboard would be lost.
    Frame(3);
    EXPECT_TRUE(race->pressed);
    // Tapping the left arrow writes the left flag only and must not disturb the accelerator.
    TapAt(100, 100);
    EXPECT_TRUE(race->pressed);
}

TEST_F(DrivingControlsTest, HiddenWhileHeldLetsGo) {
    Build();
    Down(1180, 100);
    Frame();
    EXPECT_TRUE(race->pressed);
    // Switching to the wheel hides the accelerator with the finger still down. The button has to
    // release its flag by itself, as the lift only comes later.
    store_.SetInt("Controls", 1);
    controls->ShowScheme();
    Frame();
    EXPECT_FALSE(race->pressed);
    // The late lift of that finger must not bring the press back or upset the flag.
    Lift(1180, 100);
    Frame();
    EXPECT_FALSE(race->pressed);
}

TEST_F(DrivingControlsTest, TheWheelTurnsWithTheDragAndSpringsBack) {
    store_.SetInt("Controls", 1);
    Build();
    const Vec2 centre(640, 360);
    Down(centre.x, centre.y + 80);  // grabbed at the top
    Frame();
    // 0.0872 and 0.9962 are the sine and cosine of 5 degrees, so the finger stays on the circle of
    // radius 80. The wheel turns by that little, but no flag is set yet.
    MoveTo(centre.x + 80 * 0.0872f, centre.y + 80 * 0.9962f);  // 5 degrees clockwise: inside the dead zone
    Frame();
    EXPECT_NEAR(wheel->angle, 5, 0.1);
    EXPECT_FALSE(right->pressed);
    MoveTo(centre.x + 80, centre.y);  // a quarter turn clockwise
    Frame();
    EXPECT_NEAR(wheel->angle, 90, 0.1);
    EXPECT_TRUE(right->pressed);
    EXPECT_FALSE(left->pressed);
    // Clockwise is positive for the wheel's angle but negative about z, so 90 is drawn as -90,
    // which reads back as 270.
    EXPECT_NEAR(wheelObject->GetTransform().LocalEulerAngles().z, 270, 0.1);
    // The drag goes round by way of the bottom, because a single jump from right to left would be
    // half a turn and its direction could not be told.
    MoveTo(centre.x, centre.y - 80);
    Frame();
    MoveTo(centre.x - 80, centre.y);  // three quarters round: held at the stop
    Frame();
    EXPECT_NEAR(wheel->angle, 135, 0.1);
    MoveTo(centre.x, centre.y - 80);  // turning back moves it at once
    Frame();
    // A quarter back from the stop gives 135 - 90 = 45. Had the wheel remembered the full 270
    // degrees of the drag, it would still be at the stop.
    EXPECT_NEAR(wheel->angle, 45, 0.1);
    Lift(centre.x, centre.y - 80);
    Frame();
    // Back to the centre at 400 degrees a second of real time: a frame of it so far.
    EXPECT_NEAR(wheel->angle, 45 - 400.0 / 60, 0.01);
    // Game time is stopped here to show that the spring runs on real time.
    world.Time().SetScale(0);
    Step(0.05);
    // Three more frames make four in all: 45 - 26.67 = 18.33. That is still beyond the dead zone,
    // so the right flag stays set.
    EXPECT_NEAR(wheel->angle, 45 - 400.0 * 4 / 60, 0.01);
    EXPECT_TRUE(right->pressed);
    // Another three frames are worth 20 degrees with only 18.33 left, so the wheel has to be
    // stopped at 0 and not swing past it.
    Step(0.05);
    EXPECT_EQ(wheel->angle, 0) << "stops at the centre";
    EXPECT_FALSE(right->pressed);

    Down(centre.x, centre.y + 80);  // and the other way
    Frame();
    MoveTo(centre.x - 80, centre.y);
    Frame();
    EXPECT_NEAR(wheel->angle, -90, 0.1);
    EXPECT_TRUE(left->pressed);
    EXPECT_FALSE(right->pressed);
}

TEST_F(DrivingControlsTest, TiltSteersFromTheArrowKeysEveryFrame) {
    store_.SetInt("Controls", 2);
    Build();
    queue.Push(KeyEvent{"Right", true});
    Frame();
    EXPECT_TRUE(right->pressed);
    EXPECT_FALSE(left->pressed);
    right->pressed = false;  // anything else clearing it is overruled next frame
    Frame();
    EXPECT_TRUE(right->pressed);
    // Both changes arrive in one frame, so the right flag must clear and the left one set
    // together. A steers left just as the left arrow would.
    queue.Push(KeyEvent{"Right", false});
    queue.Push(KeyEvent{"A", true});
    Frame();
    EXPECT_FALSE(right->pressed);
    EXPECT_TRUE(left->pressed);

    store_.SetInt("Controls", 0);
    controls->ShowScheme();
    // No frame has run since ShowScheme, so the switch itself clears the flag that tilt was
    // holding.
    EXPECT_FALSE(left->pressed) << "leaving tilt lets go";
    // Set by hand while the A key is still down; a frame later it survives, since tilt is no
    // longer writing to it.
    left->pressed = true;
    Frame();
    EXPECT_TRUE(left->pressed) << "and tilt no longer owns the flags";
}

}  // namespace
}  // namespace engine
