#pragma once
// The mobile wash rig on the car-wash truck of a Wash task. The level driver enables it once the
// customer's vehicle is parked at the truck; it then runs its 21.5-second programme (water from
// the spray head, the rig's washing animation through its "state" parameter, the dirt of the level
// driver's shared dirt material lowered in steps), switches itself off and completes the task.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

namespace game {

class WashingHandler final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<WashingHandler>& s);

    engine::Ref<engine::Animator> animator;  // the rig's own; "state" 1 washes, 2 finishes
    engine::Ref<engine::GameObject> WaterUpper;  // Animator; child 0 is its water
    engine::Ref<engine::GameObject> bursh;       // carries an AudioSource
    engine::Ref<engine::AudioClip> waterfall;
    engine::Color dirtColor{1, 1, 1, 1};

    void Start() override;
    void OnEnable() override;
    engine::Routine WashingProcess();

private:
    void SetDirtAlpha(float alpha);
};

}  // namespace game
