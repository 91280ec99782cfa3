/*
 * Holds the two stopping steps, which callers time themselves using the header's delays.
 */
#include "level/VehicleStop.h"

#include "level/LevelManger.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/vehicle/Vehicle.h"

namespace game::VehicleStop {

void SwitchOffController(engine::GameObject& vehicle) {
    if (auto* controller = vehicle.GetComponentInParent<engine::VehicleController>()) {
        controller->engineSound = false;
        controller->SetEnabled(false);
    }
}

void StopFollowCamera(engine::World& world) {
    engine::GameObject* camera = LevelManger::instance ? LevelManger::instance->rccCamera.Get() : nullptr;
    // The search of the world is used only when the driver or its camera is absent; a driver
    // camera without a DrivingCamera is left alone.
    auto* follow = camera ? camera->GetComponent<engine::DrivingCamera>() : world.FindObjectOfType<engine::DrivingCamera>();
    if (follow) follow->followEnabled = false;
}

}  // namespace game::VehicleStop
