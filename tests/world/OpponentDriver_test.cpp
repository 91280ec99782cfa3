// A racing opponent's waypoint follower on a real raycast car: it holds on the line for its start
// time, then turns towards each waypoint in turn and makes for the next once within reach.
#include "world/OpponentDriver.h"

#include "support/SceneFixture.h"

#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A car with four wheels on flat ground, facing +z, with two waypoints: one ahead and to the
// right, the next straight on from it. No frame runs in the constructor, so each test sees the
// start time from its beginning.
class OpponentDriverTest : public engine::test::SceneFixture {
protected:
    OpponentDriverTest() : SceneFixture(engine::test::kPhysicsOnly) {
        dt = 0.02;
        engine::GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {600, 1, 600};
        engine::GameObject& car = world.CreateObject("Opponent");
        car.GetTransform().SetPosition({0, 0.6f, 0});
        car.AddComponent<engine::Rigidbody>().mass = 1200;
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.8f, 4};
        vehicle = &car.AddComponent<engine::VehicleController>();
        // Throttle and steer are left to the driver and are not overwritten from the buttons.
        vehicle->readButtons = false;
        vehicle->wheelPositions = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
        driver = &car.AddComponent<OpponentDriver>();
        driver->startSeconds = 1;
        driver->waypoints = {&Point(25, 50), &Point(25, 150)};
    }
    engine::GameObject& Point(float x, float z) {
        engine::GameObject& point = world.CreateObject("Waypoint");
        point.GetTransform().SetPosition({x, 0, z});
        return point;
    }
    engine::Vec3 At() const { return vehicle->GetTransform().Position(); }

    engine::VehicleController* vehicle = nullptr;
    OpponentDriver* driver = nullptr;
};

TEST_F(OpponentDriverTest, WaitsOnTheLineThenDrivesItsRouteInOrder) {
    Step(0.9);
    EXPECT_LT(std::abs(At().z), 0.3f) << "still on the line";
    EXPECT_FLOAT_EQ(vehicle->throttle, 0);
    // 1.2 s in all, just past the start time of 1 s.
    Step(0.3);
    EXPECT_GT(vehicle->throttle, 0);
    EXPECT_GT(vehicle->steer, 0) << "the first waypoint lies to the right";
    // Runs until current moves on to 1 and gives the number of frames used, or -1 after 1000
    // frames, which at 0.02 s each are 20 s.
    ASSERT_GT([&] {
        for (int i = 0; i < 1000; ++i) {
            if (driver->current == 1) return i;
            Frame();
        }
        return -1;
    }(), -1) << "reaches the first waypoint within 20 s";
    // The waypoint counts as reached from reachDistance away, so either axis may be off by that
    // much; the extra 1 is slack.
    EXPECT_NEAR(At().x, 25, driver->reachDistance + 1);
    EXPECT_NEAR(At().z, 50, driver->reachDistance + 1);
    Step(8);
    EXPECT_NEAR(At().x, 25, 3) << "lined up on the second";
    EXPECT_GT(At().z, 70);
}

// An empty route puts the driver past its last waypoint from the start. It still waits out its
// second, then drives straight on with no steering.
TEST_F(OpponentDriverTest, PastTheLastWaypointItHoldsItsHeading) {
    driver->waypoints.clear();
    Step(4);
    EXPECT_FLOAT_EQ(vehicle->steer, 0);
    EXPECT_GT(At().z, 5);
    EXPECT_LT(std::abs(At().x), 0.5f);
}

}  // namespace
}  // namespace game
