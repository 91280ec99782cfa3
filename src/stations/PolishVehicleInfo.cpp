/*
 * Sets the body material's reflection colour to opaque black once, at start, and does nothing when
 * no material is set.
 */
#include "stations/PolishVehicleInfo.h"

#include "platform/core/Schema.h"

namespace game {

void PolishVehicleInfo::Describe(engine::Schema<PolishVehicleInfo>& s) {
    s.Field("bodyMat", &PolishVehicleInfo::bodyMat).Field("camObject", &PolishVehicleInfo::camObject);
}

void PolishVehicleInfo::Start() {
    if (bodyMat) bodyMat->SetColor("_ReflectColor", {0, 0, 0, 1});
}

}  // namespace game

ENGINE_REGISTER(game::PolishVehicleInfo)
