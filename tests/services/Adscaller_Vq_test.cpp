// A panel with an interstitial caller shows one each time it opens, unless the device has 1024 MB
// or less; the rectangle banner follows its panel, the reversed one the other way round.
#include "services/Adscaller_Vq.h"

#include "services/AdLayerFixture.h"
#include "services/RectBannerManager.h"

namespace game::test {
namespace {

using AdscallerTest = AdLayerFixture;

TEST_F(AdscallerTest, OpeningThePanelShowsAnInterstitialOnlyAbove1024MB) {
    MakeLayer();
    engine::GameObject& panel = world.CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<Adscaller_Vq>();
    for (const int ram : {1024, 512}) {
        AdsIds_Vq::systemRam = ram;
        panel.SetActive(true);
        EXPECT_EQ(Overlay(), nullptr) << ram;
        panel.SetActive(false);
    }
    AdsIds_Vq::systemRam = 2048;
    panel.SetActive(true);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->rewarded);
    EXPECT_TRUE(AppOpenAdManager::isInterstialAdPresent);
}

TEST_F(AdscallerTest, WithoutANetworkInterstitialTheServicesVideoShows) {
    MakeLayer();
    AdMob_Vq::interstitial->Destroy();
    store.Get().SetInt("ads", 0);  // the request the caller makes fails, the service's video is already in
    AdsIds_Vq::systemRam = 2048;
    engine::LogCapture log;
    world.CreateObject("Panel").AddComponent<Adscaller_Vq>();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->frames.front().rfind("ads/interstitial_", 0), 0u);
}

TEST_F(AdscallerTest, AReversedRectangleBannerHidesAtOnceAndAgainATenthLater) {
    MakeLayer();
    ASSERT_TRUE(Until([] { return AdMob_Vq::RectbannerView->IsLoaded(); }));
    Frame();
    engine::GameObject& panel = world.CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<RectBannerManager>().isReverse = true;
    panel.SetActive(true);
    EXPECT_FALSE(AdMob_Vq::RectbannerView->IsShowing());
    AdMob_Vq::ShowRectBanner();  // something else the opening did
    Step(0.12);
    EXPECT_FALSE(AdMob_Vq::RectbannerView->IsShowing());
    panel.SetActive(false);
    EXPECT_TRUE(AdMob_Vq::RectbannerView->IsShowing());

    engine::GameObject& plain = world.CreateObject("Plain");
    plain.SetActive(false);
    plain.AddComponent<RectBannerManager>();
    plain.SetActive(true);
    EXPECT_TRUE(AdMob_Vq::RectbannerView->IsShowing());
    plain.SetActive(false);
    EXPECT_FALSE(AdMob_Vq::RectbannerView->IsShowing());
}

}  // namespace
}  // namespace game::test
