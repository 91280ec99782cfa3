// The timed reward: the wait after a claim, the rewards in turn, the wait kept in the store across
// runs, a clock put back, and what the panel shows.
#include "platform/ui/TimedRewards.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Offsets of up to 1000 hours (3,600,000 s) are added to this; 1,803,600,000 is still below the
// 2,147,483,647 an int can hold.
constexpr int kNow = 1'800'000'000;  // seconds since 1970-01-01
constexpr int kHour = 3600;

// One row of the table: the last claim, the present time and the interval, all in seconds, and the
// wait expected from them. A remaining of 0 means the reward is due.
struct RemainingCase {
    const char* name;
    std::optional<std::int64_t> lastClaim;  // none: never claimed
    std::int64_t now;
    int interval;
    std::int64_t remaining;
};
class TimedRewardClockTest : public testing::TestWithParam<RemainingCase> {};

TEST_P(TimedRewardClockTest, Remaining) {
    const RemainingCase& c = GetParam();
    EXPECT_EQ(TimedRewardClock::Remaining(c.lastClaim, c.now, c.interval), c.remaining);
}

// The wait is lastClaim + interval - now, held between 0 and the interval. One second short leaves
// 1, and the exact second leaves 0. With the claim 900 hours ahead of the clock the plain sum
// would be 904 hours, and the upper bound makes it 4. The last row uses times too large for 32
// bits: one hour into four leaves three.
INSTANTIATE_TEST_SUITE_P(Times, TimedRewardClockTest, testing::Values(
    RemainingCase{"NeverClaimed", std::nullopt, kNow, 4 * kHour, 0},
    RemainingCase{"JustClaimed", kNow, kNow, 4 * kHour, 4 * kHour},
    RemainingCase{"OneSecondLater", kNow, kNow + 1, 4 * kHour, 4 * kHour - 1},
    RemainingCase{"OneSecondShort", kNow, kNow + 4 * kHour - 1, 4 * kHour, 1},
    RemainingCase{"ExactlyDue", kNow, kNow + 4 * kHour, 4 * kHour, 0},
    RemainingCase{"LongSince", kNow, kNow + 400 * kHour, 4 * kHour, 0},
    RemainingCase{"ClockPutBackWaitsNoLongerThanTheInterval", kNow + 900 * kHour, kNow, 4 * kHour, 4 * kHour},
    RemainingCase{"PastTheIntsOfTheStore", std::int64_t{5'000'000'000}, std::int64_t{5'000'000'000} + kHour, 4 * kHour, 3 * kHour}),
    [](const auto& info) { return std::string(info.param.name); });

// 4 * 3600 - 1 = 14399 s is 3 h 59 min 59 s. Each part is padded to two digits, and hours run on
// past 24 and past two digits instead of turning into days.
TEST(TimedRewardClockFormat, HoursMinutesSeconds) {
    EXPECT_EQ(TimedRewardClock::Format(4 * kHour - 1, " : "), "03 : 59 : 59");
    EXPECT_EQ(TimedRewardClock::Format(65, ":"), "00:01:05");
    EXPECT_EQ(TimedRewardClock::Format(0, ":"), "00:00:00");
    EXPECT_EQ(TimedRewardClock::Format(123 * kHour, ":"), "123:00:00");
}

class TimedRewardsTest : public test::SceneFixture {
protected:
    // The event is static and so outlives each test. The handler captures this fixture, so the
    // destructor has to unsubscribe it, or a later claim would call into a destroyed object.
    TimedRewardsTest() { token = TimedRewards::OnClaimPrize.Subscribe([this](int index) { claims.push_back(index); }); }
    ~TimedRewardsTest() override { TimedRewards::OnClaimPrize.Unsubscribe(token); }

    // The panel as a scene has it, made anew, as at each start of the game.
    TimedRewards& MakePanel() {
        GameObject& object = world.CreateObject("FreeCoins");
        object.SetActive(false);  // enabled once set up, as a loaded scene's
        TimedRewards& panel = object.AddComponent<TimedRewards>();
        panel.rewards = {{"Coins", 250}, {"Coins", 500}, {"Coins", 1000}};
        panel.intervalSeconds = 4 * kHour;
        // The panel takes this as the present time, so a wait only shortens when a test moves
        // testNow on.
        panel.testNow = kNow;
        panel.waitText = "Next Refill In  ";
        panel.separator = " : ";
        panel.readyText = "Ready";
        panel.claimButton = &world.CreateObject("Claim").AddComponent<Button>();
        panel.timerLabel = &world.CreateObject("Timer").AddComponent<Text>();
        panel.rewardLabel = &world.CreateObject("Reward").AddComponent<Text>();
        object.SetActive(true);
        Frame();
        return panel;
    }

    test::QuietStderr quiet;
    // Has to stay above store, which is bound from it: members are initialised in the order they
    // are declared.
    test::TempStore prefs;
    Store& store = prefs.Get();
    std::vector<int> claims;
    Event<int>::Token token = 0;
};

