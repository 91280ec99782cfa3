#pragma once
// A police officer of a chase: walks to the meeting point tagged "PlayerPoint" while his distance
// to the thief (tagged "Enemy") is measured every 0.2 s; within a metre of the thief he counts as
// having caught him and stops updating his walk.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PoliceCatchManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PoliceCatchManager>& s);

    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> player;
    bool isCatch = false;
    float distance = 0;  // metres to the thief at the last measure
    float speedValue = 0;
    float speed = 0;

    void Start() override;

private:
    engine::Routine Follow();
};

}  // namespace game
