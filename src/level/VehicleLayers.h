#pragma once
// A vehicle's dirt and soap layers are its own: every vehicle kind wears copies of the shared
// layers (its MaterialInstances), so dirt or soap on one vehicle never shows on another of the
// same kind. The shared layer still takes every write as well, because what wears it — the
// stations' display copies — stands in for the vehicle last worked on.
#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"

namespace game::layers {

// The layer as VEHICLE shows it: its own copy of SHARED, or SHARED when it wears no copy (or
// when there is no vehicle).
engine::Color Get(engine::GameObject* vehicle, const engine::Ref<engine::Material>& shared);

// Writes COLOR as the layer's "_Color" on VEHICLE's own copy and on SHARED.
void Set(engine::GameObject* vehicle, const engine::Ref<engine::Material>& shared, const engine::Color& color);

}  // namespace game::layers
