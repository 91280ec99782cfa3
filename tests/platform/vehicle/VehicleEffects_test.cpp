/*
 * Drives a car over two surfaces and counts what its effects leave behind: dust, exhaust and flame
 * particles, and skid quads on the ground. The ground boxes carry named materials, and the effects
 * tell a dusty surface from the road by comparing with dustyMaterials. Tests move the car to the
 * stretch they need, let it settle for a moment, set the controls and step the world before they
 * count.
 */
#include "platform/vehicle/VehicleEffects.h"

#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// A car on a long road that ends in a field of grass (from z 30 on), and the effects following it.
class VehicleEffectsTest : public test::SceneFixture {
protected:
    VehicleEffectsTest() : SceneFixture(test::kPhysicsOnly) {
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
        // Centred at z -70 and 200 long, the road runs from -170 to 30, where the grass takes over
        // up to 90. Both boxes are 1 thick and centred at -0.5, so their tops meet at y 0.
        Ground("Road", {0, -0.5f, -70}, road, 200);
        Ground("Grass", {0, -0.5f, 60}, grass, 60);
        GameObject& car = world.CreateObject("Car");
        car.GetTransform().SetPosition({0, 1.5f, 0});
        vehicle = &car.AddComponent<VehicleController>();
        vehicle->ApplyTuning("car");
        GameObject& fx = world.CreateObject("Effects");
        effects = &fx.AddComponent<VehicleEffects>();
        effects->vehicle = vehicle;
        effects->dust = &world.CreateObject("Dust", &fx.GetTransform()).AddComponent<ParticleSystem>();
        effects->exhaust = &world.CreateObject("Exhaust", &fx.GetTransform()).AddComponent<ParticleSystem>();
        effects->flame = &world.CreateObject("Flame", &fx.GetTransform()).AddComponent<ParticleSystem>();
        effects->skids = &world.CreateObject("Skids", &fx.GetTransform()).AddComponent<GroundTrail>();
        effects->dustyMaterials = {"Grass"};
        Step(1.0);  // settled on its wheels
    }

    void Ground(const std::string& name, Vec3 at, Material& material, float length) {
        GameObject& ground = world.CreateObject(name);
        ground.GetTransform().SetPosition(at);
        ground.AddComponent<BoxCollider>().size = {40, 1, length};
        MeshRenderer& renderer = ground.AddComponent<MeshRenderer>();
        renderer.materials.emplace_back(&material);
    }

    // Only quads whose born is zero or more count as marks, so the size of Quads() is not enough.
    int Skids() const {
        const auto& quads = effects->skids->Quads();
        return int(std::count_if(quads.begin(), quads.end(), [](const auto& q) { return q.born >= 0; }));
    }

    Material road{"Road"}, grass{"Grass"};
    VehicleController* vehicle = nullptr;
    VehicleEffects* effects = nullptr;
};

TEST_F(VehicleEffectsTest, OnTheRoadTheCarSmokesButThrowsNoDust) {
    ASSERT_EQ(vehicle->WheelsOnGround(), 4);
    vehicle->throttle = 1;
    Step(2.0);
    // Wheels 2 and 3 are the rear pair.
    EXPECT_TRUE(effects->Wheel(2).touching);
    EXPECT_FALSE(effects->Wheel(2).dusty);
    EXPECT_TRUE(effects->dust->Particles().empty());
    EXPECT_FALSE(effects->exhaust->Particles().empty());
    EXPECT_TRUE(effects->flame->Particles().empty());  // no boost asked for
}

TEST_F(VehicleEffectsTest, OnGrassTheRearWheelsThrowDust) {
    // Well inside the grass, with a second to drop and settle before the throttle.
    vehicle->GetTransform().SetPosition({0, 1.0f, 55});
    Step(1.0);
    vehicle->throttle = 1;
    Step(1.5);
    EXPECT_TRUE(effects->Wheel(2).dusty);
    EXPECT_TRUE(effects->Wheel(3).dusty);
    EXPECT_FALSE(effects->dust->Particles().empty());
    EXPECT_EQ(Skids(), 0);
}

TEST_F(VehicleEffectsTest, HardBrakingMarksTheRoadAndCruisingDoesNot) {
    // Leaves 180 metres of road ahead, so speeding up and braking stay off the grass.
    vehicle->GetTransform().SetPosition({0, 1.0f, -150});
    Step(0.5);
    vehicle->throttle = 1;
    // At most 400 frames, or 8 seconds; the assert after it reports a car that never got there.
    for (int i = 0; i < 400 && vehicle->SpeedKmh() < 60; ++i) Frame();
    ASSERT_GE(vehicle->SpeedKmh(), 60.0f);
    EXPECT_EQ(Skids(), 0);
    vehicle->throttle = 0;
    vehicle->brake = 1;
    Step(1.0);
    EXPECT_GT(Skids(), 3);
}

TEST_F(VehicleEffectsTest, TheNitrousFlameBurnsOnlyWhileBoosting) {
    // Shorter than the half second stepped after the boost ends, so flames already in the air are
    // gone by the last check.
    effects->flame->lifetime = 0.2f;
    vehicle->throttle = 1;
    vehicle->nitro = true;
    Step(0.5);
    ASSERT_TRUE(vehicle->Boosting());
    EXPECT_FALSE(effects->flame->Particles().empty());
    vehicle->nitro = false;
    Step(0.5);
    EXPECT_TRUE(effects->flame->Particles().empty());
}

}  // namespace
}  // namespace engine
