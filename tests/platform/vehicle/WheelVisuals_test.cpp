#include "platform/vehicle/WheelVisuals.h"

#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318531f;

// The angle between two rotations, in radians.
float Apart(const Quat& a, const Quat& b) {
    return 2 * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

// Spin within one turn, for comparing rolled distances that went round more than once.
float Turned(float radians) {
    const float r = std::fmod(radians, kTwoPi);
    return r < 0 ? r + kTwoPi : r;
}

class WheelVisualsTest : public test::SceneFixture {
protected:
    WheelVisualsTest() : SceneFixture(test::kPhysicsOnly) {
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
    }

    // A vehicle object with four wheel objects at the car's corners, the wheels listed on VISUALS.
    WheelVisuals& Rig(GameObject& vehicle, float radius) {
        auto& visuals = vehicle.AddComponent<WheelVisuals>();
        visuals.radius = radius;
        const Vec3 corners[] = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
        for (const Vec3& c : corners) {
            GameObject& wheel = world.CreateObject("Wheel", &vehicle.GetTransform());
            wheel.GetTransform().SetLocalPosition(c);
            visuals.wheels.push_back(&wheel.GetTransform());
        }
        return visuals;
    }
};

TEST(WheelPoseTest, SteersAboutUpThenSpinsAboutTheAxle) {
    const Quat rest(1, 0, 0, 0);
    // A quarter turn of spin carries the wheel's top forward (+Z) and its bottom back.
    const Vec3 top = WheelPose(rest, 0, kTwoPi / 4) * Vec3(0, 1, 0);
    EXPECT_NEAR(top.z, 1.0f, 1e-5f);
    // Steering right turns the wheel's front to +X; its axle stays level.
    const Quat steered = WheelPose(rest, 0.3f, 0);
    EXPECT_NEAR((steered * kForward).x, std::sin(0.3f), 1e-5f);
    EXPECT_NEAR((steered * kRight).y, 0.0f, 1e-6f);
    // The spin comes after the steer: the axle a steered wheel turns about is the steered one.
    const Quat both = WheelPose(rest, 0.3f, 1.0f);
    EXPECT_NEAR(glm::length(both * kRight - steered * kRight), 0.0f, 1e-5f);
    // A wheel authored turned keeps that turn under the pose.
    const Quat authored = glm::angleAxis(kTwoPi / 4, kForward);
    EXPECT_LT(Apart(WheelPose(authored, 0, 0), authored), 1e-4f);
}

// A body moved by hand (a traffic car): its wheels roll by distance over radius, steer through a
// turn as a wheel base of its wheels' spacing needs, and a placement is no roll.
TEST_F(WheelVisualsTest, AFollowerRollsByItsTravelAndSteersThroughItsTurns) {
    GameObject& car = world.CreateObject("Car");
    WheelVisuals& visuals = Rig(car, 0.5f);
    Frame();
    for (int i = 0; i < 50; ++i) {
        car.GetTransform().SetPosition(car.GetTransform().Position() + kForward * 0.02f);
        Frame();
    }
    // One metre on a wheel of 0.5 m radius: two radians, on every wheel, none steered.
    EXPECT_NEAR(visuals.SpinRadians(), 2.0f, 1e-3f);
    for (const auto& wheel : visuals.wheels) {
        EXPECT_LT(Apart(wheel->LocalRotation(), glm::angleAxis(2.0f, kRight)), 1e-3f);
    }

    // Round a right-hand circle of 10 m radius: a wheel base of 2.6 m steers atan(2.6 / 10).
    const float radius = 10, step = 0.05f;
    const Vec3 centre = car.GetTransform().Position() + kRight * radius;
    float heading = 0;
    for (int i = 0; i < 150; ++i) {
        heading += step / radius;
        car.GetTransform().SetPositionAndRotation(centre - radius * Vec3(std::cos(heading), 0, -std::sin(heading)),
                                                  glm::angleAxis(heading, kUp));
        Frame();
    }
    EXPECT_NEAR(visuals.SteerRadians(), std::atan(2.6f / radius), 0.01f);
    // A steer towards +X turns the axle's outer end back (-Z); the spin leaves the axle as it is.
    const Quat front = visuals.wheels[0]->LocalRotation();
    EXPECT_LT((front * kRight).z, -0.2f) << "the front wheels point into the turn";
    EXPECT_NEAR((visuals.wheels[2]->LocalRotation() * kRight).z, 0.0f, 1e-4f) << "the rear wheels do not steer";
    EXPECT_NEAR(Turned(visuals.SpinRadians()), Turned(2.0f + 150 * step / 0.5f), 1e-2f);

    // Put 200 m away by a pool: nothing turns.
    const float before = visuals.SpinRadians();
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vec3(200, 0, 0));
    Frame();
    EXPECT_FLOAT_EQ(visuals.SpinRadians(), before);
}

