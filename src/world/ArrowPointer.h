#pragma once
// A pointing arrow of a chase level: two seconds after it appears it picks its target, the piece
// of evidence (tagged "Proof") on an investigated level and the thief (tagged "Enemy") otherwise,
// and from then on turns towards it every physics step until the target is gone.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ArrowPointer final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ArrowPointer>& s);

    engine::Ref<engine::GameObject> enemy;  // the current target
    bool isInvestigatedLevel = false;

    void Start() override;
    void FixedUpdate() override;
    void ShowPointer();

private:
    engine::Routine PickTarget();
};

}  // namespace game
