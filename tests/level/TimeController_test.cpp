// The level timer on a level driver object built in code, with the audio service and the parts of
// the gameplay UI the timer talks to: the countdown and its warning, time up in level play and in
// free mode, the rewards, the elapsed time of the level-complete panel, and a scene without a
// limit for the stored level. The last test checks the real scene's limits against its levels.
#include "level/TimeController.h"

#include "level/LevelObjectives.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/SoundService.h"
#include "support/TempStore.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;

bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
bool Active(const engine::Ref<engine::Text>& text) { return text && text->GetGameObject().ActiveInHierarchy(); }

// Limits by level index; the tests play level 30 (index 29, a task level: no briefing pauses it).
constexpr int kLevel = 30;
constexpr std::size_t kIndex = 29;

class TimeControllerTest : public engine::test::SceneFixture {
protected:
    TimeControllerTest() : SceneFixture(engine::test::kAudioOnly) {
        // A power of two: whole frames add up to whole seconds exactly, so "plus one frame" is one.
        dt = 1.0 / 64;
        Stored(PrefsManager::kChallengeMode, kLevel, 1);
    }
    ~TimeControllerTest() override { engine::AudioListener::volume = 1; }

    void Stored(std::string_view mode, int level, int levelMode) {
        store.SetString("Mode", mode);
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
    }

    // A limit of LIMIT seconds at the played index, among 46.
    static std::vector<int> Limits(int limit) {
        std::vector<int> limits(46, 200);
        limits[kIndex] = limit;
        return limits;
    }

    // The audio service, the UI's canvas with what the end of a run switches, and the level
    // driver's object with the timer, woken together as a scene load wakes them.
    TimeController& Build(std::vector<int> limits, int freeSeconds = 300) {
        engine::World::Build build(world);
        sound = &test::AddSoundService(world);
        sound->BgSound = clips["music"];
        sound->timer = clips["timer"];
        sound->levelFail = clips["fail"];

        GameObject& driver = world.CreateObject("LevelDriver");
        timer = &driver.AddComponent<TimeController>();
        timer->timeToCompleteLevels = std::move(limits);
        timer->timeForFreeCoin = freeSeconds;

        GameObject& canvas = world.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManagerObject>();
        const auto make = [&](const char* name, GameObject* parent = nullptr, bool active = true) -> GameObject& {
            GameObject& object = world.CreateObject(name, &(parent ? *parent : canvas).GetTransform());
            object.SetActive(active);
            return object;
        };
        GameObject& hud = make("Hud");
        ui->rcc_canvas = hud;
        ui->MapCanvas = make("MapHud").AddComponent<engine::CanvasGroup>();
        GameObject& area = make("TimerArea");
        GameObject& countdown = make("TimerText", &area);
        ui->timerText = countdown.AddComponent<engine::Text>();
        pulse = &countdown.AddComponent<engine::Animator>();
        pulse->SetEnabled(false);
        timer->timecounterText = ui->timerText;
        timer->getTimeButton = make("GetTime", &hud, false);
        timer->TimeUptext = make("TimeUpCaption", nullptr, false).AddComponent<engine::Text>();
        ui->levelCompleteMenu = make("Complete", nullptr, false);
        timer->timeOnLevelComplete = make("CompleteTime", &*ui->levelCompleteMenu).AddComponent<engine::Text>();
        ui->levelFailMenu = make("Failed", nullptr, false);
        ui->LevelfailSetment = make("Statement", &*ui->levelFailMenu).AddComponent<engine::Text>();
        ui->countinebutton = make("Continue", &*ui->levelFailMenu);
        ui->timeupsDialog = make("TimeUp", nullptr, false);
        ui->pauseMenu = make("Pause", nullptr, false);
        return *timer;
    }

    // Runs frames until HOLDS (checked before each) and gives the scaled seconds that took, or -1.
    double Until(const std::function<bool()>& holds, double seconds) {
        const double start = world.Time().Seconds();
        for (int frames = 0; frames <= static_cast<int>(seconds / dt); ++frames) {
            if (holds()) return world.Time().Seconds() - start;
            Frame();
        }
        return -1;
    }

