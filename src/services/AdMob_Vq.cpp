/*
 * Requests a banner, a rectangular banner, an interstitial and a rewarded ad ahead of use, and
 * shows or hides them on demand. Awake settles the surviving instance and initialises the network;
 * Start then works out the banner's size and place and makes the four requests, each of which does
 * nothing without a network. Closing an interstitial or a rewarded ad requests the next one. An
 * earned reward travels by a flag: the ad's callback raises isAdShowed, and Update passes it on to
 * Data.
 */
#include "services/AdMob_Vq.h"

#include "progress/Data.h"
#include "services/AnalyticsEvents.h"

#include "platform/ads/Ads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace game {
namespace {

engine::AdNetwork* Network() { return engine::AdNetwork::Current(); }

// Serves both banners. The handlers capture nothing and only log, so a failed load is not retried
// from here.
void BannerHandlers(engine::Ad& banner) {
    banner.OnAdLoaded = [] {
        engine::Log::Info("HandleAdLoaded event received.");
        engine::Log::Info("HandleAdOpened event received");
    };
    banner.OnAdFailedToLoad = [](const std::string& message) {
        engine::Log::Info("HandleFailedToReceiveAd event received with message: ", message);
    };
    banner.OnAdClosed = [] { engine::Log::Info("HandleAdClosed event received"); };
}

}  // namespace

void AdMob_Vq::Describe(engine::Schema<AdMob_Vq>& s) {
    s.Method("ShowBanner", &AdMob_Vq::ShowBanner)
        .Method("HideBanner", &AdMob_Vq::HideBanner)
        .Method("ShowRectBanner", &AdMob_Vq::ShowRectBanner)
        .Method("HideRectBanner", &AdMob_Vq::HideRectBanner)
        .Method("ShowInterstitial", &AdMob_Vq::ShowInterstitial)
        .Method("ShowRewardedAdmob", &AdMob_Vq::ShowRewardedAdmob)
        .Singleton(&AdMob_Vq::instance);
}

void AdMob_Vq::Awake() {
    if (instance && instance != this) {
        // The ad layer of an earlier scene goes on; this copy serves a run started further on.
        GetWorld().Destroy(GetGameObject());
        return;
    }
    instance = this;
    // The callback is empty: nothing here waits for the initialisation, and Start makes its
    // requests regardless.
    if (engine::AdNetwork* network = Network()) network->Initialize([] {});
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void AdMob_Vq::Start() {
    // A copy turned away in Awake must not replace the ads of the layer in charge.
    if (instance != this) return;
    // Must come first: RequestBanner uses the position, size and adaptive width set here.
    Translate();
    RequestBanner();
    RequestInterstitial();
    RequestRectBanner();
    CreateAndLoadRewardedAd();
}

void AdMob_Vq::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The ads belong to this engine's network; a later engine starts afresh.
    bannerView.reset();
    RectbannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
    // A reward earned but not yet handed out is dropped, so a later instance does not grant it.
    isAdShowed = false;
}

// The component's own enums are cast by number, so their values must match the engine's. The
// network's settings can override position and size separately, and the width is worked out last
// because an override can make the size Adaptive.
void AdMob_Vq::Translate() {
    adPosition = static_cast<engine::AdPosition>(static_cast<int>(bannerPosition));
    adSize = static_cast<engine::AdSizeName>(static_cast<int>(bannerSize));
    if (engine::AdNetwork* network = Network()) {
        const engine::AdSettings settings = network->Settings();
        if (settings.bannerPosition) adPosition = *settings.bannerPosition;
        if (settings.bannerSize) adSize = *settings.bannerSize;
    }
    if (adSize == engine::AdSizeName::Adaptive) {
        const engine::Screen& screen = engine::Screen::Current();
        // An empty safe area falls back to the full screen width, and an unknown dpi counts as
        // scale 1. For example, 1080 pixels at 480 dpi give scale 3 and an adaptive width of 360;
        // fractions are cut off.
        const float width = screen.safeArea.width > 0 ? screen.safeArea.width : static_cast<float>(screen.width);
        const float scale = screen.dpi > 0 ? screen.dpi / 160.0f : 1.0f;
        adaptiveWidth = static_cast<int>(width / scale);
        engine::Log::Info("requesting width: ", adaptiveWidth);
    }
}

