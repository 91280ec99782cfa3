/*
 * Listens for claimed timed rewards while enabled, looks up the prize by its index and pays it
 * into the stored coin balance when its unit is coins.
 */
#include "frontend/IntegrationTimedRewards.h"

#include "progress/PrefsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/TimedRewards.h"

#include <optional>

namespace game {

void IntegrationTimedRewards::Describe(engine::Schema<IntegrationTimedRewards>& s) {
    s.Field("timedRewards", &IntegrationTimedRewards::timedRewards)
        .Method("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::OnEnable() {
    engine::TimedRewards::OnClaimPrize.Subscribe(this, &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

// Must name the same object and method as the subscription in OnEnable, so claims stop reaching a
// disabled component and enabling it again does not pay twice.
void IntegrationTimedRewards::OnDisable() {
    engine::TimedRewards::OnClaimPrize.Unsubscribe(this, &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    engine::TimedRewards* timer = timedRewards.Get();
    if (!timer) timer = GetWorld().FindObjectOfType<engine::TimedRewards>(true);
    // A missing timer and an index without a reward both end up empty, so one error covers them
    // and nothing is paid.
    const std::optional<engine::TimedReward> prize = timer ? timer->GetReward(index) : std::nullopt;
    if (!prize) {
        engine::Log::Error("[store] IntegrationTimedRewards on '", GetGameObject().Path(), "': no timed reward ", index);
        return;
    }
    engine::Log::Info("Timed reward claimed: ", prize->unit, " ", prize->amount);
    // A claim the player sees must pay: coins are the one unit the game has.
    if (prize->unit == kCoinUnit) {
        // A balance of 1200 and a prize of 250 coins store 1450.
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + prize->amount);
    } else {
        engine::Log::Warning("[store] IntegrationTimedRewards: a timed reward in \"", prize->unit, "\" pays nothing; only ",
                             kCoinUnit, " do");
    }
}

}  // namespace game

ENGINE_REGISTER(game::IntegrationTimedRewards)
