/*
 * Drives an on-screen stick with scripted touches and checks two results side by side: the value
 * the world gives for the name "Move", and how far the knob sits from the pad's centre. The
 * constructor builds canvas, pad and knob and runs one frame before a test begins. Touches are
 * only queued, so a Frame() has to follow them before the stick is read.
 */
#include "platform/ui/MoveStick.h"

#include "platform/input/InputStick.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 220 x 220 stick centred at (200, 200) with a 70 px reach and its knob.
class MoveStickTest : public test::UiFixture {
protected:
    MoveStickTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& pad = Widget("Pad", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {220, 220}});
        pad.AddComponent<Image>();
        value = &pad.AddComponent<InputStick>();
        value->stickName = "Move";
        stick = &pad.AddComponent<MoveStick>();
        stick->knob = Widget("Knob", pad, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90}}).GetComponent<RectTransform>();
        stick->radiusPx = 70;
        stick->deadZone = 0.1f;
        Frame();
    }
    Vec2 Value() const { return InputStick::ValueOf(world, "Move"); }
    Vec2 Knob() const { return stick->knob->anchoredPosition; }

    InputStick* value = nullptr;
    MoveStick* stick = nullptr;
};

TEST_F(MoveStickTest, ADragFromTheCentreSetsTheWayAndHowFar) {
    Down(200, 200);
    Frame();
    EXPECT_TRUE(stick->Held());
    EXPECT_EQ(Value(), Vec2(0, 0));
    MoveTo(200, 235);  // half way up
    Frame();
    EXPECT_NEAR(Value().x, 0, 1e-5);
    // Half the reach is 0.5; the dead zone comes off and the rest is stretched to 0..1, so (0.5 -
    // 0.1) / 0.9 = 0.444. The knob shows the plain 35 px.
    EXPECT_NEAR(Value().y, (0.5f - 0.1f) / 0.9f, 1e-4);
    EXPECT_EQ(Knob(), Vec2(0, 35));
    MoveTo(400, 200);  // far past its rim to the right: full right, the knob on the rim
    Frame();
    EXPECT_NEAR(Value().x, 1, 1e-5);
    EXPECT_NEAR(Value().y, 0, 1e-5);
    EXPECT_EQ(Knob(), Vec2(70, 0));
    // (-50, -50) is 70.7 px long, just over the 70 px reach.
    MoveTo(150, 150);  // down-left, past the rim
    Frame();
    EXPECT_NEAR(glm::length(Value()), 1, 1e-4);
    EXPECT_LT(Value().x, 0);
    EXPECT_LT(Value().y, 0);
    Lift(150, 150);
    Frame();
    EXPECT_FALSE(stick->Held());
    EXPECT_EQ(Value(), Vec2(0, 0)) << "let go it springs back";
    EXPECT_EQ(Knob(), Vec2(0, 0));
}

TEST_F(MoveStickTest, ATouchThatLandsOffCentreWalksAtOnceAndTheDeadZoneStandsStill) {
    Down(200, 290);  // where the old forward pad was
    Frame();
    EXPECT_NEAR(Value().y, 1, 1e-5);
    // (5, 3) is 5.8 px from the centre, under 0.1 * 70 = 7 px: the value is zero, yet the knob
    // still follows.
    MoveTo(205, 203);
    Frame();
    EXPECT_EQ(Value(), Vec2(0, 0)) << "inside the dead zone";
    EXPECT_EQ(Knob(), Vec2(5, 3));
}

TEST_F(MoveStickTest, HiddenWhileHeldLetsGo) {
    Down(200, 260);
    Frame();
    ASSERT_GT(Value().y, 0.5f);
    stick->GetGameObject().SetActive(false);
    Frame();
    EXPECT_EQ(Value(), Vec2(0, 0));
    // No lift was sent, so touch 0 is still down when the pad comes back.
    stick->GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Value(), Vec2(0, 0)) << "the old touch does not take it back";
}

}  // namespace
}  // namespace engine
