#pragma once
// A one-shot waypoint zone: when the player reaches it, the waypoint before it is switched off and
// this zone goes, so a chain of them shows only the next one ahead.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class OffPreviousObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OffPreviousObject>& s);

    engine::Ref<engine::GameObject> previousObject;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