    bool Warning() const {
        const engine::AudioSource& source = *sound->resource->GetComponent<engine::AudioSource>();
        return source.clip && source.clip->Name() == "timer" && source.loop && source.IsPlaying();
    }
    bool Red() const { return timer->timecounterText->color == engine::Color{1, 0, 0, 1}; }
    bool White() const { return timer->timecounterText->color == engine::Color{1, 1, 1, 1}; }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
    engine::AudioSystem& audio = *engine.Audio();
    test::SoundClips clips{"music", "timer", "fail"};
    engine::LogCapture log;
    TimeController* timer = nullptr;
    UIManagerObject* ui = nullptr;
    SoundManager* sound = nullptr;
    engine::Animator* pulse = nullptr;
};

// Start-up.

TEST_F(TimeControllerTest, StartsFromTheStoredLevelsLimit) {
    Build(Limits(90));
    Frame();
    EXPECT_EQ(timer->remainder, 29);
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 90 - 1.0f / 64);
    EXPECT_EQ(timer->timecounterText->text, "01:30") << "the first frame shows the limit itself";
    EXPECT_FALSE(Active(timer->getTimeButton));
    EXPECT_FALSE(Active(timer->TimeUptext));
}

TEST_F(TimeControllerTest, FreeModeCountsItsOwnLimitWhateverLevelIsStored) {
    Stored("free", kLevel, 1);
    Build(Limits(90), 300);
    Frame();
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 300 - 1.0f / 64);
    EXPECT_EQ(timer->timecounterText->text, "05:00");
}

// The time-up flag is shared by every timer; an earlier run's must not keep this one from ending.
TEST_F(TimeControllerTest, ANewRunIsNotHeldByTheLastRunsTimeUp) {
    TimeController::isTimeOver = true;
    TimeController::isGamePaused = true;
    Build(Limits(2));
    EXPECT_GT(Until([&] { return Active(timer->TimeUptext); }, 3), 2.0);
}

// The countdown.

// A level limit of 90: the warning at 75 s, the caption one frame after 90 s, the failure two
// seconds later.
TEST_F(TimeControllerTest, WarnsAtFifteenSecondsLeftAndFailsTwoSecondsAfterTheTimeIsUp) {
    Build(Limits(90));
    const double warned = Until([&] { return Red(); }, 80);
    EXPECT_DOUBLE_EQ(warned, 75.0);
    EXPECT_TRUE(pulse->Enabled()) << "the countdown pulses";
    EXPECT_TRUE(Active(timer->getTimeButton)) << "more time is offered";
    EXPECT_TRUE(timer->isplayerwarning);
    Frame();
    EXPECT_TRUE(Warning()) << "the warning sound loops";
    EXPECT_EQ(timer->timecounterText->text, "00:15");

    ASSERT_GT(Until([&] { return Active(timer->TimeUptext); }, 20), 0);
    EXPECT_DOUBLE_EQ(world.Time().Seconds(), 90.0 + dt);
    EXPECT_EQ(timer->TimeUptext->text, "Time's Up You Are Late ");
    EXPECT_EQ(timer->timecounterText->text, "00:00");
    EXPECT_TRUE(ui->isAnyPanel);
    EXPECT_EQ(ui->LevelFailReason, 1);
    Frame();
    EXPECT_FALSE(Warning()) << "time up ends the warning";

    Step(1.95);
    EXPECT_FALSE(Active(ui->levelFailMenu));
    Step(0.1);
    EXPECT_TRUE(Active(ui->levelFailMenu));
    EXPECT_EQ(ui->LevelfailSetment->text, "Time up!");
    EXPECT_TRUE(Active(ui->countinebutton)) << "a time-up failure can be continued";
    EXPECT_EQ(timer->timecounterText->text, "00:00") << "counting stopped below 0";
    EXPECT_LT(timer->timeToCompleteLevel, 0);
    EXPECT_GT(timer->timeToCompleteLevel, -dt - 1e-6);
}

TEST_F(TimeControllerTest, ThePauseHoldsTheCountdownAndTheElapsedTime) {
    Build(Limits(90));
    Step(10);
    ui->ShowPauseMenu();
    const float left = timer->timeToCompleteLevel;
    const float elapsed = timer->totalTime;
    Step(30);
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, left);
    EXPECT_FLOAT_EQ(timer->totalTime, elapsed);
    ui->HidePauseMenu();
    Step(1);
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, left - 1);
}

