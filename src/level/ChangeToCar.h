#pragma once
// The enter-vehicle zone beside a parked vehicle: the on-foot character walking in shows the
// enter-vehicle button and walking out hides it. Once the player climbs into any vehicle every such
// zone goes, with the object it stands on.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ChangeToCar final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ChangeToCar>& s);

    engine::Ref<engine::GameObject> Button;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OffThisObject();
};

}  // namespace game
