#include "platform/vehicle/Speedometer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Speedometer::Describe(Schema<Speedometer>& s) {
    s.Field("text", &Speedometer::text).Field("unit", &Speedometer::unit);
}

void Speedometer::Update() {
    Text* label = text ? text.Get() : GetGameObject().GetComponent<Text>();
    if (!label) return;
    const VehicleController* vehicle = VehicleRegistry::Active();
    int kmh = -1;
    if (vehicle) {
        // A speed that is no number (a body physics lost) shows 0, and an endless one a million.
        const float speed = std::abs(vehicle->SpeedKmh());
        kmh = std::isnan(speed) ? 0 : static_cast<int>(std::lround(std::min(speed, 1e6f)));
    }
    // Written only on a change, so a label someone else set stays until the speed moves.
    if (kmh == shown_) return;
    shown_ = kmh;
    label->text = kmh < 0 ? std::string() : std::to_string(kmh) + unit;
}

}  // namespace engine

ENGINE_REGISTER(engine::Speedometer)
