#pragma once
// The spot where the chase's officers stop: an officer (tagged "Police") walking into this trigger
// zone stops walking and his animation changes to standing ("val" 1). Nothing else reacts to it.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PoliceManReached final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PoliceManReached>& s);

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
