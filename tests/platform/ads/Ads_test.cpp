// The house-ad services behave as a real network's SDK: loads finish on their own thread after the
// latency, an ad shows once, the overlay's times run on the world's unscaled clock, the settings
// a player stores steer them, and a house-ad file that is not an image is skipped.
#include "platform/ads/Ads.h"

#include "platform/ads/AdOverlay.h"
#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace engine {
namespace {

// Three levels up from tests/platform/ads is the folder that holds both tests and content. A
// relative __FILE__ makes this path relative too, so it then depends on the working directory.
const std::filesystem::path kHouseAds =
    std::filesystem::path(__FILE__).parent_path() / "../../../content/assets/textures/ads";

class AdsTest : public test::SceneFixture {
protected:
    // The folder is a parameter so that a derived fixture can put its own files in place of the
    // real ones.
    explicit AdsTest(const std::filesystem::path& houseAds = kHouseAds)
        : SceneFixture({.input = false, .clicks = false, .net = false, .nav = false, .physics = false, .audio = false,
                        .houseAds = houseAds}) {
        // Runs before each test body, so loads there finish without a wait; a test that needs a
        // delay overwrites the value before it loads.
        store.Get().SetFloat("latency", 0);
    }
    AdNetwork& Network() { return *engine.Ads(); }
    // Runs frames until DONE holds, thirty at most.
    template <typename F>
    bool Until(F done) {
        // DONE is checked before each frame and once more after the last, so a condition met in
        // the thirtieth frame still counts, and one that holds at once costs no frame.
        for (int i = 0; i < 30 && !done(); ++i) Frame();
        return done();
    }

    // A load's outcome as its callbacks told it, and the thread they came on.
    struct Outcome {
        // Atomic because the load callbacks write these on the worker thread while the test thread
        // polls them.
        std::atomic<int> loaded{0};
        std::atomic<int> failed{0};
        std::atomic<bool> onMain{false};
        std::string why;
    };
    // The callbacks hold OUTCOME by reference, so it must outlive the load; the tests declare it
    // before the ad.
    std::shared_ptr<Ad> Load(AdFormat format, Outcome& outcome, AdSize size = {}) {
        auto ad = Network().Create(format, "unit", size);
        const auto main = std::this_thread::get_id();
        // Callbacks are set before Load, as the worker may finish while this thread is still on
        // its next line.
        ad->OnAdLoaded = [&outcome, main] {
            if (std::this_thread::get_id() == main) outcome.onMain = true;
            ++outcome.loaded;
        };
        ad->OnAdFailedToLoad = [&outcome](const std::string& why) {
            // The text goes in before the count rises: a test thread that sees failed above zero
            // can then read the plain string without a race.
            outcome.why = why;
            ++outcome.failed;
        };
        ad->Load();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns the ad.
        EXPECT_TRUE(Until([&] { return outcome.loaded + outcome.failed > 0; }));
        return ad;
    }

    test::TempStore store;
};

TEST_F(AdsTest, LoadsFinishOnTheWorkerThreadAsTheSettingsSay) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        bool loads;
        const char* why;
    };
    const Case cases[] = {
        {"defaults", "ads", "1", true, ""},
        {"ads off", "ads", "off", false, "ads are off"},
        {"never filled", "fill", "never", false, "no fill"},
        {"always filled", "fill", "always", true, ""},
    };
    for (const Case& c : cases) {
        // Both keys are cleared for each case; otherwise the "off" stored by the second case would
        // still stand when the third one tests the fill.
        store.Get().Remove("ads");
        store.Get().Remove("fill");
        store.Get().SetString(c.key, c.value);
        Outcome outcome;
        auto ad = Load(AdFormat::Interstitial, outcome);
        EXPECT_EQ(outcome.loaded == 1, c.loads) << c.what;
        EXPECT_EQ(ad->IsLoaded(), c.loads) << c.what;
        // For the cases that load, the expected text is empty because the failure callback did not
        // run.
        EXPECT_EQ(outcome.why, c.why) << c.what;
        EXPECT_FALSE(outcome.onMain) << c.what;
    }
}

