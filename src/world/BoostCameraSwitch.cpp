/*
 * Turns a button's held state into a single press by comparing it with the previous Update, and
 * enables the boost camera on that press.
 */
#include "world/BoostCameraSwitch.h"

#include "platform/core/Schema.h"
#include "platform/vehicle/Vehicle.h"

namespace game {

void BoostCameraSwitch::Describe(engine::Schema<BoostCameraSwitch>& s) {
    s.Field("nitroButton", &BoostCameraSwitch::nitroButton).Field("boostCamera", &BoostCameraSwitch::boostCamera);
}

void BoostCameraSwitch::Update() {
    const bool pressed = nitroButton && nitroButton->pressed;
    const bool wentDown = pressed && !wasPressed_;
    // Stored ahead of the early return, so holding the button through a boost does not start
    // another.
    wasPressed_ = pressed;
    if (!wentDown || !boostCamera || boostCamera->Enabled()) return;
    const engine::VehicleController* vehicle = engine::VehicleRegistry::Active();
    if (vehicle && vehicle->nitrous > 0) boostCamera->SetEnabled(true);
}

}  // namespace game

ENGINE_REGISTER(game::BoostCameraSwitch)
