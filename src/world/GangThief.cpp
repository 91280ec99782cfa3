/*
 * Start launches a routine that sleeps for the given time and then disables the object's Animator,
 * if it has one; nothing here enables it again.
 */
#include "world/GangThief.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"

namespace game {

void GangThief::Describe(engine::Schema<GangThief>& s) { s.Field("time", &GangThief::time); }

void GangThief::Start() { StartRoutine(FreezePose()); }

engine::Routine GangThief::FreezePose() {
    co_await engine::WaitSeconds{time};
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

}  // namespace game

ENGINE_REGISTER(game::GangThief)
