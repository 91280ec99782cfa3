// The countdown on the real gameplay scene: every kind of run it times shows its clock from the
// moment play begins, counting down from the run's limit.
#include "level/LevelManger.h"
#include "level/TimeController.h"
#include "progress/PrefsManager.h"
#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"
#include "ui/UIManagerObject.h"

#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace game {
namespace {

class TimerOnScreenTest : public engine::test::GameContentFixture {
protected:
    // Whole frames add up to whole seconds exactly.
    TimerOnScreenTest() { dt = 1.0 / 64; }

    // Stores the menu's choices and runs the frame that builds and starts the gameplay scene.
    void Play(std::string_view mode, int level, int levelMode) {
        store.SetString("Mode", mode);
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
        store.SetInt("SELECTEDPlayer", 0);
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        ui = UIManagerObject::instance;
        clock = world.FindObjectOfType<TimeController>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(clock, nullptr);
    }
    bool ClockShown() const {
        return ui->timerText && ui->timerText->GetTransform().Parent()->GetGameObject().ActiveInHierarchy();
    }
    std::string Shown() const { return ui->timerText->text; }

    UIManagerObject* ui = nullptr;
    TimeController* clock = nullptr;

private:
    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
};

struct TimedRun {
    const char* name;
    std::string_view mode;
    int level;
    int levelMode;
    const char* atStart;      // the run's limit, shown by the first frame
    const char* secondLater;  // once play has run one second
};

void PrintTo(const TimedRun& run, std::ostream* out) { *out << run.name; }

class EveryTimedRunTest : public TimerOnScreenTest, public ::testing::WithParamInterface<TimedRun> {};

TEST_P(EveryTimedRunTest, ShowsItsClockCountingFromTheLimit) {
    const TimedRun& run = GetParam();
    Play(run.mode, run.level, run.levelMode);
    EXPECT_TRUE(clock->Enabled());
    EXPECT_TRUE(ClockShown()) << "the clock shows as the run starts, behind a briefing too";
    EXPECT_EQ(Shown(), run.atStart);
    // The early levels open paused on their briefing; its close button lets the clock run.
    if (world.Time().Scale() == 0) ui->DisableObjectivePanel();
    Step(1);
    EXPECT_EQ(Shown(), run.secondLater);
    EXPECT_TRUE(ClockShown());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EveryTimedRunTest,
    ::testing::Values(TimedRun{"ScenarioWithBriefing", PrefsManager::kChallengeMode, 3, 0, "02:15", "02:14"},
                      TimedRun{"ScenarioWithoutBriefing", PrefsManager::kChallengeMode, 25, 0, "05:00", "04:59"},
                      TimedRun{"ScenarioOnFoot", PrefsManager::kChallengeMode, 8, 0, "02:50", "02:49"},
                      TimedRun{"FreeMode", "free", 40, 1, "03:00", "02:59"},
                      TimedRun{"ManualWashVan", PrefsManager::kChallengeMode, 40, 2, "02:30", "02:29"},
                      TimedRun{"ManualWashPaintStart", PrefsManager::kChallengeMode, 37, 2, "02:00", "01:59"}),
    [](const ::testing::TestParamInfo<TimedRun>& info) { return std::string(info.param.name); });

// The mobile car wash counts through its phone call, as it always has, but its clock shows only
// when the call is over and the player takes the wheel.
TEST_F(TimerOnScreenTest, TheMobileWashShowsItsClockWhenTheCallEnds) {
    Play(PrefsManager::kChallengeMode, 27, 1);
    EXPECT_FALSE(ClockShown());
    Step(3.5);
    EXPECT_FALSE(ClockShown()) << "the conversation is on";
    for (int line = 0; line < 20 && ui->conversationPanel->ActiveSelf(); ++line) ui->NextInConversation();
    ASSERT_FALSE(ui->conversationPanel->ActiveSelf());
    EXPECT_TRUE(ClockShown());
    Frame();
    EXPECT_EQ(Shown(), "01:56") << "two minutes less the call";
}

}  // namespace
}  // namespace game
