// A rewarded request goes to the network's video when one is loaded, else to the video service's,
// else to the toast; only a video watched to its end grants, and the game's own full-screen ad
// keeps the next return to the foreground from showing an app-open ad.
#include "services/RewardedAdsController.h"

#include "services/AdLayerFixture.h"

namespace game::test {
namespace {

using RewardedAdsControllerTest = AdLayerFixture;

TEST_F(RewardedAdsControllerTest, TheFallbackChainPicksTheNetworkThenTheServiceThenTheToast) {
    struct Case {
        bool networkLoaded;
        bool serviceReady;
        const char* expected;  // "network", "service" or "toast"
    };
    const Case cases[] = {
        {true, true, "network"}, {true, false, "network"}, {false, true, "service"}, {false, false, "toast"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        engine::Engine fresh({.input = false, .clicks = false, .net = false, .nav = false, .physics = false, .audio = false,
                              .houseAds = kHouseAds});
        // Each case on its own services: the network's ad and the service's placements start empty.
        engine::AdNetwork::SetCurrent(fresh.Ads());
        engine::VideoAds::SetCurrent(fresh.Videos());
        engine::World& w = fresh.GetWorld();
        if (c.serviceReady) fresh.Videos()->Initialize("game", false);
        engine::GameObject& layer = w.CreateObject("AdLayer");
        layer.AddComponent<engine::Canvas>();
        layer.AddComponent<AdMob_Vq>();
        auto& controller = layer.AddComponent<RewardedAdsController>();
        layer.AddComponent<Data>();
        engine::GameObject& toastObject = w.CreateObject("AdToast", &layer.GetTransform());
        toastObject.AddComponent<engine::RectTransform>();
        auto& toast = toastObject.AddComponent<engine::Toast>();
        w.RunFrame(dt);
        w.RunFrame(dt);  // the loads the start asked for
        ASSERT_TRUE(AdMob_Vq::rewardedAd && AdMob_Vq::rewardedAd->IsLoaded());
        EXPECT_EQ(fresh.Videos()->IsReady("rewardedVideo"), c.serviceReady);
        if (!c.networkLoaded) AdMob_Vq::rewardedAd = fresh.Ads()->Create(engine::AdFormat::Rewarded, "unloaded");

        engine::LogCapture log;
        controller.ShowRewardedAd();
        const std::string expected = c.expected;
        EXPECT_EQ(toast.showing, expected == "toast");
        if (expected == "toast") {
            EXPECT_EQ(toast.label->text, "Video ad not available at this time");
        }
        EXPECT_EQ(fresh.Ads()->Overlay() != nullptr, expected != "toast");
        EXPECT_EQ(log.Contains("[ads] housead shows"), expected != "toast");
        EXPECT_EQ(AppOpenAdManager::isInterstialAdPresent, expected != "toast");
        AppOpenAdManager::isInterstialAdPresent = false;
        w.Destroy(layer);
        w.RunFrame(dt);
    }
    engine::AdNetwork::SetCurrent(engine.Ads());
    engine::VideoAds::SetCurrent(engine.Videos());
}

TEST_F(RewardedAdsControllerTest, TheServicesVideoGrantsOnlyWhenWatchedToItsEnd) {
    MakeLayer();
    AdMob_Vq::rewardedAd.reset();  // the network has none: the service serves
    Data::AdType = 2;
    engine::LogCapture log;
    RewardedAdsController::Instance->ShowRewardedAd();
    Frame();
    Overlay()->Skip();
    Frame();
    EXPECT_TRUE(log.Contains("The ad was skipped before reaching the end."));
    EXPECT_EQ(Coins(), 0);

    ASSERT_TRUE(Until([&] { return engine.Videos()->IsReady("rewardedVideo"); }));
    RewardedAdsController::Instance->ShowRewardedAd();
    Step(5.1);
    EXPECT_TRUE(log.Contains("The ad was successfully shown."));
    EXPECT_EQ(log.Count("Reward Received"), 1);
    EXPECT_EQ(Coins(), 500);

    store.Get().SetInt("failToShow", 1);
    ASSERT_TRUE(Until([&] { return engine.Videos()->IsReady("rewardedVideo"); }));
    RewardedAdsController::Instance->ShowRewardedAd();
    EXPECT_TRUE(log.Contains("The ad failed to be shown."));
    EXPECT_EQ(Coins(), 500);
}

TEST_F(RewardedAdsControllerTest, ReturningAfterTheGamesOwnAdShowsNoAppOpenAdTheNextReturnDoes) {
    MakeLayer();
    auto& manager = world.CreateObject("AppOpen").AddComponent<AppOpenAdManager>();
    Frame();
    ASSERT_TRUE(Until([&] { return manager.ad != nullptr; }));
    // Five seconds after the start the loaded app-open ad shows.
    Step(5.1);
    ASSERT_NE(Overlay(), nullptr);
    Step(2.1);
    Overlay()->Close();
    Frame();
    ASSERT_TRUE(Until([&] { return manager.ad != nullptr && !AppOpenAdManager::isShowingAd; }));

    RewardedAdsController::Instance->ShowRewardedAd();
    Step(5.1);
    EXPECT_TRUE(AppOpenAdManager::isInterstialAdPresent);
    world.ApplicationPause(true);
    world.ApplicationPause(false);
    EXPECT_FALSE(AppOpenAdManager::isInterstialAdPresent);
    EXPECT_EQ(Overlay(), nullptr);

    world.ApplicationPause(true);
    world.ApplicationPause(false);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Until([] { return AppOpenAdManager::isShowingAd.load(); }));
    Step(2.1);
    Overlay()->Close();
    EXPECT_TRUE(Until([] { return !AppOpenAdManager::isShowingAd.load(); }));
}

}  // namespace
}  // namespace game::test
