/*
 * Keeps an object's hit points and carries out what happens when they run out. ApplyDamage plays a
 * random hit sound, subtracts the damage, calls Dead once hp is below 1, then refreshes the health
 * bar and the HUD count. Start fills the allowance unless an earlier hit already did, a state the
 * two share through hitBeforeStart_.
 */
#include "level/DamageManager.h"

#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "ui/UIManagerObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <random>
#include <string>

namespace game {
namespace {

constexpr float kFailAfterSeconds = 2.0f;
constexpr int kHitsUsedUp = 2;
// Even a clip too short to measure gets a few frames before its source goes.
constexpr double kMinSoundSeconds = 0.1;

// CLIP once at POSITION, from a source of its own that goes when the clip has played.
void PlayClipAt(engine::World& world, const engine::Ref<engine::AudioClip>& clip, const engine::Vec3& position) {
    engine::GameObject& speaker = world.CreateObject("One shot audio");
    speaker.GetTransform().SetPosition(position);
    auto& source = speaker.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.PlayOneShot(clip);
    // The delay lets the clip finish before its speaker goes; a 0.05 s clip still gets 0.1 s.
    world.Destroy(speaker, static_cast<float>(std::max(clip->LengthSeconds(), kMinSoundSeconds)));
}

}  // namespace

void DamageManager::Describe(engine::Schema<DamageManager>& s) {
    s.Field("HealthBar", &DamageManager::HealthBar)
        .Field("HitSound", &DamageManager::HitSound)
        .Field("Effect", &DamageManager::Effect)
        .Field("UseRotationOf", &DamageManager::UseRotationOf)
        .Field("HP", &DamageManager::HP)
        .Field("hp", &DamageManager::hp)
        .Field("CanDestroy", &DamageManager::CanDestroy)
        .Method("ApplyDamage", &DamageManager::ApplyDamage)
        .Method("UpdateHealthBar", &DamageManager::UpdateHealthBar)
        .Method("Dead", &DamageManager::Dead);
}

void DamageManager::Start() {
    // Refilling here would erase a hit taken before the start: after one of 20 points hp must stay
    // 80, not return to 100.
    if (!hitBeforeStart_) FillAllowance();
    hitBeforeStart_ = false;
    // A full bar at full health; after a hit before the start, what is left.
    if (HealthBar) HealthBar->SetFillAmount(static_cast<float>(hp) / static_cast<float>(HP));
    ShowHitsLeft();
}

void DamageManager::ApplyDamage(int damage) {
    // Before Start hp has not been filled, so the first early hit fills it. The flag stops a
    // second one from filling it again: two early hits of 20 leave 60.
    if (!Started() && !hitBeforeStart_) {
        FillAllowance();
        hitBeforeStart_ = true;
    }
    // The distribution includes both bounds, hence size() - 1, which would wrap round on an empty
    // list.
    if (!HitSound.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, HitSound.size() - 1);
        if (const engine::Ref<engine::AudioClip>& clip = HitSound[pick(GetWorld().Chance().Engine())]) {
            PlayClipAt(GetWorld(), clip, GetTransform().Position());
        }
    }
    hp -= damage;
    if (hp < 1) Dead();
    if (HealthBar && HP != 0) HealthBar->SetFillAmount(static_cast<float>(hp) / static_cast<float>(HP));
    // Free mode has no hit allowance on the HUD.
    if (PrefsManager::IsFreeMode()) return;
    // Integer division counts whole hits only: 80 points show 4, 30 show 1. The true marks a hit,
    // where ShowHitsLeft passes false.
    if (UIManagerObject* ui = UIManagerObject::instance) ui->UpdateHitText(hp / kHitPoints, true);
}

// An object with an Effect is replaced by a clone of it and goes no further, even if it is a
// vehicle. Without one, only an object with a VehicleController fails the level.
void DamageManager::Dead() {
    engine::GameObject& object = GetGameObject();
    if (Effect) {
        const engine::Transform& self = GetTransform();
        const engine::Quat rotation = UseRotationOf == EffectRotations::Self ? self.Rotation() : Effect->GetTransform().Rotation();
        GetWorld().Instantiate(*Effect, self.Position(), rotation);
        if (CanDestroy) {
            GetWorld().Destroy(object);
        } else {
            // Without CanDestroy the object is only switched off, so it still exists.
            object.SetActive(false);
        }
        return;
    }
    if (!object.GetComponent<engine::VehicleController>()) return;
    if (UIManagerObject* ui = UIManagerObject::instance) {
        ui->ShowLevelFailAfter(kFailAfterSeconds, "Beware of hiting Car !", kHitsUsedUp);
    } else {
        engine::Log::Error("[level] DamageManager on '", object.Path(), "': the hits are used up but there is no UIManagerObject to fail the level");
    }
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
    if (object.CompareTag("Player")) engine::Log::Info("Dead");
}

// Overwrites HP as well as hp, so an HP set in content gives way to 100.
void DamageManager::FillAllowance() {
    HP = 100;
    hp = HP;
}

void DamageManager::UpdateHealthBar() {
    // Adds to what is left instead of resetting it: 20 points become 120, shown as 6 hits.
    hp += HP;
    ShowHitsLeft();
}

void DamageManager::ShowHitsLeft() {
    if (UIManagerObject* ui = UIManagerObject::instance) ui->UpdateHitText(hp / kHitPoints, false);
}

}  // namespace game

ENGINE_REGISTER(game::DamageManager)
