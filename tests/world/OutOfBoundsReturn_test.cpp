// The real gameplay scene and town with real physics: whatever leaves the town is back on one of
// its roads within three seconds, and what the sea has failed stays failed.
#include "world/OutOfBoundsReturn.h"

#include "level/LevelManger.h"
#include "ui/UIManagerObject.h"

#include "platform/content/Content.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/QuietStderr.h"
#include "support/GameContentFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace game {
namespace {

using engine::Vec3;

class OutOfBoundsReturnTest : public engine::test::GameContentFixture {
protected:
    OutOfBoundsReturnTest() : GameContentFixture(engine::test::kPhysicsOnly) { dt = 0.02; }

    // Level 26 is the free-mode map, 8 the scenario level that starts on foot.
    void Play(std::string_view mode, int level) {
        prefs_.Get().SetString("Mode", mode);
        prefs_.Get().SetInt("LEVEL", level);
        prefs_.Get().SetInt("selectMode", 0);
        prefs_.Get().SetInt("SELECTEDPlayer", 0);
        GameContent().Install(world);
        engine.UseLayerMatrix(GameContent().GetProject().collides);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        if (UIManagerObject* ui = UIManagerObject::instance; ui && world.Time().Scale() == 0) ui->DisableObjectivePanel();
        returner = world.FindObjectOfType<OutOfBoundsReturn>();
        ASSERT_NE(returner, nullptr);
        Step(1);
    }
    engine::GameObject& Vehicle() const { return *LevelManger::instance->selectPlayer[0]; }
    void Pose(engine::GameObject& object, Vec3 position, float heading) {
        object.GetTransform().SetPositionAndRotation(position, engine::Euler(0, heading, 0));
        if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
    }
    // How far POSITION is from the nearest road centre line in plan, and whether FORWARD runs along it.
    static float OffRoad(const Vec3& position) {
        float best = 1e9f;
        for (float line : {-200.0f, -100.0f, 0.0f, 100.0f, 200.0f}) {
            if (position.z >= -260.5f && position.z <= 260.5f) best = std::min(best, std::abs(position.x - line));
            if (position.x >= -260.5f && position.x <= 230.5f) best = std::min(best, std::abs(position.z - line));
        }
        return best;
    }
    static bool AlongARoad(const Vec3& forward) { return std::abs(forward.x) > 0.99f || std::abs(forward.z) > 0.99f; }

