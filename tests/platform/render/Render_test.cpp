/*
 * Runs cameras, particle systems and ground trails inside a small world and checks the state they
 * leave, with nothing drawn. The camera tests change which cameras are awake, enabled or alive and
 * ask for the active one after each change. The particle and trail tests feed in emissions or
 * marks, step frames so that things age, then read the pools back. Those pools have a fixed size,
 * so much of the checking is about what happens once they are full.
 */
#include "platform/render/Render.h"

#include "platform/core/Schema.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

class CameraTest : public test::SceneFixture {
protected:
    // The object is put to sleep before the camera is added, so an inactive one first wakes when
    // the test activates it. Depth is set after the camera exists, so the choice has to heed a
    // depth given late.
    Camera& Make(const char* name, int depth, bool active = true) {
        GameObject& object = world.CreateObject(name);
        object.SetActive(active);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
};

// The active camera follows the cameras' lives: made, woken late, disabled, destroyed, cloned.
TEST_F(CameraTest, TheActiveOneIsTheRunningOneOfTheHighestDepthFirstMade) {
    EXPECT_EQ(Camera::Active(world), nullptr);
    Camera& low = Make("Low", 0);
    EXPECT_EQ(Camera::Active(world), &low);
    // Made before the high one but woken after it: a tie still goes to the first made.
    Camera& sleeper = Make("Sleeper", 5, false);
    Camera& high = Make("High", 5);
    EXPECT_EQ(Camera::Active(world), &high);
    sleeper.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Active(world), &sleeper);
    sleeper.SetEnabled(false);
    EXPECT_EQ(Camera::Active(world), &high);
    // High stays asleep from here on. It was made before the copy and would otherwise win their
    // tie at depth 5 once the sleeper is gone.
    high.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Active(world), &low);
    // A copy is made now, so it loses a tie to the one it copies.
    sleeper.SetEnabled(true);
    GameObject& copy = world.Instantiate(sleeper.GetGameObject());
    EXPECT_EQ(Camera::Active(world), &sleeper);
    world.Destroy(sleeper.GetGameObject());
    Frame();
    EXPECT_EQ(Camera::Active(world), copy.GetComponent<Camera>());
    world.Destroy(copy);
    Frame();
    EXPECT_EQ(Camera::Active(world), &low);
}

// The other world's camera has depth 9 against 0 here, so a choice made across worlds would show
// at once.
TEST_F(CameraTest, AnotherWorldsCamerasAreNotThisOnes) {
    Camera& mine = Make("Mine", 0);
    {
        Engine other(kBareWorld);
        other.GetWorld().CreateObject("Theirs").AddComponent<Camera>().depth = 9;
        EXPECT_EQ(Camera::Active(world), &mine);
        EXPECT_NE(Camera::Active(other.GetWorld()), nullptr);
        EXPECT_NE(Camera::Active(other.GetWorld()), &mine);
    }
    // The other world's cameras went with it.
    EXPECT_EQ(Camera::Active(world), &mine);
    // A world made after another has been destroyed must also start with no active camera.
    Engine later(kBareWorld);
    EXPECT_EQ(Camera::Active(later.GetWorld()), nullptr);
}

class ParticleSystemTest : public test::SceneFixture {
protected:
    ParticleSystem& System() {
        GameObject& object = world.CreateObject("Fx");
        return object.AddComponent<ParticleSystem>();
    }
};

// At 600 a second a frame of 1/60 s asks for ten particles, so the pool of 20 fills in about two
// frames. The run lasts some two seconds, less than the 5 s lifetime, so no death frees a slot
// before the final Emit is refused.
TEST_F(ParticleSystemTest, AFullPoolEmitsNoMoreAndNeverGrows) {
    ParticleSystem& fx = System();
    fx.maxParticles = 20;
    fx.rate = 600;
    fx.lifetime = 5;
    fx.loop = true;
    fx.Play();
    Frame();
    const auto* storage = fx.Particles().data();
    for (int i = 0; i < 120; ++i) {
        Frame();
        ASSERT_LE(fx.Particles().size(), 20u);
    }
    EXPECT_EQ(fx.Particles().size(), 20u);
    EXPECT_EQ(fx.Particles().data(), storage);  // the pool was made once
    EXPECT_FALSE(fx.Emit({0, 0, 0}, {0, 1, 0}));
}

TEST_F(ParticleSystemTest, ABurstLeavesAtOnceAndDiesWithinItsLifetime) {
    ParticleSystem& fx = System();
    fx.burst = 12;
    fx.rate = 0;
    fx.lifetime = 0.3f;
    fx.jitter = 0.5f;
    fx.duration = 0.05f;
    fx.Play();
    // Counted before any frame has run: Play itself lets the burst go.
    EXPECT_EQ(fx.Particles().size(), 12u);
    Frame(40);  // 0.66 s: past the longest life jitter allows (0.45 s)
    EXPECT_TRUE(fx.Particles().empty());
    EXPECT_FALSE(fx.IsPlaying());
}

