/*
 * Picks the source of a rewarded video and handles the outcome of the fallback one. ShowRewardedAd
 * prefers an ad AdMob_Vq has already loaded and otherwise goes to VidraRewarded, whose result
 * arrives later in HandleShowResult. Both paths set the AppOpenAdManager flag before they ask for
 * the ad.
 */
#include "services/RewardedAdsController.h"

#include "progress/Data.h"
#include "services/AdMob_Vq.h"
#include "services/AnalyticsEvents.h"
#include "services/AppOpenAdManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Toast.h"

namespace game {

void RewardedAdsController::Describe(engine::Schema<RewardedAdsController>& s) {
    s.Method("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd)
        .Method("VidraRewarded", &RewardedAdsController::VidraRewarded)
        .Singleton(&RewardedAdsController::Instance);
}

void RewardedAdsController::Awake() {
    GetWorld().DontDestroyOnLoad(GetGameObject());
    // The first controller to wake keeps Instance. A later one leaves it alone, and OnDestroy
    // clears it only for its holder, so destroying a duplicate does not unhook the working
    // controller.
    if (!Instance) Instance = this;
}

void RewardedAdsController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardedAdsController::ShowRewardedAd() {
    if (AdMob_Vq::rewardedAd && AdMob_Vq::rewardedAd->IsLoaded()) {
        AppOpenAdManager::isInterstialAdPresent = true;
        AdMob_Vq::ShowRewardedAdmob();
        return;
    }
    VidraRewarded();
}

void RewardedAdsController::VidraRewarded() {
    engine::VideoAds* videos = engine::VideoAds::Current();
    // Covers both a run without the service and a placement that is not ready; the flag below
    // stays untouched in either case.
    if (!videos || !videos->IsReady(engine::VideoAds::kRewardedPlacement)) {
        if (engine::Toast* toast = engine::Toast::instance) toast->Show(kNotAvailable);
        engine::Log::Info("[ads] ", kNotAvailable);
        return;
    }
    AppOpenAdManager::isInterstialAdPresent = true;
    // The callback holds a Ref, not a bare this, because the result can come after the controller
    // is gone. Get then yields null and the result is dropped, reward included.
    videos->Show(engine::VideoAds::kRewardedPlacement, [self = engine::Ref<RewardedAdsController>(this)](engine::VideoAds::ShowResult result) {
        if (RewardedAdsController* controller = self.Get()) controller->HandleShowResult(result);
    });
    AnalyticsEvents::AdShow_VidraRewarded();
}

void RewardedAdsController::HandleShowResult(engine::VideoAds::ShowResult result) {
    switch (result) {
        case engine::VideoAds::ShowResult::Failed: engine::Log::Error("The ad failed to be shown."); break;
        case engine::VideoAds::ShowResult::Skipped: engine::Log::Info("The ad was skipped before reaching the end."); break;
        case engine::VideoAds::ShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            // The reward is granted in this case alone, so Skipped and Failed end with their log
            // line.
            Data::RewardedAdWatched();
            break;
    }
}

}  // namespace game

ENGINE_REGISTER(game::RewardedAdsController)
