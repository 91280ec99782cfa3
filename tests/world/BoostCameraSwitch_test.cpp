// The nitro button starts the boost camera when it goes down with nitrous in the reserve; holding
// it, or pressing it on an empty reserve, starts nothing.
#include "world/BoostCameraSwitch.h"

#include "support/SceneFixture.h"

#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A driving camera with a boost camera below it, a nitro button, and a car that serves for its
// nitrous reserve alone. CameraShake starts switched off, so finding it enabled means
// BoostCameraSwitch started it.
class BoostCameraSwitchTest : public engine::test::SceneFixture {
protected:
    BoostCameraSwitchTest() : SceneFixture(engine::test::kPhysicsOnly) {
        engine::GameObject& car = world.CreateObject("Car");
        car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::BoxCollider>();
        vehicle = &car.AddComponent<engine::VehicleController>();
        // Switched off, the controller does not refill its reserve; it is registered by hand so
        // the switch can still find it as the active vehicle.
        vehicle->SetEnabled(false);
        engine::VehicleRegistry::SetActive(vehicle);
        engine::GameObject& camera = world.CreateObject("DrivingCamera");
        camera.AddComponent<engine::DrivingCamera>();
        engine::GameObject& rig = world.CreateObject("BoostCamera", &camera.GetTransform());
        shake = &rig.AddComponent<CameraShake>();
        shake->SetEnabled(false);
        button = &world.CreateObject("Nitro").AddComponent<engine::InputButton>();
        auto& starter = camera.AddComponent<BoostCameraSwitch>();
        starter.nitroButton = *button;
        starter.boostCamera = *shake;
        Frame();
    }
    // The registry outlives this world, so the pointer to its vehicle must be taken out again.
    ~BoostCameraSwitchTest() override { engine::VehicleRegistry::SetActive(nullptr); }

    engine::VehicleController* vehicle = nullptr;
    CameraShake* shake = nullptr;
    engine::InputButton* button = nullptr;
};

TEST_F(BoostCameraSwitchTest, APressWithNitrousStartsTheBoostCamera) {
    button->Press();
    Frame();
    EXPECT_TRUE(shake->Enabled());
    // Switched off by hand while the button stays down: a switch that looked at the held state and
    // not at the press would turn it on again within the ten frames.
    shake->SetEnabled(false);
    Frame(10);
    EXPECT_FALSE(shake->Enabled()) << "holding the button is one press";
    button->Release();
    Frame();
    button->Press();
    Frame();
    EXPECT_TRUE(shake->Enabled());
}

TEST_F(BoostCameraSwitchTest, AnEmptyReserveStartsNothing) {
    vehicle->nitrous = 0;
    button->Press();
    Frame();
    EXPECT_FALSE(shake->Enabled());
}

}  // namespace
}  // namespace game
