/*
 * Checks how window events become game input: key names go through InputKeyName, and mouse actions
 * go through MouseTouches, which reports them as touches and pointer buttons. The tests that use
 * an Input push events into an InputQueue and call Sample() before checking, because the checks
 * read what the last Sample() made of the queue. The mouse tests share a fixture whose queue,
 * input and mouse start fresh for each test.
 */
#include "platform/render/Window.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(InputKeyName, SdlNamesBecomeTheNamesInputUses) {
    // Spaces go and Ctrl is spelled out, so "Left Ctrl" becomes "LeftControl"; names with neither
    // pass through, and an empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"W", "W"},         {"Up", "Up"},           {"Space", "Space"},         {"Left Shift", "LeftShift"},
        {"Right Shift", "RightShift"}, {"Return", "Return"}, {"F11", "F11"}, {"F3", "F3"}, {"P", "P"},
        {"7", "7"},         {"Keypad 7", "Keypad7"}, {"Keypad Enter", "KeypadEnter"},
        {"Left Ctrl", "LeftControl"}, {"Right Ctrl", "RightControl"}, {"Left Alt", "LeftAlt"},
        {"Escape", "Escape"}, {"PageUp", "PageUp"}, {"", ""}};
    for (const auto& [sdl, ours] : cases) EXPECT_EQ(InputKeyName(sdl), ours) << sdl;
}

TEST(InputKeyName, NamesReachTheGameThroughInput) {
    InputQueue queue;
    Input input(queue);
    queue.Push(KeyEvent{InputKeyName("Left Shift"), true});
    queue.Push(KeyEvent{InputKeyName("Space"), true});
    input.Sample();
    EXPECT_TRUE(input.GetKeyDown("LeftShift"));
    EXPECT_TRUE(input.GetKey("Space"));
}

class MouseTouchesTest : public ::testing::Test {
protected:
    InputQueue queue;
    // Built from the queue above, so the queue must stay declared first: members are initialised
    // in declaration order.
    Input input{queue};
    MouseTouches mouse;
};

TEST_F(MouseTouchesTest, ALeftDragIsTouchZeroAndPointerButtonZero) {
    mouse.Move(queue, {100, 100});  // hovering: no touch
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 100));

    mouse.Button(queue, 0, true, {100, 100});
    input.Sample();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).id, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetPointerButtonDown(0));

    mouse.Move(queue, {130, 90});
    input.Sample();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the press at (100, 100) to (130, 90): 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_TRUE(input.GetPointerButton(0));

    mouse.Button(queue, 0, false, {130, 90});
    input.Sample();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetPointerButtonUp(0));
    // An ended touch lasts for one sample; this one, with nothing new queued, drops it.
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(MouseTouchesTest, HoldingTheRightButtonAddsASecondTouchThatMovesWithThePointer) {
    mouse.Button(queue, 0, true, {200, 200});
    mouse.Button(queue, 1, true, {200, 200});
    input.Sample();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).id, 1);
    EXPECT_TRUE(input.GetPointerButtonDown(1));

    mouse.Move(queue, {260, 200});  // a two-finger drag: both touches move
    input.Sample();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).position, Vec2(260, 200));

    mouse.Button(queue, 1, false, {260, 200});
    input.Sample();
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    // Lifting button 1 leaves touch 0 down, and with no move since the last sample it turns
    // Stationary.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(MouseTouchesTest, TheMiddleButtonIsOnlyAPointerButton) {
    mouse.Button(queue, 2, true, {10, 10});
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetPointerButtonDown(2));
}

TEST_F(MouseTouchesTest, ReleaseLiftsWhatIsHeldAndARepeatedDownIsIgnored) {
    mouse.Button(queue, 0, true, {50, 50});
    mouse.Button(queue, 0, true, {50, 50});  // a second down without an up: nothing new
    mouse.Button(queue, 1, true, {50, 50});
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 2);
    // Takes neither button nor position: both held buttons go up at once, each ending its touch
    // and its pointer button.
    mouse.Release(queue);
    input.Sample();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetPointerButtonUp(0));
    EXPECT_TRUE(input.GetPointerButtonUp(1));
    input.Sample();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace engine
