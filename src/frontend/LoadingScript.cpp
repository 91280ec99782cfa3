/*
 * Start asks for False by name after the set time, and False deactivates the whole game object,
 * not only this component.
 */
#include "frontend/LoadingScript.h"

#include "platform/core/Schema.h"

#include "platform/core/GameObject.h"

namespace game {

void LoadingScript::Describe(engine::Schema<LoadingScript>& s) {
    s.Field("time", &LoadingScript::time).Method("False", &LoadingScript::False);
}

void LoadingScript::Start() { Invoke("False", time); }

void LoadingScript::False() { GetGameObject().SetActive(false); }

}  // namespace game

ENGINE_REGISTER(game::LoadingScript)