engine::AdSize AdMob_Vq::BannerAdSize() {
    return adSize == engine::AdSizeName::Adaptive ? engine::AdSize::AnchoredAdaptive(adaptiveWidth)
                                                  : engine::AdSize::Of(adSize);
}

void AdMob_Vq::RequestBanner() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    if (bannerView) bannerView->Destroy();
    bannerView = network->Create(engine::AdFormat::Banner, bannerID, BannerAdSize(), adPosition);
    // Set before Load, so that no load event can come without its handler.
    BannerHandlers(*bannerView);
    bannerView->Load();
}

void AdMob_Vq::RequestRectBanner() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    if (RectbannerView) RectbannerView->Destroy();
    RectbannerView = network->Create(engine::AdFormat::Banner, RectbannerID,
                                     engine::AdSize::Of(engine::AdSizeName::MediumRectangle), engine::AdPosition::BottomLeft);
    BannerHandlers(*RectbannerView);
    RectbannerView->Load();
    // It shows only while a panel that wants it is open.
    RectbannerView->Hide();
}

void AdMob_Vq::RequestInterstitial() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    if (interstitial) interstitial->Destroy();
    interstitial = network->Create(engine::AdFormat::Interstitial, interstitialID);
    interstitial->OnAdLoaded = [] { engine::Log::Info("HandleInterstitialLoaded event received."); };
    interstitial->OnAdFailedToLoad = [](const std::string& message) {
        engine::Log::Info("HandleInterstitialFailedToLoad event received with message: ", message);
    };
    // Reported on opening rather than on loading, so an interstitial that is loaded but never
    // shown is not counted.
    interstitial->OnAdOpening = [] {
        engine::Log::Info("HandleInterstitialOpened event received");
        Data::SendImpressionName("Interstitial");
        AnalyticsEvents::AdShow_Inter();
    };
    interstitial->OnAdClosed = [] {
        RequestInterstitial();
        engine::Log::Info("HandleInterstitialClosed event received");
    };
    interstitial->Load();
}

void AdMob_Vq::CreateAndLoadRewardedAd() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    // The ad before it is left to finish: its reward may still be on its way.
    rewardedAd = network->Create(engine::AdFormat::Rewarded, rewardedAdID);
    rewardedAd->OnAdOpening = [] {
        Data::SendImpressionName("Rewarded");
        AnalyticsEvents::AdShow_AdmobRewarded();
    };
    // Raised by the earned reward, not by opening or closing, so an ad closed without one grants
    // nothing.
    rewardedAd->OnUserEarnedReward = [] { isAdShowed = true; };
    rewardedAd->OnAdClosed = [] { CreateAndLoadRewardedAd(); };
    rewardedAd->Load();
}

bool AdMob_Vq::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

void AdMob_Vq::ShowInterstitial() {
    if (interstitial) interstitial->Show();
    RequestInterstitial();
}

// There is no banner if the network was missing at Start; this then asks for one again.
void AdMob_Vq::ShowBanner() {
    if (bannerView) bannerView->Show();
    else RequestBanner();
}

// Hiding keeps bannerView, so the next ShowBanner uses the same ad instead of requesting another.
void AdMob_Vq::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMob_Vq::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

void AdMob_Vq::ShowRectBanner() {
    if (RectbannerView) RectbannerView->Show();
    else RequestRectBanner();
}

void AdMob_Vq::HideRectBanner() {
    if (RectbannerView) RectbannerView->Hide();
}

// Data::AdType is read only when the reward is granted, so it must hold the wanted reward until
// then. When no ad is loaded, nothing is shown and the caller is not told; a new one is requested.
void AdMob_Vq::ShowRewardedAdmob() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    CreateAndLoadRewardedAd();
    engine::Log::Info("Rewarded ad is not ready yet");
}

void AdMob_Vq::Update() {
    // Reads and clears the flag in one step, so a reward raised between the two cannot be lost,
    // and one raise gives one grant.
    if (!isAdShowed.exchange(false)) return;
    Data::RewardedAdWatched();
}

}  // namespace game

ENGINE_REGISTER(game::AdMob_Vq)
