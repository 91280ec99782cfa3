/*
 * Checks how key events become the pressed state of five on-screen buttons. Events are pushed into
 * the scripted input queue, a frame is run, and the mapper's buttons are compared with what is
 * expected. The table covers plain presses and releases, frame by frame; the tests after it cover
 * controls that are hidden, a button held by touch, and a mapper without buttons or input. The
 * queue and the current input are shared beyond one test, so the code clears the one and restores
 * the other.
 */
#include "world/KeyboardMapper.h"

#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::KeyEvent;

// One step of a case: the events pushed before the frame, then the state each button must have
// after it. A frame without events checks that the state is kept.
struct Frame {
    std::vector<KeyEvent> keys;  // what happens on the keyboard during this frame
    bool race, brake, left, right, nitro;
};

struct MapperCase {
    const char* name;
    std::vector<Frame> frames;
};

class KeyboardMapperTest : public engine::test::SceneFixture, public ::testing::WithParamInterface<MapperCase> {
protected:
    KeyboardMapperTest() : SceneFixture(engine::test::kInputOnly) {
        // Drops events an earlier test may have left in the shared queue.
        engine::InputQueue::Scripted().Clear();
        engine::GameObject& controls = world.CreateObject("DrivingControls");
        // Makes each button a child of the controls, so hiding the controls hides the buttons with
        // the mapper.
        auto button = [&](const char* name) {
            engine::InputButton& b = world.CreateObject(name, &controls.GetTransform()).AddComponent<engine::InputButton>();
            b.buttonName = name;
            return engine::Ref<engine::InputButton>(b);
        };
        KeyboardMapper& m = controls.AddComponent<KeyboardMapper>();
        m.raceButton = button("race");
        m.brakeButton = button("brake");
        m.leftButton = button("left");
        m.rightButton = button("right");
        m.nitroButton = button("nitro");
        mapper = &m;
        Frame();
    }
    using engine::test::SceneFixture::Frame;

    KeyboardMapper* mapper = nullptr;
};

TEST_P(KeyboardMapperTest, SetsAndClearsTheButtons) {
    int n = 0;
    for (const auto& frame : GetParam().frames) {
        for (const KeyEvent& key : frame.keys) engine::InputQueue::Scripted().Push(key);
        Frame();
        // Counted up before the checks, so the messages number frames from 1.
        ++n;
        EXPECT_EQ(mapper->raceButton->pressed, frame.race) << "race, frame " << n;
        EXPECT_EQ(mapper->brakeButton->pressed, frame.brake) << "brake, frame " << n;
        EXPECT_EQ(mapper->leftButton->pressed, frame.left) << "left, frame " << n;
        EXPECT_EQ(mapper->rightButton->pressed, frame.right) << "right, frame " << n;
        EXPECT_EQ(mapper->nitroButton->pressed, frame.nitro) << "nitro, frame " << n;
    }
}

// The five flags of a row stand for race, brake, left, right and nitro. A button follows the last
// event that counts and not the set of held keys: with W and Up both down, W going up clears race
// although Up is still held. Within one frame a press wins over a release, so D down and up leaves
// right set. Opposite directions do not cancel each other.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardMapperTest,
    ::testing::Values(
        MapperCase{"ThrottleWithWThenRelease",
                   {{{{"W", true}}, true, false, false, false, false},
                    {{}, true, false, false, false, false},
                    {{{"W", false}}, false, false, false, false, false}}},
        MapperCase{"ArrowsWorkLikeLetters",
                   {{{{"Up", true}, {"Left", true}}, true, false, true, false, false},
                    {{{"Up", false}, {"Right", true}}, false, false, true, true, false}}},
        MapperCase{"HoldingWAndPressingSSetsBoth",
                   {{{{"W", true}}, true, false, false, false, false},
                    {{{"S", true}}, true, true, false, false, false}}},
        MapperCase{"EitherKeyGoingUpClearsTheButton",
                   {{{{"W", true}}, true, false, false, false, false},
                    {{{"Up", true}}, true, false, false, false, false},
                    {{{"W", false}}, false, false, false, false, false}}},
        MapperCase{"NitroIsF",
                   {{{{"F", true}}, false, false, false, false, true},
                    {{{"F", false}}, false, false, false, false, false}}},
        MapperCase{"DownAndUpInOneFrameLeavesItSet",
                   {{{{"D", true}, {"D", false}}, false, false, false, true, false}}},
        MapperCase{"OtherKeysChangeNothing",
                   {{{{"Q", true}, {"Space", true}}, false, false, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The release arrives while the mapper is inactive, and two frames pass before it returns, so it
// cannot count on seeing that event. The button must be cleared all the same, or the car would go
// on steering left.
TEST_F(KeyboardMapperTest, AKeyLetGoWhileTheControlsWereHiddenDoesNotLeaveItsButtonPressed) {
    engine::InputQueue::Scripted().Push(KeyEvent{"A", true});
    Frame();
    ASSERT_TRUE(mapper->leftButton->pressed);
    mapper->GetGameObject().SetActive(false);
    engine::InputQueue::Scripted().Push(KeyEvent{"A", false});
    Frame();
    Frame();
    mapper->GetGameObject().SetActive(true);
    Frame();
    EXPECT_FALSE(mapper->leftButton->pressed);
}

// No key event occurs here. A mapper that copied the key state into the buttons each frame would
// clear this one.
TEST_F(KeyboardMapperTest, AFingerOnAButtonIsNotLetGoByTheKeyboard) {
    mapper->raceButton->pressed = true;  // held on the screen
    Frame();
    EXPECT_TRUE(mapper->raceButton->pressed);
}

// Runs on an engine of its own, without the fixture's buttons. The first frame has no input object
// at all, the second has a key but no button to set; a frame count of 2 shows both ran through.
TEST(KeyboardMapperAlone, WithoutButtonsOrInputNothingBreaks) {
    engine::Engine engine(engine::test::kInputOnly);
    engine::World& world = engine.GetWorld();
    world.CreateObject("controls").AddComponent<KeyboardMapper>();
    engine::Input* input = engine::Input::Current();
    engine::Input::SetCurrent(nullptr);
    world.RunFrame(1.0 / 60);
    // The current input is global, so it is put back before the next frame needs it.
    engine::Input::SetCurrent(input);
    engine::InputQueue::Scripted().Push(KeyEvent{"W", true});
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.Time().Frame(), 2u);
}

}  // namespace
}  // namespace game
