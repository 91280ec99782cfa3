/*
 * Builds an object carrying the ad components over an engine with input, physics, net and audio
 * off, then runs frames until the first ads report loaded. A test calls MakeLayer first, then
 * drives time with Until and reads results through the overlay and the stored coin count.
 */
#pragma once
// The ad layer made by hand on the engine's house-ad services, loads instant: what the tests of
// the ad classes stand on.
#include "progress/AdsIds_Vq.h"
#include "progress/Data.h"
#include "services/AdMob_Vq.h"
#include "services/AppOpenAdManager.h"
#include "services/RewardedAdsController.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/Ads.h"
#include "platform/core/Core.h"
#include "platform/ui/Toast.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace game::test {

inline const std::filesystem::path kHouseAds =
    std::filesystem::path(__FILE__).parent_path() / "../../content/assets/textures/ads";

class AdLayerFixture : public engine::test::SceneFixture {
protected:
    // The base class and the members exist before this body runs, so the store can be written
    // here. The statics outlive a test, so they are reset for each one.
    AdLayerFixture()
        : SceneFixture({.input = false, .clicks = false, .net = false, .nav = false, .physics = false, .audio = false,
                        .houseAds = kHouseAds}) {
        store.Get().SetFloat("latency", 0);
        Data::AdType = 0;
        AppOpenAdManager::isInterstialAdPresent = false;
    }
    ~AdLayerFixture() override { AdsIds_Vq::systemRam = 1024; }

    // The layer's object as the content has it, started, with its first ads loaded.
    void MakeLayer(bool videos = true) {
        // Without videos, both this setup and the wait for "rewardedVideo" below are skipped.
        if (videos) engine.Videos()->Initialize("game", false);
        engine::GameObject& layer = world.CreateObject("AdLayer");
        layer.AddComponent<engine::Canvas>();
        layer.AddComponent<AdMob_Vq>();
        layer.AddComponent<RewardedAdsController>();
        layer.AddComponent<Data>();
        engine::GameObject& toast = world.CreateObject("AdToast", &layer.GetTransform());
        toast.AddComponent<engine::RectTransform>();
        toast.AddComponent<engine::Toast>();
        Frame();
        // The pointer is tested before IsLoaded because it may still be null. A failed ASSERT
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(Until([&] { return AdMob_Vq::rewardedAd && AdMob_Vq::rewardedAd->IsLoaded(); }));
        ASSERT_TRUE(Until([&] { return AdMob_Vq::interstitial && AdMob_Vq::interstitial->IsLoaded(); }));
        if (videos) {
            ASSERT_TRUE(Until([&] { return engine.Videos()->IsReady("rewardedVideo"); }));
        }
    }
    // Runs frames until DONE holds, thirty at most.
    template <typename F>
    bool Until(F done) {
        // DONE is asked before each frame, so a condition that already holds costs none. It is
        // asked again on return, so it must have no side effects.
        for (int i = 0; i < 30 && !done(); ++i) Frame();
        return done();
    }
    engine::AdOverlay* Overlay() { return engine.Ads()->Overlay(); }
    int Coins() { return store.Get().GetInt("COINSEARNED", 0); }

    engine::test::QuietStderr quiet;
    engine::test::TempStore store;
};

}  // namespace game::test
