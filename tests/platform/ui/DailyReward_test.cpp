// The seven-day calendar: which day is ready for a last claim and today's date, one claim a day,
// the wrap after day 7, a missed day, and a clock put back.
#include "platform/ui/DailyReward.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kToday = 20000;  // a date in days since 1970-01-01

// One row of the calendar's rule: the stored date and day of the last claim, the date now, and the
// day that should be ready.
struct ReadyCase {
    const char* name;
    std::optional<int> lastClaim;  // none: never claimed
    int claimedDay;
    int today;
    int ready;  // 0: none
};
class DailyCalendarTest : public testing::TestWithParam<ReadyCase> {};

TEST_P(DailyCalendarTest, ReadyDay) {
    const ReadyCase& c = GetParam();
    // Calendar days count from 1, so 0 can stand for an empty result.
    EXPECT_EQ(DailyCalendar::ReadyDay(c.lastClaim, c.claimedDay, c.today).value_or(0), c.ready);
}

// The outcome hangs on the gap between today and the last claim. No gap or a negative one gives
// nothing, a gap of one gives the next day with 7 wrapping to 1, and a longer gap starts over at
// 1. A stored day outside the calendar, such as 99 or -4, also starts over at 1.
INSTANTIATE_TEST_SUITE_P(Dates, DailyCalendarTest, testing::Values(
    ReadyCase{"NeverClaimed", std::nullopt, 0, kToday, 1},
    ReadyCase{"ClaimedToday", kToday, 3, kToday, 0},
    ReadyCase{"ClaimedYesterday", kToday - 1, 3, kToday, 4},
    ReadyCase{"AfterDaySevenDayOne", kToday - 1, 7, kToday, 1},
    ReadyCase{"SixthDayThenSeventh", kToday - 1, 6, kToday, 7},
    ReadyCase{"MissedADayRestarts", kToday - 2, 5, kToday, 1},
    ReadyCase{"MissedAWeekRestarts", kToday - 9, 2, kToday, 1},
    ReadyCase{"ClockPutBackGivesNothing", kToday + 1, 2, kToday, 0},
    ReadyCase{"ClockFarBackGivesNothing", kToday + 300, 2, kToday, 0},
    ReadyCase{"DamagedDayRestarts", kToday - 1, 99, kToday, 1},
    ReadyCase{"NegativeDayRestarts", kToday - 1, -4, kToday, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class DailyRewardTest : public test::SceneFixture {
protected:
    DailyRewardTest() : panel(world.CreateObject("Daily").AddComponent<DailyReward>()) {
        // The panel takes this as its date, so the tests move through the calendar without
        // touching the system clock.
        panel.testDay = kToday;
        token = DailyReward::OnClaim.Subscribe([this](int day) { claims.push_back(day); });
    }
    // The event is static and its handler captures this fixture, so a subscription left behind
    // would call into a destroyed object at the next claim.
    ~DailyRewardTest() override { DailyReward::OnClaim.Unsubscribe(token); }
    // Members are built in the order they are declared, so the temporary store exists before the
    // panel component is created. Keep it above the panel.
    test::TempStore prefs;
    Store& store = prefs.Get();
    DailyReward& panel;
    std::vector<int> claims;
    Event<int>::Token token = 0;
};

TEST_F(DailyRewardTest, OneClaimACalendarDayAcrossAWeekAndOn) {
    for (int day = 0; day < 9; ++day) {
        panel.testDay = kToday + day;
        panel.Claim();
        panel.Claim();  // the same day again: nothing
    }
    // Nine dates in a row give days 1 to 7 and then 1 and 2. Each second call on a date adds
    // nothing, or the list would be longer.
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    EXPECT_EQ(store.GetInt(DailyReward::kClaimedDayKey), 2);
    EXPECT_EQ(store.GetInt(DailyReward::kLastClaimKey), kToday + 8);
}

TEST_F(DailyRewardTest, AClockPutBackNeverGrantsTheDayAgain) {
    panel.Claim();
    panel.testDay = kToday + 1;
    panel.Claim();
    // The last claim is stored as kToday + 1, so this date is one day before it and the next one
    // six days before it; both are refused.
    panel.testDay = kToday;  // back to the first day
    panel.Claim();
    panel.testDay = kToday - 5;
    panel.Claim();
    EXPECT_EQ(claims, (std::vector<int>{1, 2}));
    // The refused claims left the stored date alone. The gap is therefore exactly one day, and day
    // 3 follows day 2.
    panel.testDay = kToday + 2;  // the calendar catches up: the streak goes on
    panel.Claim();
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3}));
}

TEST_F(DailyRewardTest, ThePanelShowsTheReadyDayAndTheWait) {
    auto& button = world.CreateObject("Claim").AddComponent<Button>();
    auto& label = world.CreateObject("Label").AddComponent<Text>();
    std::vector<Image*> tiles;
    for (int i = 0; i < 7; ++i) {
        tiles.push_back(&world.CreateObject("Day").AddComponent<Image>());
        panel.days.emplace_back(tiles.back());
    }
    auto& doubling = world.CreateObject("Double");
    panel.claimButton = &button;
    panel.claimLabel = &label;
    panel.doubleButton = &doubling;
    // Day 2 was claimed yesterday, so day 3 is ready. The tiles count from zero: tiles[1] is day 2
    // and tiles[2] is day 3.
    store.SetInt(DailyReward::kLastClaimKey, kToday - 1);
    store.SetInt(DailyReward::kClaimedDayKey, 2);
    panel.Refresh();
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(label.text, "Claim day 3");
    EXPECT_EQ(tiles[1]->color, panel.claimedColor);
    EXPECT_EQ(tiles[2]->color, panel.readyColor);
    EXPECT_EQ(tiles[3]->color, panel.comingColor);
    EXPECT_FALSE(doubling.ActiveSelf()) << "no doubling without a rewarded video";

    panel.Claim();
    // No Refresh is called in between, so the claim itself has to update the button, the label and
    // the tiles.
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(label.text, "Come back tomorrow");
    EXPECT_EQ(tiles[2]->color, panel.claimedColor);
}

TEST_F(DailyRewardTest, ADamagedStoredDayIsOneWarningAndDayOne) {
    // The capture has to exist before the panel is switched back on, as that is when the warning
    // is logged.
    LogCapture log;
    store.SetInt(DailyReward::kLastClaimKey, kToday - 1);
    store.SetInt(DailyReward::kClaimedDayKey, 40);
    // Switching the object off and on runs its enable step again, now with the damaged day in the
    // store.
    panel.GetGameObject().SetActive(false);
    panel.GetGameObject().SetActive(true);
    EXPECT_EQ(log.Count("stored DailyRewardDay 40"), 1);
    panel.Claim();
    // The gap is one day, which would normally carry the streak on, but 40 is no calendar day and
    // the claim falls back to day 1.
    EXPECT_EQ(claims, std::vector<int>{1});
}

}  // namespace
}  // namespace engine
