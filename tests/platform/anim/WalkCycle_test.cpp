#include "platform/anim/WalkCycle.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far a limb is swung about its X axis from hanging straight down, in degrees (forward of
// the joint positive).
float Forward(const Transform& limb) {
    const Vec3 down = limb.LocalRotation() * Vec3(0, -1, 0);
    return glm::degrees(std::atan2(down.z, -down.y));
}

class WalkCycleTest : public test::SceneFixture {
protected:
    WalkCycleTest() {
        walker.GetTransform().SetPosition({0, 0, 0});
        hips.GetTransform().SetLocalPosition({0, 0.9f, 0});
        cycle.leftArm = &Limb("ArmL", hips);
        cycle.rightArm = &Limb("ArmR", hips);
        cycle.leftLeg = &Limb("LegL", walker);
        cycle.rightLeg = &Limb("LegR", walker);
        cycle.body = &hips.GetTransform();
    }

    Transform& Limb(const char* name, GameObject& parent) {
        return world.CreateObject(name, &parent.GetTransform()).GetTransform();
    }

    // Walks along +Z at SPEED for SECONDS; returns the most each leg and arm swung either way.
    struct Swings {
        float legL = 0, legR = 0, armL = 0;
        bool opposed = true;  // the legs always on opposite sides, each arm against its own leg
    };
    Swings Walk(float speed, double seconds) {
        Swings s;
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            walker.GetTransform().SetPosition(walker.GetTransform().Position() + kForward * float(speed * dt));
            Frame();
            const float l = Forward(*cycle.leftLeg), r = Forward(*cycle.rightLeg), a = Forward(*cycle.leftArm);
            s.legL = std::max(s.legL, std::abs(l));
            s.legR = std::max(s.legR, std::abs(r));
            s.armL = std::max(s.armL, std::abs(a));
            if (l * r > 1e-3f || l * a > 1e-3f) s.opposed = false;
        }
        return s;
    }

    GameObject& walker = world.CreateObject("Walker");
    GameObject& hips = world.CreateObject("Hips", &walker.GetTransform());
    WalkCycle& cycle = walker.AddComponent<WalkCycle>();
};

TEST_F(WalkCycleTest, AWalkSwingsTheLimbsAgainstEachOtherAndAStrideKeepsPaceWithTheGround) {
    Frame();
    const Swings walk = Walk(1.4f, 3);
    EXPECT_NEAR(cycle.Speed(), 1.4f, 0.05f);
    EXPECT_NEAR(walk.legL, cycle.walkSwingDegrees, 1.5f);
    EXPECT_NEAR(walk.legR, cycle.walkSwingDegrees, 1.5f);
    EXPECT_NEAR(walk.armL, cycle.walkSwingDegrees * 0.8f, 1.5f);
    EXPECT_TRUE(walk.opposed);
    EXPECT_NEAR(Forward(hips.GetTransform()), 0.0f, 1e-3f) << "no lean at a walk";

    // One full cycle each stride length: after a further stride the phase is back where it was.
    const float phase = cycle.Phase();
    const int frames = static_cast<int>(std::lround(cycle.strideLength / (1.4f * dt)));
    const float perFrame = cycle.strideLength / float(frames);
    for (int i = 0; i < frames; ++i) {
        walker.GetTransform().SetPosition(walker.GetTransform().Position() + kForward * perFrame);
        Frame();
    }
    EXPECT_NEAR(std::remainder(cycle.Phase() - phase, 6.28318531f), 0.0f, 1e-3f);
}

TEST_F(WalkCycleTest, ARunSwingsWiderLeansAndBobsAndAStandSettlesAtRest) {
    Frame();
    const Swings run = Walk(6, 3);
    EXPECT_NEAR(run.legL, cycle.runSwingDegrees, 2.0f);
    EXPECT_TRUE(run.opposed);
    EXPECT_NEAR(Forward(hips.GetTransform()), -cycle.runLeanDegrees, 0.5f) << "leaning into the run";

    Walk(0, 2);
    EXPECT_EQ(cycle.Speed(), 0.0f);
    EXPECT_NEAR(Forward(*cycle.leftLeg), 0.0f, 1e-3f);
    EXPECT_NEAR(Forward(*cycle.rightArm), 0.0f, 1e-3f);
    EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 0.9f, 1e-5f);
    EXPECT_NEAR(Forward(hips.GetTransform()), 0.0f, 1e-3f);

    // Placed far away by a pool: no stride.
    walker.GetTransform().SetPosition({300, 0, 0});
    Frame();
    EXPECT_EQ(cycle.Speed(), 0.0f);
}

// Knocked down mid-run, thrown 1.5 m and laid flat: the limbs go limp at once, not swinging on
// the ground.
TEST_F(WalkCycleTest, AWalkerKnockedDownStopsWalking) {
    Frame();
    Walk(3, 1);
    ASSERT_GT(cycle.Swing(), 10.0f);
    walker.GetTransform().SetPositionAndRotation(walker.GetTransform().Position() + Vec3(1.5f, 0.25f, 0), Euler(90, 0, 0));
    Frame();
    EXPECT_EQ(cycle.Speed(), 0.0f);
    EXPECT_NEAR(Forward(*cycle.leftLeg), 0.0f, 1e-3f);
    walker.GetTransform().SetPosition(walker.GetTransform().Position() + Vec3(0.05f, 0, 0));  // slid along the road
    Frame();
    EXPECT_EQ(cycle.Swing(), 0.0f);
}

}  // namespace
}  // namespace engine
