#pragma once
// The game's face of the ad network: the bottom banner, the rectangle banner, the interstitial and
// the rewarded ad, each a single object replaced on every request. One behaviour on the ad layer's
// object starts it and, in its frame tick, grants the reward the network announced on its own
// thread (isAdShowed), so the reward always lands on the main thread.
#include "progress/BannerLayout.h"

#include "platform/ads/AdSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine {
class Ad;
struct AdSize;
}  // namespace engine

namespace game {

class AdMob_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<AdMob_Vq>& s);
    static inline AdMob_Vq* instance = nullptr;

    static inline std::shared_ptr<engine::Ad> bannerView;
    static inline std::shared_ptr<engine::Ad> RectbannerView;
    static inline std::shared_ptr<engine::Ad> interstitial;
    static inline std::shared_ptr<engine::Ad> rewardedAd;
    static inline std::string bannerID;
    static inline std::string RectbannerID;
    static inline std::string interstitialID;
    static inline std::string rewardedAdID;
    static inline std::string appId;
    static inline BannerSize bannerSize = BannerSize::Banner;
    static inline BannerPosition bannerPosition = BannerPosition::Bottom;
    static inline engine::AdSizeName adSize = engine::AdSizeName::Banner;
    static inline engine::AdPosition adPosition = engine::AdPosition::Bottom;
    static inline int adaptiveWidth = 0;  // of the adaptive banner, once translated
    // Raised on the network's thread when the player has earned the reward.
    static inline std::atomic<bool> isAdShowed{false};
    static inline int count = 0;
    static inline std::string outputMessage;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void RequestBanner();
    static void RequestRectBanner();
    static void RequestInterstitial();
    static void CreateAndLoadRewardedAd();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void ShowBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void ShowRectBanner();
    static void HideRectBanner();
    static void ShowRewardedAdmob();
    static void OutputMessage(const std::string& message) { outputMessage = message; }
    // The configured position and size in the network's terms; the adaptive width logged.
    static void Translate();
    static engine::AdSize BannerAdSize();
};

}  // namespace game
