/*
 * Chooses one full-screen ad per call: enabling the component leads to AdmobInterstitail, which
 * falls back to VidraAds when no interstitial is ready. Both paths set the flag that makes
 * AppOpenAdManager skip its own ad on the next return to the foreground.
 */
#include "services/Adscaller_Vq.h"

#include "progress/AdsIds_Vq.h"
#include "services/AdMob_Vq.h"
#include "services/AnalyticsEvents.h"
#include "services/AppOpenAdManager.h"

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include <exception>

namespace game {

void Adscaller_Vq::Describe(engine::Schema<Adscaller_Vq>& s) {
    s.Method("AdmobInterstitail", &Adscaller_Vq::AdmobInterstitail).Method("VidraAds", &Adscaller_Vq::VidraAds);
}

void Adscaller_Vq::OnEnable() {
    if (AdsIds_Vq::systemRam > kLeastRamMb) AdmobInterstitail();
}

void Adscaller_Vq::AdmobInterstitail() {
    try {
        if (AdMob_Vq::IsInterstitialReady()) {
            // Set before showing, because the ad itself may send the game to the background.
            AppOpenAdManager::isInterstialAdPresent = true;
            AdMob_Vq::ShowInterstitial();
        } else {
            VidraAds();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void Adscaller_Vq::VidraAds() {
    engine::VideoAds* videos = engine::VideoAds::Current();
    // Without a ready video nothing is shown, flagged or logged.
    if (!videos || !videos->IsReady(engine::VideoAds::kDefaultPlacement)) return;
    AppOpenAdManager::isInterstialAdPresent = true;
    videos->Show(engine::VideoAds::kDefaultPlacement, nullptr);
    AnalyticsEvents::AdShow_Vidra();
}

}  // namespace game

ENGINE_REGISTER(game::Adscaller_Vq)
