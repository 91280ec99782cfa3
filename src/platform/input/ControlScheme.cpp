/*
 * Turns the stored control setting into a steering mode and back, and reads the tilt steer from
 * the input's horizontal axis.
 */
#include "platform/input/ControlScheme.h"

#include "platform/input/Input.h"
#include "platform/store/Store.h"

#include <algorithm>

namespace engine {

ControlScheme::ControlScheme(int stored) {
    switch (stored) {
        case static_cast<int>(ControlMode::SteeringWheel): mode_ = ControlMode::SteeringWheel; break;
        case static_cast<int>(ControlMode::Tilt): mode_ = ControlMode::Tilt; break;
        // Takes the arrow buttons' own 0 as well as unknown values such as 7 or -1.
        default: mode_ = ControlMode::ArrowButtons; break;
    }
}

ControlScheme ControlScheme::Load(const Store* store) {
    // The 0 for a null store is ArrowButtons, the same as the default for a missing key.
    return ControlScheme(store ? store->GetInt(kStoreKey, static_cast<int>(ControlMode::ArrowButtons)) : 0);
}

ControlScheme ControlScheme::Load() { return Load(Store::Current()); }

void ControlScheme::Save(Store& store, ControlMode mode) { store.SetInt(kStoreKey, static_cast<int>(mode)); }

float ControlScheme::TiltSteer(const Input* input) {
    return input ? std::clamp(input->GetAxis("Horizontal"), -1.0f, 1.0f) : 0.0f;
}

}  // namespace engine
