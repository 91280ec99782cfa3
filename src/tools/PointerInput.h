#pragma once
// What the turning behaviours read of the pointer: the primary button or a finger, where it is,
// and the mouse's axes (pointer pixels a frame, scaled as a desktop mouse axis reads).
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace game {

inline bool PrimaryHeld(const engine::Input* input) {
    return input && (input->GetPointerButton(0) || input->TouchCount() > 0);
}

inline bool PrimaryDown(const engine::Input* input) {
    return input && (input->GetPointerButtonDown(0) ||
                     (input->TouchCount() > 0 && input->GetTouch(0).phase == engine::TouchPhase::Began));
}

inline engine::Vec2 PrimaryAt(const engine::Input* input) {
    if (!input) return {0, 0};
    return input->TouchCount() > 0 ? input->GetTouch(0).position : input->PointerPosition();
}

// The mouse axes: a tenth of a unit a pixel.
inline engine::Vec2 MouseAxes(const engine::Input* input) { return input ? input->PointerDelta() * 0.1f : engine::Vec2(0, 0); }

// Interpolates rotations along the shorter way, by T (0..1), normalised.
inline engine::Quat RotationLerp(const engine::Quat& from, engine::Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace game
