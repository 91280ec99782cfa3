/*
 * Start shows one child at once and begins a routine that waits, hides the children and picks
 * again. Each pick ignores the one before, so the same child can come up twice running.
 */
#include "frontend/ShowRandomButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"

#include "platform/core/World.h"

namespace game {

void ShowRandomButton::Describe(engine::Schema<ShowRandomButton>&) {}

// The other children are left as the scene has them: the first choice only adds one.
void ShowRandomButton::Start() {
    ShowOne();
    StartRoutine(Rotate());
}

engine::Routine ShowRandomButton::Rotate() {
    for (;;) {
        co_await engine::WaitSeconds{kSeconds};
        const engine::Transform& transform = GetGameObject().GetTransform();
        // No index of the last pick is kept, so all children are switched off.
        for (int i = 0; i < transform.ChildCount(); ++i) transform.GetChild(i).GetGameObject().SetActive(false);
        ShowOne();
    }
}

void ShowRandomButton::ShowOne() {
    const engine::Transform& transform = GetGameObject().GetTransform();
    const int count = transform.ChildCount();
    if (count == 0) return;
    // The range is never empty here; with three children the valid indexes are 0 to 2.
    const int index = GetWorld().Chance().Range(0, count);
    transform.GetChild(index).GetGameObject().SetActive(true);
}

}  // namespace game

ENGINE_REGISTER(game::ShowRandomButton)
