/*
 * Hands a button press on to the RewardedAdsController, with the reward type left in Data::AdType.
 */
#include "services/RewardedAdButton.h"

#include "progress/Data.h"
#include "services/RewardedAdsController.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

namespace game {

void RewardedAdButton::Describe(engine::Schema<RewardedAdButton>& s) {
    s.Method("RewardedAd", &RewardedAdButton::RewardedAd).Method("ShowRewardedAd", &RewardedAdButton::ShowRewardedAd);
}

void RewardedAdButton::RewardedAd(int rewardType) {
    // Stored before the request, since ShowRewardedAd takes no argument; a later ShowRewardedAd on
    // its own reuses the value left here.
    Data::AdType = rewardType;
    ShowRewardedAd();
}

void RewardedAdButton::ShowRewardedAd() {
    if (RewardedAdsController* controller = RewardedAdsController::Instance) controller->ShowRewardedAd();
    else engine::Log::Warning("[ads] no ad layer in this run; the video button does nothing");
}

}  // namespace game

ENGINE_REGISTER(game::RewardedAdButton)
