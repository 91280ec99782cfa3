/*
 * Polls the first touch each frame and turns its movement into ValueX and ValueY. A touch passes
 * through down, drag and up, with _isCurrentlyTweaking marking the time between; the same Update
 * then clears or fades the values.
 */
#include "tools/TouchPad.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/input/Input.h"

namespace game {

void TouchPad::Describe(engine::Schema<TouchPad>& s) {
    s.Field("HorizontalAxisName", &TouchPad::HorizontalAxisName)
        .Field("VerticalAxisName", &TouchPad::VerticalAxisName)
        .Field("Senstivity", &TouchPad::Senstivity)
        .Field("PreserveInertia", &TouchPad::PreserveInertia)
        .Field("Friction", &TouchPad::Friction)
        .Field("_isCurrentlyTweaking", &TouchPad::_isCurrentlyTweaking)
        .Field("ValueX", &TouchPad::ValueX)
        .Field("ValueY", &TouchPad::ValueY);
}

void TouchPad::OnPointerDown(engine::Vec2 delta) {
    _isCurrentlyTweaking = true;
    OnDrag(delta);
}

void TouchPad::OnDrag(engine::Vec2 delta) {
    // A larger Senstivity gives smaller values: 6 pixels at 3 give 2.
    ValueX = delta.x / Senstivity;
    ValueY = delta.y / Senstivity;
    lastDragFrame_ = Time().Frame();
}

void TouchPad::OnPointerUp() {
    _isCurrentlyTweaking = false;
    if (!PreserveInertia) ValueX = ValueY = 0;
}

void TouchPad::Update() {
    if (const engine::Input* input = engine::Input::Current()) {
        if (input->TouchCount() > 0) {
            const engine::Touch& touch = input->GetTouch(0);
            if (!_isCurrentlyTweaking) {
                // The first touch seen while idle counts as the press whatever its phase, so one
                // that began before this component ran is still picked up.
                OnPointerDown(touch.deltaPosition);
            } else if (touch.phase == engine::TouchPhase::Moved) {
                OnDrag(touch.deltaPosition);
            }
        } else if (_isCurrentlyTweaking) {
            OnPointerUp();
        }
    }
    const std::uint64_t frame = Time().Frame();
    // Two frames without a drag are tolerated: after a drag in frame 100 the values last through
    // 102 and clear in 103.
    if (_isCurrentlyTweaking && lastDragFrame_ + 2 < frame) ValueX = ValueY = 0;
    if (PreserveInertia && !_isCurrentlyTweaking) {
        const float f = Friction * Time().Delta();
        // With Friction 3 and a frame of 0.02 s, 6% of the value goes each frame. The cap at 1
        // keeps a long frame from swinging it past 0.
        ValueX += (0 - ValueX) * std::min(f, 1.0f);
        ValueY += (0 - ValueY) * std::min(f, 1.0f);
    }
}

}  // namespace game

ENGINE_REGISTER(game::TouchPad)