// The player's vehicle: its wheels show the controller's wheel states, which roll by the distance
// driven over the wheel radius and steer by the controller's steer angle.
TEST_F(WheelVisualsTest, AVehiclesWheelsFollowItsController) {
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {1000, 1, 1000};
    GameObject& car = world.CreateObject("Car");
    car.GetTransform().SetPosition({0, 1.0f, 0});
    auto& controller = car.AddComponent<VehicleController>();
    controller.ApplyTuning("car");
    WheelVisuals& visuals = Rig(car, 0);
    EXPECT_TRUE(controller.WheelStates().empty());
    Step(2);  // settled on its wheels
    ASSERT_EQ(controller.WheelStates().size(), 4u);

    const Vec3 start = car.GetTransform().Position();
    float rolled = 0;
    controller.throttle = 0.5f;
    float spunBefore = controller.WheelStates()[2].spinRadians;
    for (int i = 0; i < 100; ++i) {
        Frame();
        float spun = controller.WheelStates()[2].spinRadians;
        float d = spun - spunBefore;
        if (d < -kTwoPi / 2) d += kTwoPi;  // wrapped round
        rolled += d;
        spunBefore = spun;
    }
    const float driven = glm::length(car.GetTransform().Position() - start);
    ASSERT_GT(driven, 3.0f);
    EXPECT_NEAR(rolled * controller.wheelRadius, driven, driven * 0.05f) << "a wheel turns by distance over radius";
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& state = controller.WheelStates()[i];
        EXPECT_TRUE(state.grounded);
        EXPECT_LT(Apart(visuals.wheels[i]->LocalRotation(), WheelPose(Quat(1, 0, 0, 0), state.steerRadians, state.spinRadians)), 1e-3f);
    }

    controller.steer = 1;
    Step(1);
    const auto& front = controller.WheelStates()[0];
    EXPECT_GT(front.steerRadians, glm::radians(10.0f)) << "steering right";
    EXPECT_LE(front.steerRadians, glm::radians(controller.maxSteerDegrees) + 1e-4f);
    EXPECT_FLOAT_EQ(controller.WheelStates()[3].steerRadians, 0.0f);
    EXPECT_LT((visuals.wheels[1]->LocalRotation() * kRight).z, -std::sin(glm::radians(10.0f)) + 1e-3f);
    const float heading = std::atan2(car.GetTransform().Forward().x, car.GetTransform().Forward().z);
    EXPECT_GT(heading, 0.1f) << "a wheel steered to +X turns the vehicle to +X";

    // The handbrake locks the rear wheels.
    controller.steer = 0;
    controller.throttle = 0;
    controller.handbrake = true;
    Frame();
    const float locked = controller.WheelStates()[3].spinRadians;
    Frame(5);
    EXPECT_FLOAT_EQ(controller.WheelStates()[3].spinRadians, locked);
}

}  // namespace
}  // namespace engine
