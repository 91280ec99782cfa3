/*
 * Publishes the scene's ad settings to AdMob_Vq's static fields and settles the stored A/B choice.
 * Awake either loads a choice received earlier or subscribes to the remote configuration's update.
 * Start then initializes that configuration, so the subscription is already in place, and the
 * handler stores the answer and refreshes UnlockModeChoice.
 */
#include "progress/AdsIds_Vq.h"

#include "progress/PrefsManager.h"
#include "services/AdMob_Vq.h"

#include "platform/ads/Ads.h"

#include "platform/analytics/RemoteConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/render/Device.h"

namespace game {

void AdsIds_Vq::Describe(engine::Schema<AdsIds_Vq>& s) {
    s.Field("bannerPosition", &AdsIds_Vq::bannerPosition)
        .Field("bannerSize", &AdsIds_Vq::bannerSize)
        .Field("adAppId", &AdsIds_Vq::adAppId)
        .Field("adMobBanner", &AdsIds_Vq::adMobBanner)
        .Field("adMobRectBanner", &AdsIds_Vq::adMobRectBanner)
        .Field("adMobInterstitial", &AdsIds_Vq::adMobInterstitial)
        .Field("adMobRewarded", &AdsIds_Vq::adMobRewarded)
        .Field("vidraAdsId", &AdsIds_Vq::vidraAdsId)
        .Method("MyOnRemoteConfigsUpdateFunction", &AdsIds_Vq::MyOnRemoteConfigsUpdateFunction)
        .Singleton(&AdsIds_Vq::Instance);
}

void AdsIds_Vq::Awake() {
    Instance = this;
    systemRam = engine::Device::SystemRamMb();
    if (engine::VideoAds* videos = engine::VideoAds::Current()) videos->Initialize(vidraAdsId, false);
    AdMob_Vq::bannerPosition = bannerPosition;
    AdMob_Vq::bannerSize = bannerSize;
    AdMob_Vq::rewardedAdID = adMobRewarded;
    AdMob_Vq::bannerID = adMobBanner;
    AdMob_Vq::RectbannerID = adMobRectBanner;
    AdMob_Vq::interstitialID = adMobInterstitial;
    AdMob_Vq::appId = adAppId;

    // The key's presence is what counts, not its value. Returning here skips the subscription, so
    // a later update cannot change a choice already received.
    if (PrefsManager::HasKey(kReceivedKey)) {
        UnlockModeChoice = PrefsManager::GetInt(kChoiceKey, 0);
        engine::Log::Warning("ABTestingRecieved");
        return;
    }
    // With no remote configuration nothing is marked as received, so the next start tries again.
    if (engine::RemoteConfig* config = engine::RemoteConfig::Current()) {
        config->Updated.Subscribe(this, &AdsIds_Vq::MyOnRemoteConfigsUpdateFunction);
    }
    engine::Log::Warning("ABTesting Getting...");
}

void AdsIds_Vq::Start() {
    if (engine::RemoteConfig* config = engine::RemoteConfig::Current()) config->Initialize();
    engine::Device::KeepScreenAwake();
}

void AdsIds_Vq::OnDestroy() {
    // An older object being destroyed must not clear the pointer once a newer one has taken it
    // over in Awake.
    if (Instance == this) Instance = nullptr;
}

void AdsIds_Vq::MyOnRemoteConfigsUpdateFunction() {
    const engine::RemoteConfig* config = engine::RemoteConfig::Current();
    if (!config) return;
    engine::Log::Warning("ABResult = ", config->GetString(kChoiceKey, "1"));
    PrefsManager::SetInt(kReceivedKey, 1);
    // Only "0" and "1" are choices; anything else marks the test received and keeps what is stored.
    const std::string choice = config->GetString(kChoiceKey, "0");
    if (choice == "0") PrefsManager::SetInt(kChoiceKey, 0);
    if (choice == "1") PrefsManager::SetInt(kChoiceKey, 1);
    // Reads back from storage instead of using the text, so an answer of "2" with nothing stored
    // gives 0.
    UnlockModeChoice = PrefsManager::GetInt(kChoiceKey, 0);
}

}  // namespace game

ENGINE_REGISTER(game::AdsIds_Vq)
