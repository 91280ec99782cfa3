// A reward the network announces on its own thread is granted on the main thread, in the frame
// after it, once per video; the banners follow their requests.
#include "services/AdMob_Vq.h"

#include "services/AdLayerFixture.h"

#include <thread>

namespace game::test {
namespace {

using AdMobTest = AdLayerFixture;

TEST_F(AdMobTest, TheRewardFromTheNetworksThreadIsGrantedOnTheMainThreadNextFrame) {
    MakeLayer(false);
    Data::AdType = 2;
    for (int video = 1; video <= 2; ++video) {
        ASSERT_TRUE(Until([] { return AdMob_Vq::rewardedAd->IsLoaded(); })) << "video " << video;
        AdMob_Vq::ShowRewardedAdmob();
        ASSERT_NE(Overlay(), nullptr);
        Step(4.9);
        // The frame the countdown ends in sends the reward to the network's thread...
        ASSERT_TRUE(Until([&] { return Overlay() == nullptr; }));
        EXPECT_EQ(Coins(), 500 * (video - 1));
        // ...which raises the flag at the start of the next frame, whose tick grants it.
        Frame();
        EXPECT_EQ(Coins(), 500 * video);
        EXPECT_FALSE(AdMob_Vq::isAdShowed);
        Frame(3);
        EXPECT_EQ(Coins(), 500 * video) << "granted once";
    }
}

TEST_F(AdMobTest, AFlagRaisedByAnotherThreadIsTakenOnce) {
    MakeLayer(false);
    Data::AdType = 3;
    std::thread network([] { AdMob_Vq::isAdShowed = true; });
    network.join();
    EXPECT_EQ(Coins(), 0);
    Frame();
    EXPECT_EQ(Coins(), 500);
    Frame();
    EXPECT_EQ(Coins(), 500);
}

TEST_F(AdMobTest, TheRectangleBannerShowsAtTheBottomLeftAndHides) {
    MakeLayer(false);
    ASSERT_TRUE(Until([] { return AdMob_Vq::RectbannerView->IsLoaded(); }));
    Frame();
    EXPECT_EQ(AdMob_Vq::RectbannerView->Position(), engine::AdPosition::BottomLeft);
    EXPECT_EQ(AdMob_Vq::RectbannerView->Size().height, 250);
    AdMob_Vq::HideRectBanner();
    EXPECT_FALSE(AdMob_Vq::RectbannerView->IsShowing());
    AdMob_Vq::ShowRectBanner();
    EXPECT_TRUE(AdMob_Vq::RectbannerView->IsShowing());
}

TEST_F(AdMobTest, AnAdaptiveBannerWithoutASafeAreaTakesTheScreenWidth) {
    engine::Screen& screen = engine::Screen::Current();
    const engine::Screen saved = screen;
    screen.safeArea.width = 0;
    screen.width = 1000;
    screen.dpi = 320;
    AdMob_Vq::bannerSize = BannerSize::Adaptive;
    AdMob_Vq::Translate();
    EXPECT_EQ(AdMob_Vq::adaptiveWidth, 500);
    screen = saved;
    AdMob_Vq::bannerSize = BannerSize::Banner;
}

}  // namespace
}  // namespace game::test
