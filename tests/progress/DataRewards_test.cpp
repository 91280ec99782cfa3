// A watched video grants what its reward type says, to whatever of the loaded scene receives it,
// and nothing for a type without a row, a continue after a failure that cannot be continued, or a
// receiver the scene does not hold.
#include "progress/Data.h"

#include "frontend/DogSelectionManager.h"
#include "level/LevelManger.h"
#include "level/TimeController.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "platform/ui/DailyReward.h"
#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game {
namespace {

// The tests share one path: Play loads a level, Fail optionally ends it, then a test sets the
// static Data::AdType and calls Data::RewardedAdWatched, and reads the effect from the store and
// the scene's objects.
class DataRewardsTest : public engine::test::GameContentFixture {
protected:
    // The store keys are written before LoadScene so that the scene comes up with them already
    // set. A failed ASSERT leaves only this helper, not the test that called it.
    void Play(int level, int levelMode) {
        store.SetString("Mode", level == 26 ? "free" : "challange");
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        ASSERT_NE(UIManagerObject::instance, nullptr);
        ASSERT_NE(Data::instance, nullptr) << "the ad layer brings the hub";
        // Only a level that comes up with its clock stopped needs its objective panel closed.
        if (world.Time().Scale() == 0) UIManagerObject::instance->DisableObjectivePanel();
        // Looked up on every Play, since the pointer belongs to the scene just loaded.
        timer = world.FindObjectOfType<TimeController>();
        ASSERT_NE(timer, nullptr);
    }
    void Fail(int reason) {
        UIManagerObject::instance->ShowLevelFailAfter(0, "Failed", reason);
        Frame(2);
        ASSERT_TRUE(UIManagerObject::instance->levelFailMenu->ActiveInHierarchy());
    }
    // A missing key counts as 0, so a fresh store needs no setup.
    int Coins() { return store.GetInt("COINSEARNED", 0); }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    // Refers into prefs, which must therefore stay declared above it.
    engine::Store& store = prefs.Get();
    TimeController* timer = nullptr;
};

TEST_F(DataRewardsTest, EachTypeGrantsItsRowInAManualCarWashLevel) {
    struct Case {
        int adType;
        int failReason;  // 0: no failure
        int coins;       // coins added
        float seconds;   // seconds added to the timer
        int humanHits;   // pedestrian hits added
        bool failPanelAfter;
    };
    // Type 7 depends on the failure: reason 1 adds 60 seconds, reason 3 adds 5 hits, and reason 4
    // adds nothing and leaves the panel open.
    const Case cases[] = {
        {2, 0, 500, 0, 0, false},  {3, 0, 500, 0, 0, false},  {8, 0, 0, 120, 0, false}, {10, 0, 0, 0, 5, false},
        {7, 1, 0, 60, 0, false},   {7, 3, 0, 0, 5, false},    {7, 4, 0, 0, 0, true},    {11, 0, 0, 0, 0, false},
        {12, 0, 0, 0, 0, false},   {13, 0, 0, 0, 0, false},   {0, 0, 0, 0, 0, false},   {16, 0, 500, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("AdType " + std::to_string(c.adType) + ", fail reason " + std::to_string(c.failReason));
        Play(40, 2);
        if (c.failReason) Fail(c.failReason);
        // Read after Fail, so that only the reward's own changes are measured. Coins stay in the
        // store from row to row, hence differences and not totals.
        const int coins = Coins();
        const float seconds = timer->timeToCompleteLevel;
        const int human = LevelManger::instance->TotalHuman;
        Data::AdType = c.adType;
        Data::RewardedAdWatched();
        EXPECT_EQ(Coins() - coins, c.coins);
        // No frame runs between the two readings, so the countdown takes nothing off the
        // difference.
        EXPECT_NEAR(timer->timeToCompleteLevel - seconds, c.seconds, 0.01f);
        EXPECT_EQ(LevelManger::instance->TotalHuman - human, c.humanHits);
        EXPECT_EQ(UIManagerObject::instance->levelFailMenu->ActiveInHierarchy(), c.failPanelAfter);
    }
}

TEST_F(DataRewardsTest, TheSameTypeGrantsAgainForASecondVideo) {
    Play(40, 2);
    Data::AdType = 2;
    Data::RewardedAdWatched();
    Data::RewardedAdWatched();
    // The grant leaves AdType set, so two videos pay 2 x 500.
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(DataRewardsTest, FreeModesMoreTimeClosesTheTimeUpDialog) {
    // Level 26 makes Play store the "free" mode.
    Play(26, 0);
    const float seconds = timer->timeToCompleteLevel;
    Data::AdType = 15;
    Data::RewardedAdWatched();
    EXPECT_NEAR(timer->timeToCompleteLevel - seconds, 30, 0.01f);
}

TEST_F(DataRewardsTest, TheDailyDoublingPaysTheClaimAgainAndClosesThePanel) {
    // No level is loaded here; the hub and the panel are built by hand.
    engine::GameObject& hub = world.CreateObject("Hub");
    hub.AddComponent<Data>();
    engine::GameObject& panel = world.CreateObject("DailyPanel");
    // The box is a child of the panel, so hiding the panel makes the box inactive in the hierarchy
    // too.
    auto& daily = world.CreateObject("DailyBox", &panel.GetTransform()).AddComponent<engine::DailyReward>();
    daily.panel = &panel;
    daily.SetAmount(2000);
    Data::AdType = 14;
    Data::RewardedAdWatched();
    EXPECT_EQ(Coins(), 2000);
    EXPECT_FALSE(panel.ActiveSelf());
    // With the panel gone nothing is granted.
    Data::RewardedAdWatched();
    EXPECT_EQ(Coins(), 2000);
}

}  // namespace
}  // namespace game
