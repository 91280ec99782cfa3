// The coin store on the real menu scene: offers of one and of several videos, counters of their
// own that outlive the run, the texts, and videos that cannot count.
#include "frontend/StoreScript.h"

#include "frontend/MenuSceneFixture.h"
#include "progress/Data.h"
#include "ui/PanelToggle.h"

#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {
namespace {

// Drives the shop through its panel and stands in for the ad layer, so that no real video is
// needed.
class StoreScriptTest : public test::MenuSceneFixture {
protected:
    // AdType is static and keeps the type of the last request, so it is reset for the tests that
    // follow.
    ~StoreScriptTest() override { Data::AdType = 0; }
    // Opens the menu and the store the way its button does.
    StoreScript& OpenStore() {
        Open();
        engine::GameObject* entry = world.Find("StoreEntry");
        EXPECT_NE(entry, nullptr);
        entry->GetComponent<PanelToggle>()->Show();
        Frame();
        // The instance is there only once the panel has been shown and a frame has run.
        EXPECT_NE(StoreScript::instance, nullptr);
        return *StoreScript::instance;
    }
    // The order matters: the request records which offer the video is for, and WatchStatus counts
    // it towards that offer.
    void Watch(StoreScript& shop, int offer) {
        shop.ShowRewardedAd(offer);
        shop.WatchStatus();  // what the ad layer calls once the video has been watched
    }
    static std::vector<std::string> Counts(const StoreScript& shop) {
        std::vector<std::string> texts;
        // A missing label becomes a question mark, which fails the comparison instead of crashing
        // the test.
        for (const auto& label : shop.watchvideoCount) texts.push_back(label ? label->text : "?");
        return texts;
    }
    int Coins() const { return store.GetInt("COINSEARNED"); }
};

TEST_F(StoreScriptTest, TheMenuOffersAreOneThreeAndFiveVideos) {
    StoreScript& shop = OpenStore();
    EXPECT_EQ(shop.numberOfvideo, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Counts(shop), (std::vector<std::string>{"0 / 1", "0 / 3", "0 / 5"}));
    ASSERT_EQ(shop.rewardText.size(), 3u);
    EXPECT_EQ(shop.rewardText[1]->text, std::to_string(shop.reward[1]));
}

TEST_F(StoreScriptTest, AVideoRequestIsTheStoresType) {
    StoreScript& shop = OpenStore();
    shop.ShowRewardedAd(2);
    EXPECT_EQ(shop.CurrentVideoNo, 2);
    EXPECT_EQ(Data::AdType, 6);
}

TEST_F(StoreScriptTest, AnOfferOfOneVideoPaysAtEveryVideo) {
    store.SetInt("COINSEARNED", 100);
    StoreScript& shop = OpenStore();
    const int pack = shop.reward[0];
    engine::LogCapture log;
    // The offer can be repeated: two videos pay two packs, and the counter is back at 0 after
    // each.
    for (int video = 1; video <= 2; ++video) {
        Watch(shop, 0);
        EXPECT_EQ(Coins(), 100 + video * pack);
        EXPECT_EQ(shop.watchvideoCount[0]->text, "0 / 1");
        // The default of -1 shows that the counter was written as 0 and not merely left out.
        EXPECT_EQ(store.GetInt("GetWatchVideo1", -1), 0);
    }
    EXPECT_EQ(log.Count("Watch Status Called"), 2);
    EXPECT_EQ(shop.money->text, std::to_string(Coins()));
    EXPECT_EQ(shop.cashtext->text, std::to_string(Coins()));
}

TEST_F(StoreScriptTest, AnOfferOfThreeVideosPaysOnTheThird) {
    StoreScript& shop = OpenStore();
    const int pack = shop.reward[1];
    // The third video pays and sets the counter back, so the label goes from 2 / 3 to 0 / 3 and
    // never shows 3 / 3. The fourth video begins a new round without paying.
    const char* shown[] = {"1 / 3", "2 / 3", "0 / 3", "1 / 3"};
    const int paid[] = {0, 0, pack, pack};
    for (int video = 0; video < 4; ++video) {
        Watch(shop, 1);
        EXPECT_EQ(shop.watchvideoCount[1]->text, shown[video]) << "video " << video + 1;
        EXPECT_EQ(Coins(), paid[video]) << "video " << video + 1;
    }
}

TEST_F(StoreScriptTest, CountersAreTheirOffersOwnAndOutliveTheRun) {
    StoreScript& shop = OpenStore();
    Watch(shop, 1);
    Watch(shop, 2);
    Watch(shop, 2);
    EXPECT_EQ(Counts(shop), (std::vector<std::string>{"0 / 1", "1 / 3", "2 / 5"}));
    // Keys count from 1 while offers count from 0, so offer 1 uses GetWatchVideo2. An offer nobody
    // watched has no key at all.
    EXPECT_FALSE(store.Has("GetWatchVideo1"));
    EXPECT_EQ(store.GetInt("GetWatchVideo2"), 1);
    EXPECT_EQ(store.GetInt("GetWatchVideo3"), 2);
    EXPECT_EQ(Coins(), 0);

    // The next start of the game: the same counts.
    ASSERT_TRUE(world.LoadScene("MenuScene"));
    Frame(2);
    // OpenStore loads the scene anew and returns a new shop; the earlier reference must not be
    // used after this.
    StoreScript& again = OpenStore();
    EXPECT_EQ(Counts(again), (std::vector<std::string>{"0 / 1", "1 / 3", "2 / 5"}));
    // One video was already counted in the earlier run, so two more make three and the pack is
    // paid exactly once.
    Watch(again, 1);
    Watch(again, 1);
    EXPECT_EQ(Coins(), again.reward[1]);
    EXPECT_EQ(again.watchvideoCount[2]->text, "2 / 5");
}

// A counter kept from when the offer needed more videos than it does now pays at the next one.
TEST_F(StoreScriptTest, ACounterPastTheNeedPaysAtTheNextVideo) {
    store.SetInt("GetWatchVideo2", 7);
    StoreScript& shop = OpenStore();
    // The label shows the stored value as it is, without cutting it to the need. The next video
    // makes 8, which is at least 3, so the offer pays once and the counter returns to 0 rather
    // than to a remainder.
    EXPECT_EQ(shop.watchvideoCount[1]->text, "7 / 3");
    Watch(shop, 1);
    EXPECT_EQ(Coins(), shop.reward[1]);
    EXPECT_EQ(shop.watchvideoCount[1]->text, "0 / 3");
}

TEST_F(StoreScriptTest, AVideoForAnOfferTheStoreHasNotCountsNothing) {
    StoreScript& shop = OpenStore();
    // The valid offers are 0 to 2, so these two lie just past the end and just before the start.
    // Each gets its own log capture, so a message from one cannot satisfy the other.
    for (int offer : {3, -1}) {
        engine::LogCapture log;
        Watch(shop, offer);
        EXPECT_TRUE(log.Contains("no offer " + std::to_string(offer))) << offer;
        EXPECT_FALSE(log.Contains("Watch Status Called"));
    }
    // With keys one above the offer, 3 and -1 would have used GetWatchVideo4 and GetWatchVideo0;
    // neither may appear in the store.
    EXPECT_FALSE(store.Has("GetWatchVideo4"));
    EXPECT_FALSE(store.Has("GetWatchVideo0"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(StoreScriptTest, TheBalanceShownFollowsTheStore) {
    StoreScript& shop = OpenStore();
    // The balance is changed behind the shop's back, and one frame must be enough for the label to
    // catch up.
    store.SetInt("COINSEARNED", 1234);
    Frame();
    EXPECT_EQ(shop.money->text, "1234");
}

}  // namespace
}  // namespace game
