// The nitrous gauge: empties the reserve of a vehicle already driven at its start, then shows the
// reserve as the fill of its first child.
#include "world/NOS_Filled.h"

#include "support/SceneFixture.h"

#include "platform/ui/Widgets.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class NOS_FilledTest : public engine::test::SceneFixture {
protected:
    NOS_FilledTest() : SceneFixture(engine::test::kPhysicsOnly) {}
    ~NOS_FilledTest() override { engine::VehicleRegistry::SetActive(nullptr); }

    engine::VehicleController& Vehicle() {
        engine::GameObject& car = world.CreateObject("Car");
        car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>();
        auto& controller = car.AddComponent<engine::VehicleController>();
        controller.SetEnabled(false);  // out of the physics step, so its reserve refills nothing
        engine::VehicleRegistry::SetActive(&controller);
        return controller;
    }
    engine::Image& Gauge() {
        engine::GameObject& gauge = world.CreateObject("NitroGauge");
        engine::GameObject& fill = world.CreateObject("Fill", &gauge.GetTransform());
        auto& image = fill.AddComponent<engine::Image>();
        image.fillAmount = 1;
        gauge.AddComponent<NOS_Filled>();
        return image;
    }
};

TEST_F(NOS_FilledTest, AReserveOfFiftyShowsAHalfFilledGauge) {
    engine::Image& fill = Gauge();
    Frame();
    engine::VehicleController& vehicle = Vehicle();  // comes after the gauge's start: keeps its reserve
    EXPECT_FLOAT_EQ(vehicle.nitrous, engine::VehicleController::kNitrousMax);
    vehicle.nitrous = 50;
    Frame();
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.5f);
    vehicle.nitrous = 0;
    Frame();
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
}

TEST_F(NOS_FilledTest, AVehicleDrivenAsTheGaugeStartsBeginsEmpty) {
    engine::VehicleController& vehicle = Vehicle();
    engine::Image& fill = Gauge();
    Frame();
    EXPECT_FLOAT_EQ(vehicle.nitrous, 0.0f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
}

TEST_F(NOS_FilledTest, WithoutAVehicleTheGaugeIsLeftAsItIs) {
    engine::Image& fill = Gauge();
    Frame(3);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
}

}  // namespace
}  // namespace game
