// A racing opponent's zones: the finish stops it and its stopwatch once, a second finish changes
// nothing, and each nitrous pickup goes out and lights its own effect.
#include "world/OpponentTrigger.h"

#include "world/CounterUp.h"

#include "support/SceneFixture.h"

#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test puts a finish or pickup in OnTriggerEnter's hands itself and then reads what changed
// on the car's controller, stopwatch and effects. The car is built once in the constructor and run
// for one frame, so its components are already going when a test begins. The pointers below refer
// to objects that live in the world.
class OpponentTriggerTest : public engine::test::SceneFixture {
protected:
    OpponentTriggerTest() : SceneFixture(engine::test::kPhysicsOnly) {
        engine::GameObject& car = world.CreateObject("Opponent1");
        car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>();
        controller = &car.AddComponent<engine::VehicleController>();
        controller->readButtons = false;
        stopwatch = &car.AddComponent<CounterUp>();
        opponent = &car.AddComponent<OpponentTrigger>();
        blue = &Effect(car, "BlueFlames");
        yellow = &Effect(car, "YellowFlames");
        // Both effects are handed over before the first frame, so the component never runs without
        // them.
        opponent->blueNos = *blue;
        opponent->yellowNos = *yellow;
        Frame();
    }
    engine::GameObject& Effect(engine::GameObject& car, const char* name) {
        engine::GameObject& effect = world.CreateObject(name, &car.GetTransform());
        effect.AddComponent<engine::ParticleSystem>();
        // The effect starts switched off, so finding it active later can only mean that its pickup
        // lit it.
        effect.SetActive(false);
        return effect;
    }
    engine::Collider& Zone(const char* tag, const char* name) {
        engine::GameObject& zone = world.CreateObject(name);
        zone.SetTag(tag);
        // Far below the car, so that physics reports no entry of its own and only the test's
        // explicit call counts. Even in free fall the car covers only about 44 m in the three
        // seconds the finish test steps.
        zone.GetTransform().SetPosition({0, -100, 0});
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        return box;
    }

    engine::VehicleController* controller = nullptr;
    CounterUp* stopwatch = nullptr;
    OpponentTrigger* opponent = nullptr;
    engine::GameObject* blue = nullptr;
    engine::GameObject* yellow = nullptr;
};

TEST_F(OpponentTriggerTest, ASecondFinishChangesNothing) {
    engine::Collider& finish = Zone("Finish", "Finish");
    Step(1);
    opponent->OnTriggerEnter(finish);
    // IsOnce reads the other way round from its name: it is true until the finish and false from
    // then on.
    EXPECT_FALSE(opponent->IsOnce);
    EXPECT_FALSE(controller->Enabled()) << "it stops driving";
    EXPECT_TRUE(stopwatch->stopTimer);
    const std::string time = stopwatch->timer;

    controller->SetEnabled(true);  // whatever set it going again, the finish is behind it
    Step(2);
    opponent->OnTriggerEnter(finish);
    // Had the second finish been handled like the first, the controller would be off again here.
    EXPECT_TRUE(controller->Enabled());
    EXPECT_TRUE(stopwatch->stopTimer);
    EXPECT_EQ(stopwatch->timer, time);
}

TEST_F(OpponentTriggerTest, EachPickupLightsItsOwnEffect) {
    engine::LogCapture log;
    engine::Collider& bluePickup = Zone("blueNos", "BluePickup");
    engine::Collider& yellowPickup = Zone("yellowNos", "YellowPickup");
    opponent->OnTriggerEnter(bluePickup);
    EXPECT_FALSE(bluePickup.GetGameObject().ActiveSelf());
    EXPECT_TRUE(blue->ActiveSelf());
    EXPECT_TRUE(blue->GetComponent<engine::ParticleSystem>()->IsEmitting());
    EXPECT_FALSE(yellow->ActiveSelf());
    // Only the yellow pickup leaves a line in the log, the car's name followed by the pickup's.
    EXPECT_FALSE(log.Contains("BluePickup"));

    opponent->OnTriggerEnter(yellowPickup);
    EXPECT_FALSE(yellowPickup.GetGameObject().ActiveSelf());
    EXPECT_TRUE(yellow->ActiveSelf());
    EXPECT_TRUE(log.Contains("Opponent1 YellowPickup"));
    EXPECT_TRUE(opponent->IsOnce) << "pickups are no finish";
    EXPECT_TRUE(controller->Enabled());
}

}  // namespace
}  // namespace game
