// Machinery tweens on a bare world: poses played either way, and the path follower's walk.
#include "platform/tween/PoseTween.h"
#include "platform/tween/SplineMover.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PoseTweenTest : public test::SceneFixture {};

TEST_F(PoseTweenTest, APlayRunsItsSecondsAndStopsAtTheEnd) {
    engine::GameObject& part = world.CreateObject("Part");
    auto& tween = part.AddComponent<PositionTween>();
    tween.from = {0, 0, 0};
    tween.to = {0, 0, 2};
    tween.seconds = 1;
    tween.PlayForward();
    Step(0.5);
    // Half of one second covers half of two metres. The tolerance is a little over one frame's
    // travel, 2 / 60 = 0.033.
    EXPECT_NEAR(part.GetTransform().LocalPosition().z, 1, 0.04);
    // This makes 1.1 seconds in all, past the end, so the position has to be clamped to exactly 2
    // and the direction drops to 0, meaning nothing is playing.
    Step(0.6);
    EXPECT_FLOAT_EQ(part.GetTransform().LocalPosition().z, 2);
    EXPECT_EQ(tween.Direction(), 0);
}

TEST_F(PoseTweenTest, PlayingBackFromHalfwayTakesHalfTheTime) {
    engine::GameObject& part = world.CreateObject("Part");
    auto& tween = part.AddComponent<PositionTween>();
    tween.to = {0, 4, 0};
    tween.seconds = 2;
    tween.PlayForward();
    Step(1);
    // The reverse starts from the present phase of about 0.5. Half a second out of two takes off
    // 0.25, which leaves 0.25.
    tween.PlayReverse();
    Step(0.5);
    EXPECT_NEAR(tween.Phase(), 0.25, 0.01) << "no jump to the end";
    // The last quarter needs another 0.5 seconds; the extra 0.05 leaves room for frame rounding,
    // so the part lands exactly on its start.
    Step(0.55);
    EXPECT_FLOAT_EQ(part.GetTransform().LocalPosition().y, 0);
}

TEST_F(PoseTweenTest, ADisabledOrPausedTweenHoldsItsPart) {
    engine::GameObject& part = world.CreateObject("Part");
    auto& tween = part.AddComponent<RotationTween>();
    tween.to = {0, 90, 0};
    tween.seconds = 1;
    tween.PlayForward();
    Step(0.25);
    const float phase = tween.Phase();
    tween.SetEnabled(false);
    Step(1);
    // Disabling freezes the phase where it stands without finishing or rewinding the play.
    EXPECT_FLOAT_EQ(tween.Phase(), phase);
    tween.SetEnabled(true);
    world.Time().SetScale(0);
    Step(1);
    EXPECT_FLOAT_EQ(tween.Phase(), phase) << "game time stops it";
    world.Time().SetScale(1);
    Step(0.25);
    // The quarter played before the two holds and the quarter after them add up to half of 90
    // degrees. A tween that restarted on enable would show about 22.5 here.
    EXPECT_NEAR(part.GetTransform().LocalEulerAngles().y, 45, 2);
}

TEST_F(PoseTweenTest, ALoopingTweenGoesOn) {
    engine::GameObject& part = world.CreateObject("Tool");
    auto& tween = part.AddComponent<RotationTween>();
    tween.to = {0, 0, 90};
    tween.seconds = 0.5f;
    tween.loop = true;
    tween.PlayForward();
    Step(2.1);
    // 2.1 seconds are four whole runs of 0.5 and a fifth just begun, at a phase near 0.2. The
    // direction stays forward because a loop jumps back to the start and does not turn round.
    EXPECT_EQ(tween.Direction(), 1);
    EXPECT_LT(tween.Phase(), 0.5f);
}

TEST_F(PoseTweenTest, APingPongSweepStartsOnEnableAndTurnsAtBothEnds) {
    engine::GameObject& part = world.CreateObject("Gantry");
    auto& tween = part.AddComponent<PositionTween>();
    // It is switched off while its fields are set, so the enable further down is the one that acts
    // on playOnEnable.
    tween.SetEnabled(false);
    tween.from = {0, 0, 4};
    tween.to = {0, 0, 0};
    tween.seconds = 1;
    tween.pingPong = true;
    tween.playOnEnable = true;
    Step(0.5);
    EXPECT_EQ(tween.Direction(), 0) << "switched off, it waits";
    tween.SetEnabled(true);
    Step(1.5);
    EXPECT_EQ(tween.Direction(), -1) << "turned back at the far end";
    // One second goes to the far end and half a second comes back, so the part is midway between 4
    // and 0.
    EXPECT_NEAR(part.GetTransform().LocalPosition().z, 2, 0.1);
    // Half of this second finishes the way back and the other half sets out again, which is why
    // the direction is forward once more.
    Step(1);
    EXPECT_EQ(tween.Direction(), 1) << "and again at the near one";
    tween.SetEnabled(false);
    const float held = tween.Phase();
    tween.SetEnabled(true);
    Frame();
    // With a length of one second, a single frame adds 1 / 60 to the phase. Starting afresh would
    // give 1 / 60 alone.
    EXPECT_NEAR(tween.Phase(), held + 1 / 60.0f, 1e-3) << "a second enable goes on from where it stood";
}

TEST_F(PoseTweenTest, TheMoverWalksThePathAndStopsWhenPaused) {
    std::vector<engine::Ref<engine::GameObject>> points;
    // The path is 3 m along z, then a right-angled corner and 4 m along x.
    for (engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 3}, engine::Vec3{4, 0, 3}}) {
        engine::GameObject& point = world.CreateObject("Point");
        point.GetTransform().SetPosition(p);
        points.emplace_back(&point);
    }
    engine::GameObject& walker = world.CreateObject("Mechanic");
    // He begins well away from the path, so the check after one frame proves that he was moved
    // onto it.
    walker.GetTransform().SetPosition({9, 9, 9});
    auto& mover = walker.AddComponent<SplineMover>();
    mover.points = points;
    mover.speed = 2;
    Frame();  // Start puts him on the first point
    const engine::Transform& at = walker.GetTransform();
    // The frame that places him also walks him: 2 m/s for 1 / 60 of a second.
    EXPECT_LT(glm::length(at.Position() - engine::Vec3(0, 0, 2 / 60.0f)), 1e-3f);
    Step(1);
    EXPECT_NEAR(at.Position().z, 2 + 2 / 60.0f, 0.02);
    mover.Pause();
    const engine::Vec3 stopped = at.Position();
    Step(3);
    EXPECT_LT(glm::length(at.Position() - stopped), 1e-5f);
    mover.Resume();
    Step(1);  // round the corner: 1 m to it, 1 m beyond
    EXPECT_NEAR(at.Position().z, 3, 1e-3);
    EXPECT_NEAR(at.Position().x, 1 + 2 / 60.0f, 0.05);
    // Five seconds would cover 10 m where only about 3 m remain, so the walk has to stop at the
    // end and not overrun it.
    Step(5);
    EXPECT_LT(glm::length(at.Position() - engine::Vec3(4, 0, 3)), 1e-4f) << "he stays at the last point";
    // A next point equal to the number of points is one past the last index and marks a finished
    // path.
    EXPECT_EQ(mover.NextPoint(), points.size());
}

}  // namespace
}  // namespace engine
