/*
 * Aims an object at one tagged target. Start launches a coroutine that sets the target after a
 * wait, and FixedUpdate does nothing while that reference is empty.
 */
#include "world/ArrowPointer.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

namespace game {
namespace {

constexpr float kPickSeconds = 2;

}  // namespace

void ArrowPointer::Describe(engine::Schema<ArrowPointer>& s) {
    s.Field("enemy", &ArrowPointer::enemy)
        .Field("isInvestigatedLevel", &ArrowPointer::isInvestigatedLevel)
        .Method("ShowPointer", &ArrowPointer::ShowPointer);
}

void ArrowPointer::Start() { StartRoutine(PickTarget()); }

engine::Routine ArrowPointer::PickTarget() {
    co_await engine::WaitSeconds{kPickSeconds};
    // Read after the wait, so a flag set during those two seconds still decides the target.
    if (isInvestigatedLevel) {
        ShowPointer();
    } else {
        enemy = GetWorld().FindWithTag("Enemy");
    }
}

void ArrowPointer::ShowPointer() { enemy = GetWorld().FindWithTag("Proof"); }

void ArrowPointer::FixedUpdate() {
    if (enemy) GetGameObject().GetTransform().LookAt(enemy->GetTransform());
}

}  // namespace game

ENGINE_REGISTER(game::ArrowPointer)