// Calls Create and Load directly, because the fixture's Load would run frames until an outcome
// came and blur the timing.
TEST_F(AdsTest, ALoadTakesItsLatencyOfUnscaledTime) {
    store.Get().SetFloat("latency", 0.5f);
    world.Time().SetScale(0);  // a paused game still loads its ads
    auto ad = Network().Create(AdFormat::Rewarded, "unit");
    std::atomic<int> loaded{0};
    ad->OnAdLoaded = [&] { ++loaded; };
    ad->Load();
    // 0.49 s is just short of the 0.5 s latency; the further 0.05 s brings the total to 0.54 s and
    // past it.
    Step(0.49);
    EXPECT_EQ(loaded, 0);
    Step(0.05);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsTest, AnInterstitialShowsOnceAndClosesAfterItsTwoSeconds) {
    Outcome outcome;
    auto ad = Load(AdFormat::Interstitial, outcome);
    int opened = 0, closed = 0;
    ad->OnAdOpening = [&] { ++opened; };
    ad->OnAdClosed = [&] { ++closed; };
    ad->Show();
    // Showing uses the load up at once, before the ad is closed.
    EXPECT_FALSE(ad->IsLoaded());
    AdOverlay* overlay = Network().Overlay();
    ASSERT_NE(overlay, nullptr);
    // Read with no frame in between: the opening callback has to run inside Show.
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(overlay->rewarded);
    // One frame is a still picture; the rewarded test expects more than one, a clip.
    EXPECT_EQ(overlay->frames.size(), 1u);
    // The game may be paused; the close button keeps real time.
    world.Time().SetScale(0);
    Step(1.5);
    EXPECT_FALSE(overlay->closeButton->ActiveSelf());
    // At 1.5 s the two seconds are not over, so this Close must do nothing; closed stays 0.
    overlay->Close();
    EXPECT_EQ(closed, 0);
    // 1.5 + 0.6 = 2.1 s, past the two seconds, so the button is up and the next Close is accepted.
    Step(0.6);
    EXPECT_TRUE(overlay->closeButton->ActiveSelf());
    overlay->Close();
    EXPECT_EQ(closed, 1);
    // The closed callback has run by now, but the overlay is checked only after one more frame;
    // the pointer taken above is not used after it.
    Frame();
    EXPECT_EQ(Network().Overlay(), nullptr);

    // Shown once: a second show fails on the main thread.
    std::string failed;
    ad->OnAdFailedToShow = [&](const std::string& why) { failed = why; };
    ad->Show();
    EXPECT_EQ(failed, "the ad is not loaded");
}

TEST_F(AdsTest, ARewardedVideoRewardsOnTheWorkerOnlyWhenWatchedToItsEnd) {
    // The first pass watches the clip to its end and the second skips it; both must close the ad
    // once, and only the first earns the reward.
    for (const bool skip : {false, true}) {
        Outcome outcome;
        auto ad = Load(AdFormat::Rewarded, outcome);
        std::atomic<int> rewards{0};
        std::atomic<bool> rewardOnMain{false};
        const auto main = std::this_thread::get_id();
        ad->OnUserEarnedReward = [&] {
            if (std::this_thread::get_id() == main) rewardOnMain = true;
            ++rewards;
        };
        int closed = 0;
        ad->OnAdClosed = [&] { ++closed; };
        ad->Show();
        AdOverlay* overlay = Network().Overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->rewarded);
        EXPECT_GT(overlay->frames.size(), 1u) << "a clip";
        // 4.9 s leaves the five-second clip running; the 0.2 s below takes it to 5.1 s, past the
        // end.
        Step(4.9);
        EXPECT_EQ(closed, 0);
        if (skip) overlay->Skip();
        Step(0.2);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(rewards, skip ? 0 : 1) << (skip ? "skipped" : "watched");
        EXPECT_FALSE(rewardOnMain);
        // Lets the finished overlay go before the next pass shows its own.
        Frame();
    }
}

TEST_F(AdsTest, FailToShowFailsALoadedAdWithoutAnOverlay) {
    store.Get().SetInt("failToShow", 1);
    Outcome outcome;
    auto ad = Load(AdFormat::Rewarded, outcome);
    std::string failed;
    ad->OnAdFailedToShow = [&](const std::string& why) { failed = why; };
    ad->Show();
    // The reason tells this case from a show without a load, which reports "the ad is not loaded".
    EXPECT_EQ(failed, "failToShow is set");
    EXPECT_EQ(Network().Overlay(), nullptr);
}

