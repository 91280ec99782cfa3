// The complete panel's reward counter: the credit stored the moment the panel shows, the texts
// each line shows tick by tick, the frozen end, and the doubled reward after it.
#include "ui/MoneyCounterAdd.h"

#include "ui/CompletePanelFixture.h"

#include <string>
#include <vector>

namespace game {
namespace {

// One reward with the texts it counts through. The line moves in three steps of reward / 3 in
// whole numbers and then lands on the exact reward: 250 gives 83, 166, 249 and 250.
struct CountCase {
    const char* name;
    int reward;
    int pickedUp;
    int balance;                          // stored before the run
    std::vector<std::string> rewardLine;  // every text the reward line shows, in order
};

class CountUpTest : public test::CompletePanelFixture, public testing::WithParamInterface<CountCase> {
protected:
    // Every text LINE shows from now until the count ends, each change once.
    struct Seen {
        std::vector<std::string> reward, balance;
    };
    Seen Watch() {
        Seen seen;
        engine::Text& reward = *counter->rewradMoneyText[0];
        engine::Text& balance = *counter->rewradMoneyText[1];
        // Cleared so that the first text the counter writes is recorded as a change.
        reward.text = balance.text = "";
        // AllButton appears when the count is over; the limit of 600 frames ends the loop if it
        // never does.
        for (int i = 0; i < 60 * 10 && !counter->AllButton->ActiveSelf(); ++i) {
            Frame();
            // Keeping changes alone makes the list independent of how many frames a text stays up.
            if (seen.reward.empty() || seen.reward.back() != reward.text) seen.reward.push_back(reward.text);
            if (seen.balance.empty() || seen.balance.back() != balance.text) seen.balance.push_back(balance.text);
        }
        return seen;
    }
};

TEST_P(CountUpTest, CreditsAtOnceAndCountsUp) {
    const CountCase& c = GetParam();
    store.SetInt("COINSEARNED", c.balance);
    Play("challange", 16, 0);
    // Level 16 uses index 15. Both values are set after Play, when the driver exists, and before
    // the panel shows and credits them.
    LevelManger::instance->reward[15] = c.reward;
    LevelManger::instance->coinsCounter = c.pickedUp;
    // Complete asks for the panel again, so it is requested twice, yet the total below allows for
    // a single credit.
    UIManagerObject::instance->ShowLevelCompleteAfter(0);
    Frame();
    ASSERT_NO_FATAL_FAILURE(Complete());
    const int total = c.balance + c.reward + c.pickedUp;
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), total) << "stored before anything counts";
    // The reward line leaves out picked-up coins; they count in the balance alone.
    EXPECT_EQ(counter->addCointList, (std::vector<int>{c.reward, total}));

    const Seen seen = Watch();
    // Blank first (cleared above), then each tick; a step of 0 shows "0" until the rest lands.
    std::vector<std::string> reward{""};
    for (const std::string& text : c.rewardLine) {
        // Repeats are folded just as Watch folds them, so "0", "0", "0", "2" is expected as "0",
        // "2".
        if (reward.back() != text) reward.push_back(text);
    }
    EXPECT_EQ(seen.reward, reward);

    // The balance counts from its first step to the exact balance in 30 ticks (and the rest).
    std::vector<std::string> balance{""};
    for (int k = 1; k <= 30; ++k) {
        // Whole-number division again: a total of 290 steps by 9 up to 270, while 15 has a step of
        // 0 and stays at "0".
        const std::string text = std::to_string(k * (total / 30));
        if (balance.back() != text) balance.push_back(text);
    }
    // The remainder lands in one jump, 270 to 290 in that example; a total of 0 has nothing left
    // to add.
    if (balance.back() != std::to_string(total)) balance.push_back(std::to_string(total));
    EXPECT_EQ(seen.balance, balance);

