/*
 * Sends each diagnostic button straight to an ad service, bypassing RewardedAdsController and its
 * fallback. Three of the methods go to AdMob_Vq and two to the VideoAds service. The class keeps
 * no state, so a press depends only on what the services have ready at that moment.
 */
#include "services/Test_AdsCaller.h"

#include "services/AdMob_Vq.h"

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"

namespace game {

void Test_AdsCaller::Describe(engine::Schema<Test_AdsCaller>& s) {
    s.Method("BannerRequest", &Test_AdsCaller::BannerRequest)
        .Method("AdmobInterstial", &Test_AdsCaller::AdmobInterstial)
        .Method("AdmobRewardedVideo", &Test_AdsCaller::AdmobRewardedVideo)
        .Method("ShowVidra", &Test_AdsCaller::ShowVidra)
        .Method("ShowVidraRewardedAd", &Test_AdsCaller::ShowVidraRewardedAd);
}

void Test_AdsCaller::BannerRequest() { AdMob_Vq::RequestBanner(); }

void Test_AdsCaller::AdmobInterstial() {
    // A press with no interstitial ready does nothing and is not queued for later.
    if (AdMob_Vq::IsInterstitialReady()) AdMob_Vq::ShowInterstitial();
}

void Test_AdsCaller::AdmobRewardedVideo() { AdMob_Vq::ShowRewardedAdmob(); }

void Test_AdsCaller::ShowVidra() {
    engine::VideoAds* videos = engine::VideoAds::Current();
    // The null callback means the outcome of this video is not reported here.
    if (videos && videos->IsReady(engine::VideoAds::kDefaultPlacement)) videos->Show(engine::VideoAds::kDefaultPlacement, nullptr);
}

void Test_AdsCaller::ShowVidraRewardedAd() {
    engine::VideoAds* videos = engine::VideoAds::Current();
    // Returns silently when the service is absent or the placement not ready, where
    // RewardedAdsController would show a toast.
    if (!videos || !videos->IsReady(engine::VideoAds::kRewardedPlacement)) return;
    // The callback captures nothing, so it does not depend on this panel still existing when the
    // result arrives.
    videos->Show(engine::VideoAds::kRewardedPlacement, [](engine::VideoAds::ShowResult result) {
        switch (result) {
            case engine::VideoAds::ShowResult::Failed: engine::Log::Error("The ad failed to be shown."); break;
            case engine::VideoAds::ShowResult::Skipped: engine::Log::Info("The ad was skipped before reaching the end."); break;
            case engine::VideoAds::ShowResult::Finished: engine::Log::Info("The ad was successfully shown."); break;
        }
    });
}

}  // namespace game

ENGINE_REGISTER(game::Test_AdsCaller)