TEST_F(TimedRewardsTest, OneClaimAnIntervalTheRewardsInTurn) {
    TimedRewards& panel = MakePanel();
    EXPECT_EQ(panel.timerLabel->text, "Ready");
    EXPECT_EQ(panel.rewardLabel->text, "250 Coins");
    panel.Claim();
    panel.Claim();  // at once again: nothing
    EXPECT_EQ(claims, (std::vector<int>{0}));
    EXPECT_FALSE(panel.claimButton->interactable);
    EXPECT_EQ(panel.timerLabel->text, "Next Refill In  04 : 00 : 00");
    EXPECT_EQ(panel.rewardLabel->text, "500 Coins");

    panel.testNow = kNow + 4 * kHour - 1;
    Frame();
    EXPECT_EQ(panel.timerLabel->text, "Next Refill In  00 : 00 : 01");
    panel.Claim();
    EXPECT_EQ(claims.size(), 1u);

    // Each round falls exactly one interval after the claim before it, the earliest second that is
    // due. Claim 0 was made above, so the four rounds give 1, 2, then 0 and 1 again, as the list
    // has three rewards.
    for (int round = 1; round <= 4; ++round) {
        panel.testNow = kNow + round * 4 * kHour;
        Frame();
        EXPECT_TRUE(panel.claimButton->interactable);
        panel.Claim();
    }
    EXPECT_EQ(claims, (std::vector<int>{0, 1, 2, 0, 1}));  // the first again after the last
}

TEST_F(TimedRewardsTest, TheWaitIsKeptAcrossRuns) {
    MakePanel().Claim();
    ASSERT_EQ(claims.size(), 1u);
    // The next run: a new panel on the same store an hour later.
    TimedRewards& again = MakePanel();
    // MakePanel set the panel up at kNow, so the hour is added afterwards and Refresh shows it
    // without a frame. 4 h - 1 h leaves 10800 s, and the next index is 1 because the first run
    // took reward 0.
    again.testNow = kNow + kHour;
    again.Refresh();
    EXPECT_EQ(again.SecondsLeft(), 3 * kHour);
    EXPECT_EQ(again.NextIndex(), 1);
    again.Claim();
    EXPECT_EQ(claims.size(), 1u);
}

TEST_F(TimedRewardsTest, AClockPutBackRestartsTheWaitFromTheNewTime) {
    TimedRewards& panel = MakePanel();
    panel.testNow = kNow + 1000 * kHour;  // a clock set far ahead at the claim
    panel.Claim();
    panel.testNow = kNow;  // then put right
    // This frame has to move the stored claim time back to kNow. Limiting the wait to four hours
    // would not be enough: measured from the far claim it would still read four hours at kNow + 4
    // h, and the last claim below would be refused.
    Frame();
    EXPECT_EQ(panel.SecondsLeft(), 4 * kHour);
    // Refused, as the wait has just started again; claims therefore ends with two entries, not
    // three.
    panel.Claim();
    panel.testNow = kNow + 4 * kHour;
    Frame();
    panel.Claim();
    EXPECT_EQ(claims, (std::vector<int>{0, 1}));
}

TEST_F(TimedRewardsTest, ADamagedStoredTimeIsReadyWithAWarning) {
    store.SetString(TimedRewards::kLastClaimKey, "soon");
    store.SetInt(TimedRewards::kNextKey, 77);  // past the list: the first
    // Has to be listening before MakePanel, since the warning is logged while the panel starts up.
    LogCapture log;
    TimedRewards& panel = MakePanel();
    EXPECT_TRUE(panel.IsReady());
    EXPECT_TRUE(log.Contains("TimedRewardTime \"soon\" is no time"));
    panel.Claim();
    EXPECT_EQ(claims, (std::vector<int>{0}));
}

TEST_F(TimedRewardsTest, LookupByIndex) {
    // Three rewards make 0 to 2 the valid indices; the first one past either end gives an empty
    // optional.
    TimedRewards& panel = MakePanel();
    ASSERT_TRUE(panel.GetReward(2).has_value());
    EXPECT_EQ(panel.GetReward(2)->unit, "Coins");
    EXPECT_EQ(panel.GetReward(2)->amount, 1000);
    EXPECT_FALSE(panel.GetReward(3).has_value());
    EXPECT_FALSE(panel.GetReward(-1).has_value());
}

TEST_F(TimedRewardsTest, NoRewardsNothingToClaim) {
    TimedRewards& panel = MakePanel();
    // Emptied after the panel is up, so Refresh is needed to carry the change to the button. The
    // time is due here, and the empty list alone stops the claim.
    panel.rewards.clear();
    panel.Refresh();
    EXPECT_FALSE(panel.claimButton->interactable);
    panel.Claim();
    EXPECT_TRUE(claims.empty());
}

}  // namespace
}  // namespace engine
