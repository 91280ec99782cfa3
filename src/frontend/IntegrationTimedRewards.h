#pragma once
// Answers the store's free-coin timer: a claimed reward is written to the log and, when it counts
// coins, added to the balance.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string_view>

namespace engine {
class TimedRewards;
}  // namespace engine

namespace game {

class IntegrationTimedRewards final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<IntegrationTimedRewards>& s);

    // The timer whose rewards are looked up; none: the first one in the scene.
    engine::Ref<engine::TimedRewards> timedRewards;

    void OnEnable() override;
    void OnDisable() override;

    void OnClaimPrizeTimedRewards(int index);

    // The unit of rewards paid in coins.
    static constexpr std::string_view kCoinUnit = "Coins";
};

}  // namespace game
