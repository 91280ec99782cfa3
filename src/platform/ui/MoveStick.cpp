#include "platform/ui/MoveStick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/input/InputStick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MoveStick::Describe(Schema<MoveStick>& s) {
    s.Field("stick", &MoveStick::stick)
        .Field("knob", &MoveStick::knob)
        .Field("radiusPx", &MoveStick::radiusPx)
        .Field("deadZone", &MoveStick::deadZone)
        .Field("interactable", &MoveStick::interactable);
}

InputStick* MoveStick::Target() const { return stick ? stick.Get() : GetGameObject().GetComponent<InputStick>(); }

// Where the finger went down counts as much as where it goes: a touch off-centre moves at once.
void MoveStick::Grab(Vec2 point) {
    if (!interactable || !Runs()) return;
    held_ = true;
    Drag(point);
}

void MoveStick::Drag(Vec2 point) {
    if (!held_) return;
    const UiRect rect = ScreenRect(GetGameObject());
    Apply(point - (rect.min + rect.max) * 0.5f);
}

void MoveStick::Release() {
    held_ = false;
    Apply({0, 0});
}

void MoveStick::OnDisable() { Release(); }

void MoveStick::Apply(Vec2 offset) {
    const float radius = radiusPx > 1 ? radiusPx : 1.0f;
    float reach = glm::length(offset);
    if (!std::isfinite(reach)) offset = {0, 0}, reach = 0;
    const Vec2 held = reach > radius ? offset * (radius / reach) : offset;
    if (RectTransform* k = knob.Get()) k->anchoredPosition = held;
    // Past the dead zone the value grows from 0 so that the first step out of it is a slow one.
    const float share = std::min(reach / radius, 1.0f);
    const float dead = std::clamp(deadZone, 0.0f, 0.95f);
    const Vec2 value = share <= dead ? Vec2{0, 0} : held / glm::length(held) * ((share - dead) / (1 - dead));
    if (InputStick* target = Target()) target->value = value;
}

}  // namespace engine

ENGINE_REGISTER(engine::MoveStick)
