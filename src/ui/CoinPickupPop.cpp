/*
 * Watches the run's coin count and flashes each increase as a rising, fading "+N" label. Update
 * compares the count with the last one seen, starts the flash through Show and animates it from
 * the saved rest state. Hide puts that state back, so each flash starts from the same place and
 * opacity.
 */
#include "ui/CoinPickupPop.h"

#include "level/LevelManger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Without a level the count is 0, so nothing pops.
int CoinsOfTheRun() { return LevelManger::instance ? LevelManger::instance->coinsCounter : 0; }

}  // namespace

void CoinPickupPop::Describe(engine::Schema<CoinPickupPop>& s) {
    s.Field("pop", &CoinPickupPop::pop).Field("seconds", &CoinPickupPop::seconds).Field("riseHeight", &CoinPickupPop::riseHeight);
}

// Coins counted before the counter showed (or while it was hidden) are not news.
void CoinPickupPop::OnEnable() {
    seen_ = CoinsOfTheRun();
    // A negative time means no flash is running; 0 or more is its age in seconds.
    shownFor_ = -1;
    if (pop) pop->GetGameObject().SetActive(false);
}

void CoinPickupPop::Update() {
    const int coins = CoinsOfTheRun();
    if (coins > seen_) Show(coins - seen_);
    seen_ = coins;  // a new run starts again from 0
    if (shownFor_ < 0 || !pop) return;
    // Unscaled time keeps the flash moving while the game's time is slowed or stopped.
    shownFor_ += GetWorld().Time().UnscaledDelta();
    if (shownFor_ >= seconds) {
        Hide();
        return;
    }
    const float t = shownFor_ / seconds;
    if (auto* rect = pop->GetGameObject().GetComponent<engine::RectTransform>()) {
        // Placed from the saved position rather than moved step by step, so the rise doesn't
        // depend on the frame rate.
        rect->anchoredPosition = restPosition_ + engine::Vec2(0, riseHeight * t);
    }
    // full for the first half, then fading out
    const float fade = std::min(1.0f, 2.0f * (1.0f - t));
    // Scales the saved opacity: at three quarters of the time fade is 0.5, so a rest alpha of 0.8
    // becomes 0.4.
    pop->color.a = restAlpha_ * fade;
    pop->outlineColor.a = restOutlineAlpha_ * fade;
}

void CoinPickupPop::OnDisable() {
    // OnEnable drops the running time without restoring the label, so an interrupted flash has to
    // be put back here.
    if (shownFor_ >= 0) Hide();
}

// A pick-up during a flash starts it again with the new amount.
void CoinPickupPop::Show(int coins) {
    // Update divides by seconds, so a flash needs a positive length.
    if (!pop || !(seconds > 0)) return;
    // Restores the label before its state is saved below; otherwise the half-risen, half-faded
    // look would become the new rest state.
    if (shownFor_ >= 0) Hide();
    auto* rect = pop->GetGameObject().GetComponent<engine::RectTransform>();
    restPosition_ = rect ? rect->anchoredPosition : engine::Vec2(0, 0);
    restAlpha_ = pop->color.a;
    restOutlineAlpha_ = pop->outlineColor.a;
    pop->text = "+" + std::to_string(coins);
    pop->GetGameObject().SetActive(true);
    shownFor_ = 0;
}

void CoinPickupPop::Hide() {
    shownFor_ = -1;
    if (!pop) return;
    if (auto* rect = pop->GetGameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = restPosition_;
    pop->color.a = restAlpha_;
    pop->outlineColor.a = restOutlineAlpha_;
    pop->GetGameObject().SetActive(false);
}

}  // namespace game

ENGINE_REGISTER(game::CoinPickupPop)
