#include "platform/vehicle/Speedometer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/Vehicle.h"

#include <cmath>

namespace engine {

void Speedometer::Describe(Schema<Speedometer>& s) {
    s.Field("text", &Speedometer::text).Field("unit", &Speedometer::unit);
}

void Speedometer::Update() {
    Text* label = text ? text.Get() : GetGameObject().GetComponent<Text>();
    if (!label) return;
    const VehicleController* vehicle = VehicleRegistry::Active();
    const int kmh = vehicle ? static_cast<int>(std::lround(std::abs(vehicle->SpeedKmh()))) : -1;
    // Written only on a change, so a label someone else set stays until the speed moves.
    if (kmh == shown_) return;
    shown_ = kmh;
    label->text = kmh < 0 ? std::string() : std::to_string(kmh) + unit;
}

}  // namespace engine

ENGINE_REGISTER(engine::Speedometer)
