/*
 * Turns tilt, held buttons and an on-screen wheel into the `pressed` flags of InputButton objects.
 * DrivingControls shows the widgets of the loaded scheme and writes flags itself only for tilt;
 * HoldButton and SteeringWheel write theirs from touches. Each remembers what it last put out
 * (tiltSteer_, held_, steer_), so that one at rest does not keep clearing flags that another has
 * set.
 */
#include "platform/ui/DrivingControls.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/input/Input.h"
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void SetPressed(const Ref<InputButton>& button, bool pressed) {
    if (InputButton* b = button.Get()) b->pressed = pressed;
}

float BearingDegrees(Vec2 offset) { return glm::degrees(std::atan2(offset.y, offset.x)); }

// The shortest turn from one bearing to another, in (-180, 180].
float TurnBetween(float from, float to) {
    // Bearings jump from 180 to -180, so a plain difference can go the long way round: from 170 to
    // -170 it is -340, which becomes 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

void DrivingControls::Describe(Schema<DrivingControls>& s) {
    s.Field("arrowButtons", &DrivingControls::arrowButtons)
        .Field("steeringWheel", &DrivingControls::steeringWheel)
        .Field("tiltHint", &DrivingControls::tiltHint)
        .Field("leftButton", &DrivingControls::leftButton)
        .Field("rightButton", &DrivingControls::rightButton)
        .Field("tiltDeadZone", &DrivingControls::tiltDeadZone)
        .Field("mode", &DrivingControls::mode)
        .Method("ShowScheme", &DrivingControls::ShowScheme);
}

void DrivingControls::ShowScheme() {
    // The loaded scheme replaces whatever `mode` held, so a value set in content lasts only until
    // the first enable.
    mode = ControlScheme::Load().Mode();
    SetActive(arrowButtons, mode == ControlMode::ArrowButtons);
    SetActive(steeringWheel, mode == ControlMode::SteeringWheel);
    SetActive(tiltHint, mode == ControlMode::Tilt);
    // `mode` is already the new one, so this gets past Steer's early return only if tilt left a
    // button pressed.
    if (mode != ControlMode::Tilt) Steer(0);
}

void DrivingControls::OnEnable() { ShowScheme(); }

void DrivingControls::Update() {
    if (mode != ControlMode::Tilt) return;
    const float tilt = ControlScheme::TiltSteer(Input::Current());
    // A tilt exactly on the edge of the dead zone still counts as straight.
    Steer(tilt < -tiltDeadZone ? -1 : tilt > tiltDeadZone ? 1 : 0);
}

void DrivingControls::OnDisable() {
    if (mode == ControlMode::Tilt) Steer(0);
}

void DrivingControls::Steer(int direction) {
    // Every frame while tilting: the tilt owns the steering flags then. Leaving tilt lets go of
    // what it pressed, once.
    if (mode != ControlMode::Tilt && tiltSteer_ == 0) return;
    SetPressed(leftButton, direction < 0);
    SetPressed(rightButton, direction > 0);
    tiltSteer_ = direction;
}

void HoldButton::Describe(Schema<HoldButton>& s) {
    s.Field("button", &HoldButton::button).Field("interactable", &HoldButton::interactable);
}

InputButton* HoldButton::Target() const {
    if (InputButton* b = button.Get()) return b;
    return GetGameObject().GetComponent<InputButton>();
}

void HoldButton::SetHeld(bool held) {
    // A release gets through whatever the state, while a press needs the button to be interactable
    // and running. If it stops being interactable while held, the next SetHeld(true) lets go.
    held = held && interactable && Runs();
    // A repeated call writes nothing, so a button that was not held cannot clear a flag set from
    // elsewhere.
    if (held == held_) return;
    held_ = held;
    if (InputButton* b = Target()) b->pressed = held;
}

void HoldButton::OnDisable() { SetHeld(false); }

void SteeringWheel::Describe(Schema<SteeringWheel>& s) {
    s.Field("leftButton", &SteeringWheel::leftButton)
        .Field("rightButton", &SteeringWheel::rightButton)
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("deadZone", &SteeringWheel::deadZone)
        .Field("returnSpeed", &SteeringWheel::returnSpeed)
        .Field("interactable", &SteeringWheel::interactable)
        .Field("angle", &SteeringWheel::angle);
}

Vec2 SteeringWheel::Centre() const {
    const UiRect rect = ScreenRect(GetGameObject());
    return (rect.min + rect.max) * 0.5f;
}

void SteeringWheel::Grab(Vec2 point) {
    if (!interactable || !Runs()) return;
    held_ = true;
    // Only the bearing is noted, so the wheel does not jump to the touch; it turns by what the
    // touch moves from here.
    lastBearing_ = BearingDegrees(point - Centre());
}

void SteeringWheel::Drag(Vec2 point) {
    if (!held_) return;
    const Vec2 offset = point - Centre();
    // Right on the centre the bearing means nothing; wait for the touch to move off it.
    if (glm::length(offset) < 1.0f) return;
    const float bearing = BearingDegrees(offset);
    // Counter-clockwise bearings grow, and clockwise is right: the wheel turns against them.
    angle -= TurnBetween(lastBearing_, bearing);
    // Adding up small turns lets the angle pass 180, where a single bearing could not tell right
    // from left.
    lastBearing_ = bearing;
    Apply();
}

void SteeringWheel::Release() { held_ = false; }

void SteeringWheel::Update() {
    if (!held_ && angle != 0) {
        const float back = returnSpeed * Time().UnscaledDelta();
        // Within one step of the middle it lands exactly on 0 instead of swinging past: with a
        // step of 8, -20 becomes -12 and 5 becomes 0.
        angle = std::abs(angle) <= back ? 0 : angle - std::copysign(back, angle);
    }
    // Runs while held too, so an `angle` set from outside is limited and shown.
    Apply();
}

void SteeringWheel::OnDisable() {
    held_ = false;
    angle = 0;
    Apply();
}

void SteeringWheel::Apply() {
    // std::clamp needs its low bound no higher than its high one, which a negative maxAngle would
    // break.
    const float limit = std::abs(maxAngle);
    // The stored angle itself is limited, so dragging past the stop saves nothing up and turning
    // back acts at once.
    angle = std::isfinite(angle) ? std::clamp(angle, -limit, limit) : 0.0f;
    // A positive angle is a turn to the right, clockwise, against the sense of a positive Z
    // rotation.
    GetTransform().SetLocalEulerAngles(Vec3(0, 0, -angle));
    const int steer = angle > deadZone ? 1 : angle < -deadZone ? -1 : 0;
    // Flags are written only when the direction changes; otherwise a centred wheel would release
    // the buttons every frame.
    if (steer == steer_) return;
    steer_ = steer;
    SetPressed(leftButton, steer < 0);
    SetPressed(rightButton, steer > 0);
}

}  // namespace engine

ENGINE_REGISTER(engine::DrivingControls)
ENGINE_REGISTER(engine::HoldButton)
ENGINE_REGISTER(engine::SteeringWheel)