    EXPECT_TRUE(counter->AllButton->ActiveSelf());
    // The game is frozen once the count has ended.
    EXPECT_EQ(world.Time().Scale(), 0);
    EXPECT_TRUE(counter->addCointList.empty());
    EXPECT_EQ(counter->rewradMoneyText[0]->text, std::to_string(c.reward));
    EXPECT_EQ(counter->rewradMoneyText[1]->text, std::to_string(total));
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, CountUpTest,
    testing::Values(CountCase{"Reward250With40PickedUp", 250, 40, 0, {"83", "166", "249", "250"}},
                    CountCase{"Reward250OnABalance", 250, 40, 1001, {"83", "166", "249", "250"}},
                    CountCase{"Reward2", 2, 0, 0, {"0", "0", "0", "2"}},
                    CountCase{"NothingAtAll", 0, 0, 0, {"0"}},
                    CountCase{"Reward3", 3, 5, 7, {"1", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

class MoneyCounterAddTest : public test::CompletePanelFixture {};

TEST_F(MoneyCounterAddTest, StarsAfterHalfASecondAndTheCountFromThree) {
    Play("challange", 16, 0);
    Complete();
    EXPECT_FALSE(counter->startsObj->ActiveSelf());
    // Just short of the half second; the next 0.1 s crosses it.
    Step(0.45);
    EXPECT_FALSE(counter->startsObj->ActiveSelf());
    Step(0.1);
    EXPECT_TRUE(counter->startsObj->ActiveSelf());
    Step(2.4);
    EXPECT_EQ(counter->rewradMoneyText[0]->text, "0") << "not counting before 3 s";
    // The steps so far come to 2.95 s, so this one passes 3 s and catches the first tick, 250 / 3
    // = 83.
    Step(0.06);
    EXPECT_EQ(counter->rewradMoneyText[0]->text, "83") << "the first of three ticks, 0.05 s apart";
}

TEST_F(MoneyCounterAddTest, DoubleRewardAfterTheCountPaysTheRewardOnceMore) {
    store.SetInt("COINSEARNED", 100);
    Play("challange", 16, 0);
    Complete();
    // The reward is doubled after the count has ended, so this waits for the button that marks the
    // end.
    for (int i = 0; i < 600 && !counter->AllButton->ActiveSelf(); ++i) Frame();
    counter->DoubleRewardBtn->SetActive(true);  // as the ad layer will offer it
    counter->DoubleReward();
    // The old 100, the reward credited as the panel showed, and the same reward once more.
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 100 + 250 + 250);
    EXPECT_EQ(counter->rewradMoneyText[0]->text, "500");
    EXPECT_EQ(counter->rewradMoneyText[1]->text, "600");
    EXPECT_FALSE(counter->DoubleRewardBtn->ActiveSelf());
}

TEST_F(MoneyCounterAddTest, LeavingBeforeTheCountEndsKeepsTheCredit) {
    store.SetInt("COINSEARNED", 5);
    Play("challange", 16, 0);
    LevelManger::instance->coinsCounter = 40;
    Complete();
    // Leaves well before the 3 s at which counting starts, so the credit can't depend on the
    // count.
    Step(1);
    panel->RedirectHome();
    for (int i = 0; i < 600 && world.ActiveScene() != "MenuScene"; ++i) Frame();
    ASSERT_EQ(world.ActiveScene(), "MenuScene");
    // The 40 picked-up coins are kept along with the reward.
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 5 + 250 + 40);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(MoneyCounterAddTest, ALevelPastTheRewardTablePaysNothingAndSaysSo) {
    engine::LogCapture log;
    store.SetInt("COINSEARNED", 9);
    Play("challange", 16, 0);
    // Three entries leave index 15, the one for level 16, past the end. The cut comes after Play
    // and before the panel looks up its reward.
    LevelManger::instance->reward.resize(3);
    Complete();
    EXPECT_EQ(counter->reward, 0);
    EXPECT_EQ(panel->reward, 0);
    // No coins were picked up either, so the balance stays at exactly 9.
    EXPECT_EQ(store.GetInt("COINSEARNED", -1), 9);
    EXPECT_TRUE(log.Contains("no reward for LEVEL 16 in LevelManger.reward; it pays 0")) << log.Text();
}

}  // namespace
}  // namespace game
