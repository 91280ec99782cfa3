/*
 * Runs the opening as one routine, started with the object.
 */
#include "world/SecondaryCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {

void SecondaryCamera::Start() { StartRoutine(Opening()); }

engine::Routine SecondaryCamera::Opening() {
    GetWorld().Time().SetScale(1);
    engine::Ref<engine::GameObject> gameplayUi;
    // Only the canvas's first child is hidden; with no canvas, or an empty one, the reference
    // stays null.
    if (engine::GameObject* canvas = GetWorld().FindWithTag("MainCanvas"); canvas && canvas->GetTransform().ChildCount() > 0) {
        gameplayUi = canvas->GetTransform().GetChild(0).GetGameObject();
    }
    engine::SetActive(gameplayUi, false);
    co_await engine::WaitSeconds{kShowSeconds};
    engine::SetActive(gameplayUi, true);
    // Comes last, once the UI is back, because it switches off the routine's own object.
    GetGameObject().SetActive(false);
}

}  // namespace game

ENGINE_REGISTER(game::SecondaryCamera)