// Emit works here without Play. Over half a second, drag of 2 brings the sideways speed from 4 to
// roughly 1.5, hence the bounds of 0 and 2.
TEST_F(ParticleSystemTest, GravityPullsDownAndDragSlows) {
    ParticleSystem& fx = System();
    fx.gravity = 10;
    fx.drag = 2;
    fx.lifetime = 10;
    fx.rate = 0;
    ASSERT_TRUE(fx.Emit({0, 0, 0}, {4, 0, 0}));
    Frame(30);
    const ParticleSystem::Particle& p = fx.Particles().front();
    EXPECT_LT(p.velocity.y, -1.0f);
    EXPECT_LT(p.velocity.x, 2.0f);
    EXPECT_GT(p.velocity.x, 0.0f);
    EXPECT_LT(p.position.y, 0.0f);
}

TEST_F(ParticleSystemTest, ABoxSpreadsWhereParticlesStartAndTheDefaultIsThePoint) {
    ParticleSystem& point = System();
    point.burst = 30;
    point.Play();
    for (const auto& p : point.Particles()) EXPECT_EQ(p.position, Vec3(0, 0, 0));

    ParticleSystem& box = System();
    // The box is given by its full size, so 4 along x means starts from -2 to 2.
    box.emitBox = {4, 0, 0};
    box.burst = 60;
    box.Play();
    float low = 0, high = 0;
    for (const auto& p : box.Particles()) {
        EXPECT_LE(std::abs(p.position.x), 2.0f);
        EXPECT_EQ(p.position.y, 0.0f);
        low = std::min(low, p.position.x);
        high = std::max(high, p.position.x);
    }
    // If starts are spread evenly, the chance that all 60 miss the outer quarter on one side is
    // about 3 in 100 million, so random starts won't upset this.
    EXPECT_LT(low, -1.0f);
    EXPECT_GT(high, 1.0f);
}

class GroundTrailTest : public test::SceneFixture {
protected:
    GroundTrail& trail = world.CreateObject("Skids").AddComponent<GroundTrail>();
    const Vec3 up{0, 1, 0}, side{1, 0, 0};

    // A negative born marks a slot that holds no visible quad, so the size of Quads() can't serve
    // as the count.
    int Laid() const {
        return int(std::count_if(trail.Quads().begin(), trail.Quads().end(), [](const auto& q) { return q.born >= 0; }));
    }
};

TEST_F(GroundTrailTest, AStripLaysAQuadEachStepAndALiftOrAJumpBreaksIt) {
    trail.minStep = 0.5f;
    trail.Mark(0, {0, 0, 0}, up, side);
    EXPECT_EQ(Laid(), 0);  // the first mark only starts the strip
    trail.Mark(0, {0, 0, 0.2f}, up, side);
    EXPECT_EQ(Laid(), 0);  // not a step yet
    trail.Mark(0, {0, 0, 1}, up, side);
    EXPECT_EQ(Laid(), 1);
    // The quad runs from z = 0 to z = 1: the mark at 0.2 was too short a step and did not move the
    // strip's start.
    const GroundTrail::Quad& q = *std::find_if(trail.Quads().begin(), trail.Quads().end(), [](const auto& x) { return x.born >= 0; });
    EXPECT_FLOAT_EQ(q.corners[0].z, 0.0f);
    EXPECT_FLOAT_EQ(q.corners[2].z, 1.0f);
    EXPECT_NEAR(q.corners[0].y, 0.02f, 1e-6f);  // lifted off the road
    EXPECT_NEAR(glm::length(q.corners[2] - q.corners[3]), trail.width, 1e-5f);
    // The strip starts again at 40, which is why the mark at 41 lays a quad of its own.
    trail.Mark(0, {0, 0, 40}, up, side);
    EXPECT_EQ(Laid(), 1);  // a jump (the vehicle put back elsewhere) starts anew
    trail.Mark(0, {0, 0, 41}, up, side);
    EXPECT_EQ(Laid(), 2);
    trail.Lift(0);
    trail.Mark(0, {0, 0, 42}, up, side);
    EXPECT_EQ(Laid(), 2);  // no quad across the gap
}

// Ten marks make nine quads for four slots, so only the last four remain and the newest ends at z
// = 9. Seventy frames are about 1.17 s, just past the one-second fade.
TEST_F(GroundTrailTest, TheRingReusesTheOldestAndMarksFadeAway) {
    trail.maxQuads = 4;
    trail.fadeSeconds = 1;
    trail.minStep = 0.1f;
    for (int i = 0; i < 10; ++i) trail.Mark(1, {0, 0, float(i)}, up, side);
    EXPECT_EQ(trail.Quads().size(), 4u);
    EXPECT_EQ(Laid(), 4);
    float newest = 0;
    for (const auto& q : trail.Quads()) newest = std::max(newest, q.corners[2].z);
    EXPECT_FLOAT_EQ(newest, 9.0f);
    Frame(70);
    EXPECT_EQ(Laid(), 0);
}

}  // namespace
}  // namespace engine
