#include "frontend/ShowRandomButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"

#include <random>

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
        for (int i = 0; i < transform.ChildCount(); ++i) transform.GetChild(i).GetGameObject().SetActive(false);
        ShowOne();
    }
}

void ShowRandomButton::ShowOne() {
    const engine::Transform& transform = GetGameObject().GetTransform();
    const int count = transform.ChildCount();
    if (count == 0) return;
    static std::mt19937 random{std::random_device{}()};
    const int index = std::uniform_int_distribution<int>(0, count - 1)(random);
    transform.GetChild(index).GetGameObject().SetActive(true);
}

}  // namespace game

ENGINE_REGISTER(game::ShowRandomButton)
