/*
 * Each enabling schedules ActiveObject by name, so the string given to Invoke must match the one
 * registered in Describe; an object without a MiniMapIcon is left alone.
 */
#include "world/EnableMininMap.h"

#include "ui/MiniMapIcon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace game {

void EnableMininMap::Describe(engine::Schema<EnableMininMap>& s) { s.Method("ActiveObject", &EnableMininMap::ActiveObject); }

void EnableMininMap::OnEnable() { Invoke("ActiveObject", kDelaySeconds); }

void EnableMininMap::ActiveObject() {
    if (auto* icon = GetGameObject().GetComponent<MiniMapIcon>()) icon->SetEnabled(true);
}

}  // namespace game

ENGINE_REGISTER(game::EnableMininMap)
