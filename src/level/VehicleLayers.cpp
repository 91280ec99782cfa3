/*
 * Reads and writes a layer's colour through the material a vehicle really wears, falling back to
 * the shared one.
 */
#include "level/VehicleLayers.h"

#include "progress/StaticObjects.h"

#include "platform/render/MaterialInstances.h"

namespace game::layers {

engine::Color Get(engine::GameObject* vehicle, const engine::Ref<engine::Material>& shared) {
    const engine::Ref<engine::Material> worn = vehicle ? engine::MaterialInstances::Worn(*vehicle, shared) : shared;
    return worn ? worn->GetColor(StaticObjects::_Color) : engine::Color{1, 1, 1, 1};
}

void Set(engine::GameObject* vehicle, const engine::Ref<engine::Material>& shared, const engine::Color& color) {
    if (!shared) return;
    shared->SetColor(StaticObjects::_Color, color);
    if (!vehicle) return;
    // Worn gives back the shared material itself when there is no copy; the comparison then skips
    // a second write to it.
    if (const engine::Ref<engine::Material> own = engine::MaterialInstances::Worn(*vehicle, shared); own != shared) {
        own->SetColor(StaticObjects::_Color, color);
    }
}

}  // namespace game::layers
