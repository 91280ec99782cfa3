#pragma once
// What a button that offers a video calls: RewardedAd with the button's reward type sets the type
// and asks for a video; ShowRewardedAd asks again with the type already set.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class RewardedAdButton final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<RewardedAdButton>& s);
    void RewardedAd(int rewardType);
    void ShowRewardedAd();
};

}  // namespace game
