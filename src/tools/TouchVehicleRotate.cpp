/*
 * Converts the held pointer's horizontal distance from the screen's centre into a yaw speed for
 * the target. Start must run first to measure the centre; while nothing is held, the last values
 * stay.
 */
#include "tools/TouchVehicleRotate.h"

#include "tools/PointerInput.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

#include <cmath>

namespace game {

void TouchVehicleRotate::Describe(engine::Schema<TouchVehicleRotate>& s) {
    s.Field("target", &TouchVehicleRotate::target)
        .Field("screenHalf", &TouchVehicleRotate::screenHalf)
        .Field("rotValue", &TouchVehicleRotate::rotValue)
        .Field("diff", &TouchVehicleRotate::diff)
        .Field("threshold", &TouchVehicleRotate::threshold);
}

void TouchVehicleRotate::Start() { screenHalf = static_cast<float>(engine::Screen::Current().width / 2); }

void TouchVehicleRotate::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!PrimaryHeld(input)) return;
    diff = PrimaryAt(input).x - screenHalf;
    if (std::abs(diff) < threshold) diff = 0;
    // With a threshold of 50, an offset of 49 pixels gives 0, 50 gives 5 degrees a second and -200
    // gives -20.
    rotValue = diff / 10.0f;
    if (target) target->GetTransform().Rotate({0, rotValue * Time().Delta(), 0});
}

}  // namespace game

ENGINE_REGISTER(game::TouchVehicleRotate)