    OutOfBoundsReturn* returner = nullptr;

private:
    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs_;
};

struct OffTheEdge {
    const char* name;
    Vec3 start;     // on the asphalt that runs on to the wall
    float heading;  // out of town
    Vec3 backAt;    // the end of the road it left by
};

class DrivingOffTheEdge : public OutOfBoundsReturnTest, public ::testing::WithParamInterface<OffTheEdge> {};

// With the wall taken away the car drives off the ground and falls; it is back on the road it
// left by within three seconds of leaving the town, at rest on its wheels, facing into town.
TEST_P(DrivingOffTheEdge, IsPutBackOnTheRoadWithinThreeSeconds) {
    const OffTheEdge& c = GetParam();
    Play("free", 26);
    engine::GameObject* edge = world.Find("Edge");
    ASSERT_NE(edge, nullptr);
    edge->SetActive(false);
    engine::GameObject& car = Vehicle();
    Pose(car, c.start, c.heading);
    auto& controller = *car.GetComponent<engine::VehicleController>();
    controller.throttle = 1;

    double left = -1;
    for (int frame = 0; frame < 1000 && returner->returns == 0; ++frame) {
        Frame();
        if (left < 0 && !returner->Inside(car.GetTransform().Position())) left = world.Time().Seconds();
    }
    ASSERT_GE(left, 0) << "the car never left the town";
    ASSERT_EQ(returner->returns, 1);
    EXPECT_LE(world.Time().Seconds() - left, 3.0);
    EXPECT_GE(world.Time().Seconds() - left, 2.0) << "two seconds out first";

    controller.throttle = 0;
    Step(2);
    const engine::Transform& t = car.GetTransform();
    EXPECT_LT(glm::length(t.Position() - c.backAt), 1.5f) << t.Position().x << ", " << t.Position().z;
    EXPECT_LT(OffRoad(t.Position()), 0.5f);
    EXPECT_TRUE(AlongARoad(t.Forward()));
    EXPECT_LT(glm::dot(t.Forward(), engine::Euler(0, c.heading, 0) * engine::kForward), -0.99f) << "facing into town";
    EXPECT_LT(glm::length(car.GetComponent<engine::Rigidbody>()->Velocity()), 0.3f);
    EXPECT_GT(t.Up().y, 0.99f);
    EXPECT_EQ(controller.WheelsOnGround(), static_cast<int>(controller.wheelPositions.size()));
    EXPECT_EQ(returner->returns, 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(Edges, DrivingOffTheEdge,
                         ::testing::Values(OffTheEdge{"North", {0, 0.6f, 280}, 0, {0, 0.6f, 260}},
                                           OffTheEdge{"South", {100, 0.6f, -280}, 180, {100, 0.6f, -260}},
                                           OffTheEdge{"West", {-280, 0.6f, 100}, 270, {-260, 0.6f, 100}},
                                           // Dropped over the strip between the beach and the sea's
                                           // zone: it falls past the zone, onto the avenue by the beach.
                                           OffTheEdge{"BesideTheBeach", {242, 0.6f, 150}, 0, {200, 0.6f, 150}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out, back in before two seconds, out again: the two seconds start over.
TEST_F(OutOfBoundsReturnTest, TheTwoSecondsAreCountedOutsideWithoutABreak) {
    Play("free", 26);
    engine::GameObject& car = Vehicle();
    auto& body = *car.GetComponent<engine::Rigidbody>();
    body.useGravity = false;
    Pose(car, {0, 20, 330}, 0);
    Step(1.5);
    Pose(car, {0, 20, 250}, 0);
    Frame();
    Pose(car, {0, 20, 330}, 0);
    Step(1.5);
    EXPECT_EQ(returner->returns, 0);
    Step(0.8);
    EXPECT_EQ(returner->returns, 1);
}

// The sea fails the run and the put-back keeps out of it: the car stays in the water even with
// the clock let run on past the failed panel.
TEST_F(OutOfBoundsReturnTest, WhatTheSeaFailedStaysInTheSea) {
    Play("free", 26);
    engine::GameObject& car = Vehicle();
    Pose(car, {238, 0.8f, 0}, 90);
    car.GetComponent<engine::VehicleController>()->throttle = 1;
    for (int frame = 0; frame < 500 && !UIManagerObject::instance->isAnyPanel; ++frame) Frame();
    ASSERT_TRUE(UIManagerObject::instance->isAnyPanel);
    Step(1.5);
    EXPECT_EQ(UIManagerObject::instance->LevelFailReason, 4);
    world.Time().SetScale(1);
    Step(4);
    EXPECT_EQ(returner->returns, 0);
    EXPECT_GT(car.GetTransform().Position().x, 240);
}

// On foot, the walker who got beyond the wall is put back on the nearest road.
TEST_F(OutOfBoundsReturnTest, TheWalkerIsPutBackToo) {
    Play("challange", 8);
    engine::GameObject& walker = *LevelManger::instance->thirdPersonPlayer;
    ASSERT_TRUE(walker.ActiveInHierarchy());
    Pose(walker, {-310, 0.1f, -190}, 45);
    Step(2.5);
    EXPECT_EQ(returner->returns, 1);
    // Set 0.6 m above the road, the walker has landed on it since.
    const engine::Vec3 at = walker.GetTransform().Position();
    EXPECT_LT(glm::length(engine::Vec3(at.x, 0, at.z) - Vec3(-260, 0, -200)), 0.01f);
    EXPECT_NEAR(at.y, 0.3f, 0.31f);
    EXPECT_GT(walker.GetTransform().Forward().x, 0.99f);
    EXPECT_TRUE(Vehicle().GetComponent<engine::Rigidbody>()->isKinematic) << "the parked vehicle is left alone";
}

}  // namespace
}  // namespace game
