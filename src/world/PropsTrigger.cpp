/*
 * Turns a collision with the loaded-item ground layer into a delayed level failure, which the UI
 * manager carries out.
 */
#include "world/PropsTrigger.h"

#include "ui/UIManagerObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"

namespace game {

void PropsTrigger::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.otherLayer != kLoadedItemGroundLayer) return;
    engine::Log::Info("Collision with ", collision.other ? collision.other->Name() : std::string());
    // Without a UI manager the hit is only logged. Nothing here remembers an earlier hit.
    if (UIManagerObject* ui = UIManagerObject::instance) ui->ShowLevelFailAfter(kFailAfterSeconds, kFellDown, kNotContinuable);
}

}  // namespace game

ENGINE_REGISTER(game::PropsTrigger)
