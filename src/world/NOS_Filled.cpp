/*
 * Start empties the active vehicle's reserve once; Update then looks up the vehicle and image
 * afresh each frame, so the gauge follows a change of vehicle.
 */
#include "world/NOS_Filled.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/Vehicle.h"

namespace game {

void NOS_Filled::Start() {
    if (engine::VehicleController* vehicle = engine::VehicleRegistry::Active()) vehicle->nitrous = 0;
}

void NOS_Filled::Update() {
    const engine::Transform& own = GetTransform();
    if (own.ChildCount() == 0) return;
    auto* fill = own.GetChild(0).GetGameObject().GetComponent<engine::Image>();
    const engine::VehicleController* vehicle = engine::VehicleRegistry::Active();
    if (!fill || !vehicle) return;
    // The fill is a share of the maximum: half of kNitrousMax shows as 0.5.
    fill->SetFillAmount(vehicle->nitrous / engine::VehicleController::kNitrousMax);
}

}  // namespace game

ENGINE_REGISTER(game::NOS_Filled)