// While an end-of-run panel is pending the display still turns red and the offer shows, but the
// sound waits for the panel to close.
TEST_F(TimeControllerTest, TheWarningSoundWaitsForAnOpenPanel) {
    Build(Limits(90));
    Frame();
    timer->timeToCompleteLevel = 15.5f;
    ui->isAnyPanel = true;
    Step(1);
    EXPECT_TRUE(Red());
    EXPECT_TRUE(Active(timer->getTimeButton));
    EXPECT_FALSE(timer->isplayerwarning);
    EXPECT_FALSE(Warning());
    ui->isAnyPanel = false;
    Frame(2);
    EXPECT_TRUE(timer->isplayerwarning);
    EXPECT_TRUE(Warning());
}

struct CountdownCase {
    const char* name;
    float secondsLeft;
    const char* shows;
};

class CountdownTextTest : public TimeControllerTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTextTest, ShowsMinutesAndTwoDigitSeconds) {
    const CountdownCase& c = GetParam();
    Build(Limits(900));
    Frame();
    timer->timeToCompleteLevel = c.secondsLeft;
    Frame();
    EXPECT_EQ(timer->timecounterText->text, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest, testing::Values(
    CountdownCase{"TwoMinutesFive", 125.4f, "02:05"},
    CountdownCase{"NineFiftyNine", 599, "09:59"},
    CountdownCase{"TenMinutesGainADigit", 600, "010:00"},
    CountdownCase{"NineSeconds", 9.9f, "00:09"},
    CountdownCase{"TenSeconds", 10, "00:10"},
    CountdownCase{"LessThanASecond", 0.7f, "00:00"},
    CountdownCase{"JustBelowZero", -0.01f, "00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ElapsedCase {
    const char* name;
    float elapsed;
    const char* shows;
};

class ElapsedTextTest : public TimeControllerTest, public testing::WithParamInterface<ElapsedCase> {};

TEST_P(ElapsedTextTest, ShowsMinutesAndTwoDigitSeconds) {
    const ElapsedCase& c = GetParam();
    Build(Limits(900));
    timer->totalTime = c.elapsed;
    Frame();
    EXPECT_EQ(timer->timeOnLevelComplete->text, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Times, ElapsedTextTest, testing::Values(
    ElapsedCase{"SevenSeconds", 7, "0 : 07"},
    ElapsedCase{"AMinuteAndSeven", 67, "01 : 07"},
    ElapsedCase{"TwelveSeconds", 12, "0 : 12"},
    ElapsedCase{"TenMinutes", 600, "010 : 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The level-complete panel shows the time at which it was asked for, not what runs on behind it.
TEST_F(TimeControllerTest, TheElapsedTimeStopsWhenTheCompletePanelIsAskedFor) {
    Build(Limits(200));
    Step(67.5);
    ui->ShowLevelCompleteAfter(2);
    Step(5);
    EXPECT_TRUE(Active(ui->levelCompleteMenu));
    EXPECT_EQ(timer->timeOnLevelComplete->text, "01 : 07");
    EXPECT_GT(timer->totalTime, 72);
}

// Extra time.

// After TimeReward at 12 seconds left the countdown shows 132 seconds in white, and no warning
// comes back when it falls below 15 again.
TEST_F(TimeControllerTest, MoreTimeEndsTheWarningForTheRestOfTheRun) {
    Build(Limits(90));
    Frame();
    timer->timeToCompleteLevel = 12;
    Frame(2);
    ASSERT_TRUE(Warning());
    timer->timeToCompleteLevel = 12;
    timer->TimeReward();
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 132);
    Frame();
    EXPECT_EQ(timer->timecounterText->text, "02:12");
    EXPECT_TRUE(White());
    EXPECT_EQ(timer->newcolor, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(pulse->Enabled());
    EXPECT_FALSE(Active(timer->getTimeButton));
    EXPECT_FALSE(Warning());

    timer->timeToCompleteLevel = 14;
    Step(2);
    EXPECT_TRUE(White());
    EXPECT_FALSE(Active(timer->getTimeButton));
    EXPECT_FALSE(Warning());
}

// The continue video after "Time up!": the event hub grants the 60 seconds and closes the panel;
// the run counts on and a second expiry fails it again.
TEST_F(TimeControllerTest, AContinueAfterTimeUpCountsOnAndCanFailAgain) {
    Build(Limits(20));
    ASSERT_GT(Until([&] { return Active(ui->levelFailMenu); }, 25), 0);
    Step(2);
    ASSERT_FLOAT_EQ(world.Time().Scale(), 0) << "the failed panel froze the game";
    timer->TimeReward60Sec();
    ui->HideLevelFail();
    EXPECT_NEAR(timer->timeToCompleteLevel, 60, dt);
    EXPECT_FALSE(Active(timer->TimeUptext)) << "the run goes on; it is not late any more";
    Step(1);
    EXPECT_NEAR(timer->timeToCompleteLevel, 59, dt);
    EXPECT_EQ(timer->timecounterText->text, "00:59");

    const double again = Until([&] { return Active(ui->levelFailMenu); }, 65);
    EXPECT_NEAR(again, 61, 2 * dt);
    EXPECT_TRUE(Active(timer->TimeUptext));
    EXPECT_EQ(ui->LevelfailSetment->text, "Time up!");
}

// Free mode with 300 seconds: the time-up dialog instead of the failure; thirty more seconds close it.
TEST_F(TimeControllerTest, FreeModeShowsTheTimeUpDialogAndItsRewardClosesIt) {
    Stored("free", kLevel, 1);
    Build(Limits(90), 300);
    const double late = Until([&] { return Active(timer->TimeUptext); }, 310);
    EXPECT_DOUBLE_EQ(late, 300 + dt);
    EXPECT_FALSE(ui->isAnyPanel) << "free mode's dialog is not an end-of-run panel";
    Step(2.05);
    EXPECT_TRUE(Active(ui->timeupsDialog));
    EXPECT_FALSE(Active(ui->levelFailMenu));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);

    timer->TimeRewardFreeMode();
    EXPECT_FALSE(Active(ui->timeupsDialog));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    EXPECT_NEAR(timer->timeToCompleteLevel, 30, dt);
    Step(1);
    EXPECT_NEAR(timer->timeToCompleteLevel, 29, dt);
    EXPECT_GT(Until([&] { return Active(ui->timeupsDialog); }, 35), 30.0) << "and the next expiry stops it again";
}

TEST_F(TimeControllerTest, ARestartAfterTheTimeUpCountsTenSecondsToTheNextOne) {
    Stored("free", kLevel, 1);
    Build(Limits(90), 5);
    ASSERT_GT(Until([&] { return Active(ui->timeupsDialog); }, 10), 0);
    ui->HideTimeUp();
    timer->starton_failtime();
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 10);
    const double next = Until([&] { return Active(ui->timeupsDialog); }, 15);
    EXPECT_NEAR(next, 12, 2 * dt);
}

// A scene whose table lacks the stored level.

TEST_F(TimeControllerTest, ALevelPastTheTableTakesTheLimitOfTheLevelPlayedInstead) {
    Stored(PrefsManager::kChallengeMode, 60, 0);  // the level driver plays it as the first level
    std::vector<int> limits = Limits(90);
    limits[0] = 40;
    Build(limits);
    Frame();
    EXPECT_EQ(timer->remainder, 0);
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 40 - 1.0f / 64);
    EXPECT_TRUE(log.Contains("has none for LEVEL 60"));
}

TEST_F(TimeControllerTest, ALevelWithoutALimitIsNotTimed) {
    Build(std::vector<int>(10, 60));
    Frame();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(log.Contains("TimeController on 'LevelDriver'"));
    EXPECT_TRUE(log.Contains("no limit for level index 29"));
    Step(70);
    EXPECT_FALSE(Active(timer->TimeUptext));
    EXPECT_FALSE(ui->isAnyPanel);
}

// The clock shows when play begins only in a run that is timed, whether the level driver shows it
// before the timer's start-up has run or after.
TEST_F(TimeControllerTest, OnlyATimedRunShowsTheClock) {
    struct Case {
        bool timed;
        bool driverFirst;
    };
    for (const Case& run : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(run.timed ? "timed" : "untimed") + (run.driverFirst ? ", driver first" : ", timer first"));
        Build(run.timed ? Limits(90) : std::vector<int>(10, 60));
        GameObject& area = ui->timerText->GetTransform().Parent()->GetGameObject();
        area.SetActive(false);
        if (run.driverFirst) ui->StartMobileWashGame();
        Frame();
        if (!run.driverFirst) ui->StartMobileWashGame();
        Frame();
        EXPECT_EQ(area.ActiveSelf(), run.timed);
        EXPECT_EQ(timer->Enabled(), run.timed);
        world.Destroy(timer->GetGameObject());
        world.Destroy(ui->GetGameObject());
        world.Destroy(sound->GetGameObject());
        Frame();
    }
}

TEST_F(TimeControllerTest, FreeModeNeedsNoLimitForTheStoredLevel) {
    Stored("free", 47, 2);
    Build(Limits(90), 120);
    Frame();
    EXPECT_TRUE(timer->Enabled());
    EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 120 - 1.0f / 64);
    EXPECT_FALSE(log.Contains("TimeController"));
}

TEST_F(TimeControllerTest, WithoutTheUiOrItsWidgetsTheTimeUpIsLoggedAndNothingBreaks) {
    Build(Limits(1));
    world.Destroy(ui->GetGameObject());
    Step(2);
    EXPECT_TRUE(log.Contains("there is no UIManagerObject to end the run"));
    EXPECT_EQ(log.Count("there is no UIManagerObject"), 1) << "once, not every frame";
    EXPECT_FALSE(timer->timecounterText) << "its widgets went with the canvas";
    EXPECT_LT(timer->timeToCompleteLevel, 0);
}

// The real gameplay scene: a limit for every level, and the task levels' limits are the times
// their templates announce.
TEST(TimeControllerContentTest, TheGameplaySceneTimesEveryLevel) {
    const std::filesystem::path content = std::filesystem::path(__FILE__).parent_path() / "../../content";
    std::vector<std::string> errors;
    const auto loaded = engine::content::Content::Load(content, errors);
    ASSERT_NE(loaded, nullptr) << ::testing::PrintToString(errors);
    engine::World world;
    loaded->Install(world);
    ASSERT_TRUE(world.LoadScene("GameplayFinal"));
    world.RunFrame(1.0 / 60);
    const TimeController* timer = world.FindObjectOfType<TimeController>(true);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetGameObject().Name(), "LevelDriver");
    ASSERT_EQ(timer->timeToCompleteLevels.size(), 46u);
    EXPECT_GT(timer->timeForFreeCoin, 0);
    for (std::size_t index = 0; index < 25; ++index) {
        const int limit = timer->timeToCompleteLevels[index];
        EXPECT_GE(limit, 120) << "scenario level index " << index;
        EXPECT_LE(limit, 300) << "scenario level index " << index;
        if (index > 0) {
            EXPECT_GE(limit, timer->timeToCompleteLevels[index - 1]) << "later levels get no less time";
        }
    }
    for (int number = 27; number <= 46; ++number) {
        const GameObject* level = loaded->FindTemplate("levels/Level" + std::to_string(number));
        ASSERT_NE(level, nullptr) << number;
        const LevelObjectives* objectives = level->GetComponent<LevelObjectives>();
        ASSERT_NE(objectives, nullptr) << number;
        EXPECT_EQ(timer->timeToCompleteLevels[static_cast<std::size_t>(number - 1)], objectives->taskHandler.levelTime)
            << "level " << number;
    }
    ASSERT_TRUE(timer->timecounterText);
    EXPECT_NE(timer->timecounterText->GetGameObject().GetComponent<engine::Animator>(), nullptr);
    const UIManagerObject* ui = world.FindObjectOfType<UIManagerObject>(true);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(timer->timecounterText.Get(), ui->timerText.Get()) << "the timer writes the HUD's timer text";
    EXPECT_EQ(timer->timeOnLevelComplete.Get(), ui->timetocompleteLevel.Get()) << "the complete panel's time";
    ASSERT_TRUE(timer->getTimeButton);
    EXPECT_FALSE(timer->getTimeButton->ActiveSelf());
    ASSERT_TRUE(timer->TimeUptext);
    EXPECT_FALSE(timer->TimeUptext->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
