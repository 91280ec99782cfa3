// The store's free coins: a claimed timed reward is logged and its coins paid, once an interval.
#include "frontend/IntegrationTimedRewards.h"

#include "frontend/MenuSceneFixture.h"
#include "ui/PanelToggle.h"

#include "platform/core/Log.h"
#include "platform/ui/TimedRewards.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// A fixed clock reading keeps the countdown text exact, and it still fits a 32-bit int, whose
// maximum is 2,147,483,647.
constexpr int kNow = 1'800'000'000;

class IntegrationTimedRewardsTest : public test::MenuSceneFixture {
protected:
    // The panel is shown before the timer is looked up. The frame after testNow is set lets the
    // timer work from the fixed clock before a test reads its label.
    engine::TimedRewards& OpenStore() {
        Open();
        world.Find("StoreEntry")->GetComponent<PanelToggle>()->Show();
        engine::TimedRewards* timer = world.FindObjectOfType<engine::TimedRewards>();
        EXPECT_NE(timer, nullptr);
        timer->testNow = kNow;
        Frame();
        return *timer;
    }
};

TEST_F(IntegrationTimedRewardsTest, AClaimIsLoggedAndPaid) {
    store.SetInt("COINSEARNED", 10);
    engine::TimedRewards& timer = OpenStore();
    // This is a copy, so the expected amount stays put whatever the claim does to the list.
    const engine::TimedReward first = timer.rewards.at(0);
    ASSERT_EQ(first.unit, IntegrationTimedRewards::kCoinUnit);
    EXPECT_EQ(timer.timerLabel->text, timer.readyText);
    engine::LogCapture log;
    ASSERT_TRUE(timer.claimButton->Click());
    EXPECT_TRUE(log.Contains("Timed reward claimed: Coins " + std::to_string(first.amount)));
    EXPECT_EQ(store.GetInt("COINSEARNED"), 10 + first.amount);
    // The test clock stands still, so the whole four-hour interval is left right after the claim.
    EXPECT_EQ(timer.timerLabel->text, "Next Refill In  04 : 00 : 00");
    // Not ready again: the button refuses, and a direct claim pays nothing either.
    EXPECT_FALSE(timer.claimButton->Click());
    timer.Claim();
    EXPECT_EQ(store.GetInt("COINSEARNED"), 10 + first.amount);
}

TEST_F(IntegrationTimedRewardsTest, TheStoreStopsListeningWhenItCloses) {
    engine::TimedRewards& timer = OpenStore();
    world.Find("StoreEntry")->GetComponent<PanelToggle>()->Hide();
    Frame();
    // The timer is called directly, past its button, so an unchanged balance shows that nobody
    // pays for the claim once the panel is hidden.
    timer.Claim();
    EXPECT_EQ(store.GetInt("COINSEARNED"), 0);
}

TEST_F(IntegrationTimedRewardsTest, ARewardInAnotherUnitPaysNothing) {
    engine::TimedRewards& timer = OpenStore();
    // The unit is changed before the claim. The claim is still logged under the new unit, and a
    // second message says that it pays nothing.
    timer.rewards.at(0).unit = "Gems";
    engine::LogCapture log;
    timer.Claim();
    EXPECT_TRUE(log.Contains("Timed reward claimed: Gems"));
    EXPECT_TRUE(log.Contains("pays nothing"));
    EXPECT_EQ(store.GetInt("COINSEARNED"), 0);
}

}  // namespace
}  // namespace game
