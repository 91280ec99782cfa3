/*
 * Turns its own transform to face target on each update; Start stores that transform, and Update
 * does nothing while either reference is empty.
 */
#include "level/CutSceneCamera.h"

#include "platform/core/Schema.h"

namespace game {

void CutSceneCamera::Describe(engine::Schema<CutSceneCamera>& s) {
    s.Field("target", &CutSceneCamera::target).Field("m_Transform", &CutSceneCamera::m_Transform);
}

void CutSceneCamera::Start() { m_Transform = GetTransform(); }

void CutSceneCamera::Update() {
    if (m_Transform && target) m_Transform->LookAt(*target);
}

}  // namespace game

ENGINE_REGISTER(game::CutSceneCamera)
