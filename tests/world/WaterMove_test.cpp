// The sea's scrolling texture: offsets from the game time, across and (negative) along.
#include "world/WaterMove.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class WaterMoveTest : public engine::test::SceneFixture {};

TEST_F(WaterMoveTest, TheOffsetMovesPointNineASecondAcrossAndBack) {
    engine::Material water("Water");
    engine::GameObject& sea = world.CreateObject("Sea");
    auto& move = sea.AddComponent<WaterMove>();
    move.material = &water;
    EXPECT_FLOAT_EQ(move.scrollSpeed, 0.9f);
    EXPECT_FLOAT_EQ(move.scrollSpeed2, 0.9f);

    // The first reading is a baseline taken after the component has run, so the checks compare
    // differences and ignore any starting offset: two more seconds at 0.9 give 1.8.
    Step(1);
    const engine::Vec2 first = water.GetTexture("_MainTex").offset;
    Step(2);
    const engine::Vec2 later = water.GetTexture("_MainTex").offset;
    EXPECT_NEAR(later.x - first.x, 1.8, 0.03) << "horizontal: +0.9 a second";
    EXPECT_NEAR(later.y - first.y, -1.8, 0.03) << "vertical: -0.9 a second";
    // Unlike the differences above, this ties the field to total game time, not time since the
    // baseline.
    EXPECT_NEAR(move.offset2, static_cast<float>(world.Time().Seconds()) * 0.9f, 0.03);
    EXPECT_FLOAT_EQ(later.y, -move.offset);

    // Zero scale stops game time while stepping continues, so the offset must match exactly,
    // without a tolerance.
    world.Time().SetScale(0);
    Step(1);
    EXPECT_EQ(water.GetTexture("_MainTex").offset, later) << "a paused game holds the sea";
}

}  // namespace
}  // namespace game
