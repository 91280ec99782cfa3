#include "level/DamageManager.h"

#include "progress/SoundManager.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"

#include <string>

namespace game {
namespace {

constexpr engine::Color kWarningRed{1, 0, 0, 1};
constexpr engine::Color kCounterWhite{1, 1, 1, 1};

void SetPulse(engine::Text& counter, bool on) {
    if (auto* pulse = counter.GetGameObject().GetComponent<engine::Animator>()) pulse->SetEnabled(on);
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
        .Method("UpdateHealthBar", &DamageManager::UpdateHealthBar);
}

void DamageManager::Start() {
    HP = 100;
    hp = HP;
    // Integer division: a full bar at full health.
    if (HealthBar) HealthBar->SetFillAmount(static_cast<float>(hp / HP));
    ShowHitsLeft();
}

void DamageManager::UpdateHealthBar() {
    hp += HP;
    ShowHitsLeft();
}

void DamageManager::ShowHitsLeft() {
    UIManagerObject* ui = UIManagerObject::instance;
    if (!ui) return;
    const int left = hp / kHitPoints;
    if (ui->getHitButton) ui->getHitButton->SetActive(false);
    engine::Text* counter = ui->hittext.Get();
    if (left >= 0) {
        if (counter) counter->text = std::to_string(left);
        if (left == 1) {
            // The last hit allowed: warn, and offer more.
            if (SoundManager* sound = SoundManager::Instance) sound->PlayTimmerSound();
            if (counter) {
                counter->color = kWarningRed;
                SetPulse(*counter, true);
            }
            if (ui->getHitButton) ui->getHitButton->SetActive(true);
            return;
        }
    }
    if (counter) {
        counter->color = kCounterWhite;
        SetPulse(*counter, false);
    }
}

}  // namespace game

ENGINE_REGISTER(game::DamageManager)
