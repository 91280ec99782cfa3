#pragma once
// The first scene's configuration: the ad ids and banner layout set in the scene (the ad layer
// takes them from here), the device's memory size, and the once-per-install remote A/B choice of
// which car-wash mode unlocks first. The choice is asked of the remote configuration only until a
// value has been received once; from then on the stored one is used on every start.
#include "progress/BannerLayout.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <string>

namespace game {

class AdsIds_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<AdsIds_Vq>& s);

    static constexpr const char* kReceivedKey = "ABTestingRecieved";
    static constexpr const char* kChoiceKey = "UnlockChoice";

    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string adAppId;
    std::string adMobBanner;
    std::string adMobRectBanner;
    std::string adMobInterstitial;
    std::string adMobRewarded;
    std::string vidraAdsId;

    static inline AdsIds_Vq* Instance = nullptr;
    static inline int systemRam = 1024;  // MB; the real size once a wake has run
    static inline int UnlockModeChoice = 0;  // 0: "Mobile Car Wash" first, else "Manual Car Wash"
    static inline bool CB_Promotion = false;
    static inline bool startAd = false;
    static inline int adsCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void MyOnRemoteConfigsUpdateFunction();
};

}  // namespace game
