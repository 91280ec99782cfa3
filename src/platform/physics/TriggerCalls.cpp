/*
 * Turns a trigger entry into the `onEnter` calls once it passes the repeat check and then the tag
 * check.
 */
#include "platform/physics/TriggerCalls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace engine {

void TriggerCalls::Describe(Schema<TriggerCalls>& s) {
    s.Field("tag", &TriggerCalls::tag)
        .Field("once", &TriggerCalls::once)
        .Field("deactivate", &TriggerCalls::deactivate)
        .Field("onEnter", &TriggerCalls::onEnter)
        .Field("fired", &TriggerCalls::fired);
}

void TriggerCalls::OnTriggerEnter(Collider& other) {
    if (once && fired > 0) return;
    GameObject& object = other.GetGameObject();
    // A mismatch returns before the count, so it does not use up `once`.
    if (!tag.empty() && !object.CompareTag(tag) && !object.GetTransform().Root().GetGameObject().CompareTag(tag)) return;
    // Raised before the calls run, so an entry they cause already meets the `once` check.
    ++fired;
    InvokeAll(onEnter);
    if (deactivate) GetGameObject().SetActive(false);
}

}  // namespace engine

ENGINE_REGISTER(engine::TriggerCalls)
