#pragma once
// The hit points of the player's vehicle (and of any damageable object): a full allowance is five
// hits, shown as the hits left on the gameplay HUD, with a warning when one is left. The vehicles'
// collision rules (TriggerObject, CarController) deal the hits; the level driver grants a further
// allowance as the reward of a video. When the points run out a prop with an Effect bursts into
// it, and the player's vehicle fails the run (reason 2). In free mode hits still cost points, but
// the HUD counter does not move.
#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

// How the effect of a destroyed object is turned: as its template, or as the object was.
ENGINE_ENUM(EffectRotations, Effect = 0, Self = 1)

class DamageManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DamageManager>& s);

    // One hit costs this many hit points, so the hits left are hp / kHitPoints.
    static constexpr int kHitPoints = 20;

    engine::Ref<engine::Image> HealthBar;  // optional: hp relative to HP
    std::vector<engine::Ref<engine::AudioClip>> HitSound;
    engine::Ref<engine::GameObject> Effect;  // a template; the player's vehicle has none
    EffectRotations UseRotationOf = EffectRotations::Effect;
    int HP = 100;  // a full allowance
    int hp = 0;
    bool CanDestroy = false;

    void Start() override;
    // One hit of DAMAGE points. Once they are below 1 every further hit dies again; the UI takes
    // only the first fail request. A hit before the start (a vehicle that touches something in
    // the physics steps between its making and its start) counts against the full allowance.
    void ApplyDamage(int damage);
    // A further full allowance on top of what is left; nothing caps it.
    void UpdateHealthBar();
    void Dead();

private:
    void FillAllowance();
    void ShowHitsLeft();

    bool hitBeforeStart_ = false;  // the allowance was filled early, for that hit
};

}  // namespace game
