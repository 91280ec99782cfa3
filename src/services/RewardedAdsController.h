#pragma once
// Where every rewarded video is asked for: the network's rewarded ad when it has one loaded, else
// the video-ad service's rewarded placement, else a toast saying there is none. Watching the
// service's video to its end grants the reward at once; a skipped or failed one grants nothing.
#include "platform/ads/Ads.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class RewardedAdsController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<RewardedAdsController>& s);
    static inline RewardedAdsController* Instance = nullptr;
    static constexpr const char* kNotAvailable = "Video ad not available at this time";

    void Awake() override;
    void OnDestroy() override;

    void ShowRewardedAd();
    void VidraRewarded();
    void HandleShowResult(engine::VideoAds::ShowResult result);
};

}  // namespace game