TEST_F(AdsTest, ABannerShowsAtItsPositionAndSizeOnceLoaded) {
    Outcome outcome;
    auto banner = Load(AdFormat::Banner, outcome, AdSize::Of(AdSizeName::MediumRectangle));
    ASSERT_EQ(outcome.loaded, 1);
    // The size asked for decides the picture: MediumRectangle gets the 300x250 file.
    EXPECT_EQ(banner->Creative().front(), "ads/banner_300x250_washtown.png");
    Frame();  // the main thread puts it up
    EXPECT_TRUE(banner->IsShowing());
    // Hide and Show take effect without a frame, and a banner can be shown again after hiding,
    // unlike an interstitial, which is used up by one show.
    banner->Hide();
    EXPECT_FALSE(banner->IsShowing());
    banner->Show();
    EXPECT_TRUE(banner->IsShowing());
    banner->Destroy();
    Frame();
    EXPECT_FALSE(banner->IsShowing());
}

TEST_F(AdsTest, VideoPlacementsReportFinishedSkippedAndFailed) {
    VideoAds& videos = *engine.Videos();
    videos.Initialize("game", false);
    ASSERT_TRUE(Until([&] { return videos.IsReady("rewardedVideo") && videos.IsReady("video"); }));
    std::vector<VideoAds::ShowResult> results;
    const auto note = [&](VideoAds::ShowResult r) { results.push_back(r); };
    videos.Show("rewardedVideo", note);
    // Runs past the five-second clip, which gives the first Finished; the placement must then
    // become ready again without a new Initialize.
    Step(5.1);
    ASSERT_TRUE(Until([&] { return videos.IsReady("rewardedVideo"); })) << "loads again after a show";
    videos.Show("rewardedVideo", note);
    Frame();
    Network().Overlay()->Skip();
    videos.Show("video", note);
    // 2.1 s is past the two seconds after which Close is accepted, and closing this placement
    // counts as Finished, not Skipped.
    Step(2.1);
    Network().Overlay()->Close();
    // An unknown placement still answers its callback, with Failed, before Show returns.
    videos.Show("nothing", note);
    using R = VideoAds::ShowResult;
    EXPECT_EQ(results, (std::vector<R>{R::Finished, R::Skipped, R::Finished, R::Failed}));
}

TEST_F(AdsTest, SettingsOutOfRangeFallBackWithOneWarning) {
    store.Get().SetFloat("latency", -1);
    store.Get().SetString("bannerSize", "Huge");
    store.Get().SetString("videoSeconds", "3");
    LogCapture log;
    const AdSettings first = AdSettings::Read(&store.Get());
    // The second read meets the same bad values, so the counts of 1 below prove that a warning is
    // not repeated.
    const AdSettings second = AdSettings::Read(&store.Get());
    EXPECT_FLOAT_EQ(first.latency, 0.25f);
    // A size name that is not known leaves the setting empty instead of choosing a substitute.
    EXPECT_FALSE(second.bannerSize);
    EXPECT_FLOAT_EQ(first.videoSeconds, 3) << "a number stored as text still reads";
    EXPECT_EQ(log.Count("[ads] setting latency -1 is out of range; using 0.25"), 1);
    EXPECT_EQ(log.Count("[ads] setting bannerSize Huge is out of range"), 1);
}

class BrokenHouseAdsTest : public AdsTest {
protected:
    BrokenHouseAdsTest() : AdsTest(folder.Path()) {}
    // Static because the base constructor is given folder.Path() before the non-static members of
    // this class exist. The tests of this suite therefore share one folder, and files stay in it
    // between them.
    static inline test::TempFolder folder;
};

TEST_F(BrokenHouseAdsTest, AFileThatIsNotAnImageIsSkippedAndTheLoadFails) {
    test::QuietStderr quiet;
    // The only file in the folder, so skipping it leaves nothing to show and the load fails.
    folder.Write("interstitial_broken.png", "not a png at all");
    LogCapture log;
    Outcome outcome;
    auto ad = Load(AdFormat::Interstitial, outcome);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_NE(outcome.why.find("no house ad"), std::string::npos);
    EXPECT_TRUE(log.Contains("interstitial_broken.png is not an image; skipped"));

    // The broken file stays beside the good one: it must be passed over without spoiling the load.
    // Overwriting is allowed because the shared folder may still hold the copy when the test is
    // repeated in one process.
    std::filesystem::copy_file(kHouseAds / "interstitial_cars.png", folder / "interstitial_good.png",
                               std::filesystem::copy_options::overwrite_existing);
    Outcome second;
    auto good = Load(AdFormat::Interstitial, second);
    EXPECT_EQ(second.loaded, 1);
    // The creative is named under "ads/" even though the file lies in the temporary folder.
    EXPECT_EQ(good->Creative().front(), "ads/interstitial_good.png");
}

}  // namespace
}  // namespace engine
