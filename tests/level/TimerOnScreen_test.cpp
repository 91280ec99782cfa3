// The countdown on the real gameplay scene: every kind of run it times shows its clock from the
// moment play begins, counting down from the run's limit.
#include "level/LevelManger.h"
#include "level/TimeController.h"
#include "progress/PrefsManager.h"
#include "support/SceneFixture.h"
#include "ui/UIManagerObject.h"

#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace game {
namespace {

const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

class TimerOnScreenTest : public engine::test::SceneFixture {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        content_ = engine::content::Content::Load(kContent, errors).release();
        ASSERT_NE(content_, nullptr) << ::testing::PrintToString(errors);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    TimerOnScreenTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("washtown-clock-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_))),
          store_((std::filesystem::create_directories(dir_), dir_ / "prefs.sqlite")) {
        // Whole frames add up to whole seconds exactly.
        dt = 1.0 / 64;
        engine::Store::SetCurrent(&store_);
        engine::Log::SetStderr(false);
    }
    ~TimerOnScreenTest() override {
        engine::Log::SetStderr(true);
        engine::Store::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // Stores the menu's choices and runs the frame that builds and starts the gameplay scene.
    void Play(std::string_view mode, int level, int levelMode) {
        store_.SetString("Mode", mode);
        store_.SetInt("LEVEL", level);
        store_.SetInt("selectMode", levelMode);
        store_.SetInt("SELECTEDPlayer", 0);
        content_->Install(world);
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
    static inline engine::content::Content* content_ = nullptr;
    static inline int serial_ = 0;
    std::filesystem::path dir_;
    engine::Store store_;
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
