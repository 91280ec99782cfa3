/*
 * Checks the speed label against a real vehicle driven on a box of ground by the physics. The
 * speedometer finds its vehicle through the global VehicleRegistry, so a test sets the active one
 * before it steps the world, then compares the label's text with the controller's own speed.
 */
#include "platform/vehicle/Speedometer.h"

#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

class SpeedometerTest : public test::SceneFixture {
protected:
    SpeedometerTest() : SceneFixture(test::kPhysicsOnly) {
        // Frame and physics steps are the same length, so they advance together.
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {400, 1, 400};
        GameObject& vehicleObject = world.CreateObject("Car");
        vehicleObject.GetTransform().SetPosition({0, 1.5f, 0});
        vehicle = &vehicleObject.AddComponent<VehicleController>();
        GameObject& label = world.CreateObject("SpeedText");
        text = &label.AddComponent<Text>();
        label.AddComponent<Speedometer>();
    }
    // The registry is global and would carry a pointer to this test's vehicle into the next one.
    ~SpeedometerTest() override { VehicleRegistry::SetActive(nullptr); }

    VehicleController* vehicle = nullptr;
    Text* text = nullptr;
};

TEST_F(SpeedometerTest, ShowsTheActiveVehiclesSpeedInWholeKmh) {
    VehicleRegistry::SetActive(vehicle);
    Step(1.0);
    EXPECT_EQ(text->text, "0 km/h");
    vehicle->throttle = 1;
    Step(3.0);
    // Rounded to the nearest whole number, so 41.6 shows as "42 km/h".
    EXPECT_EQ(text->text, std::to_string(std::lround(vehicle->SpeedKmh())) + " km/h");
    EXPECT_GT(vehicle->SpeedKmh(), 30.0f);
}

TEST_F(SpeedometerTest, BackingUpShowsTheSpeedWithoutASign) {
    VehicleRegistry::SetActive(vehicle);
    Step(1.0);
    vehicle->throttle = -1;
    Step(2.0);
    ASSERT_LT(vehicle->SpeedKmh(), -5.0f);
    EXPECT_EQ(text->text, std::to_string(std::lround(-vehicle->SpeedKmh())) + " km/h");
}

TEST_F(SpeedometerTest, ShowsNothingWithoutAVehicle) {
    VehicleRegistry::SetActive(vehicle);
    Step(0.5);
    // Text must be there first, or the empty label below would prove nothing.
    ASSERT_FALSE(text->text.empty());
    world.Destroy(vehicle->GetGameObject());
    Step(0.1);
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace engine
