// The gameplay UI on a canvas built in code: the start-up, the HUD switches, the briefing, the
// counters, the paint bar, the end-of-run panels and their guard, pause, and the events it sends.
#include "ui/UIManagerObject.h"

#include "level/LevelManger.h"
#include "level/LevelStartFixture.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/SoundService.h"
#include "support/TempStore.h"

#include "platform/analytics/Analytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/ui/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/tween/ScaleTween.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;

// Drives the gameplay UI through its public calls, then reads back widget state, time scale, audio
// and logged events. The main fixture stores a mode and level, Build assembles the canvas and
// sound service in one scope, and Frame or Step then moves the clock through the delayed effects.
// Stored values have to be in place before Build's objects wake, since the start-up reads them.
// Many timed checks come in pairs, one just before a delay ends and one just after. The
// conversation tests use another fixture, whose scene has a level driver.
bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

class UIManagerObjectTest : public engine::test::SceneFixture {
protected:
    UIManagerObjectTest()
        : SceneFixture(engine::test::kAudioOnly), analytics(prefs.Folder() / "analytics.jsonl") {
        // The log has to be current before Build, because the UI sends its start event during
        // start-up.
        engine::AnalyticsLog::SetCurrent(&analytics);
        // The default run is one that opens no briefing, so time runs and the HUD is up unless a
        // test stores another level.
        Stored(PrefsManager::kChallengeMode, 30, 1);
    }
    // The current log and the listener volume outlive a test. The log pointer would dangle once
    // the analytics member is gone, and a volume of 0.4 or 0 would carry over into the next test.
    ~UIManagerObjectTest() override {
        engine::AnalyticsLog::SetCurrent(nullptr);
        engine::AudioListener::volume = 1;
    }

    // Call it before Build: the UI takes its level, briefing and event names from these three
    // values when it starts. A later call replaces the constructor's defaults.
    void Stored(std::string_view mode, int level, int levelMode) {
        store.SetString("Mode", mode);
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
    }

    // The audio service and a canvas with every panel and widget the UI switches, woken together
    // as a scene load would wake them.
    UIManagerObject& Build() {
        // Holds back the wake-up until the scope closes, so the hooks find every reference below
        // already set. The scope closes on return, which is why the enable hook's results can be
        // read straight after Build.
        engine::World::Build build(world);
        sound = &test::AddSoundService(world);
        sound->BgSound = clips["music"];
        sound->click = clips["click"];
        sound->timer = clips["timer"];
        sound->levelFail = clips["fail"];
        sound->LevelComplete = clips["complete"];
        sound->typingClip = clips["typing"];

        GameObject& canvas = world.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManagerObject>();
        // Without a parent the object goes directly under the canvas. Pass false for a panel that
        // starts hidden; its children keep their own active flag but stay out of the hierarchy
        // until the panel is shown.
        const auto make = [&](const char* name, GameObject* parent = nullptr, bool active = true) -> GameObject& {
            GameObject& object = world.CreateObject(name, &(parent ? *parent : canvas).GetTransform());
            object.SetActive(active);
            return object;
        };
        GameObject& hud = make("Hud");
        ui->rcc_canvas = hud;
        ui->MapCanvas = make("MapHud").AddComponent<engine::CanvasGroup>();
        GameObject& bar = make("PaintBar", nullptr, false);
        // The UI holds only the fill image. The bar around it is reached as the fill's parent, so
        // the fill has to stay a direct child of the object that is switched. The timer text below
        // is built the same way.
        ui->paintProgressBar = make("Fill", &bar).AddComponent<engine::Image>();
        ui->effect1 = make("Stage1", &bar, false);
        ui->effect2 = make("Stage2", &bar, false);
        ui->effect3 = make("Stage3", &bar, false);
        GameObject& dialog = make("Dialog", nullptr, false);
        ui->Dialog = dialog;
        GameObject& bubble = make("Bubble", &dialog);
        // The animator sits on the bubble inside the dialog, and its "out" flag tells the tests
        // when the leaving animation has been requested.
        leave = &bubble.AddComponent<engine::Animator>();
        ui->dialogText = make("DialogText", &bubble).AddComponent<engine::Text>();
        GameObject& timer = make("TimerArea", nullptr, false);
        ui->timerText = make("TimerText", &timer).AddComponent<engine::Text>();
        ui->conversationPanel = make("Conversation", nullptr, false);

        // Builds one counter plate and fills in three of the UI's references: the count, its
        // flashing copy and the offer. The copy and the offer start hidden.
        const auto counter = [&](const char* name, engine::Ref<engine::Text>& text, engine::Ref<engine::Text>& flash,
                                 engine::Ref<GameObject>& offer) {
            GameObject& plate = make(name, &hud);
            GameObject& count = make("Count", &plate);
            text = count.AddComponent<engine::Text>();
            // The tween is on the count's own object and starts disabled, so Pulsing reads false
            // until a warning enables it.
            count.AddComponent<engine::ScaleTween>().SetEnabled(false);
            flash = make("Flash", &plate, false).AddComponent<engine::Text>();
            offer = make("Offer", &plate, false);
        };
        counter("Hits", ui->hittext, ui->hittext2, ui->getHitButton);
        counter("People", ui->humankillText, ui->humanKilltest2, ui->getHitHumanButton);

        ui->ObjectivePanel = make("Briefing", nullptr, false);
        ui->objectiveText = make("BriefingText", &*ui->ObjectivePanel).AddComponent<engine::Text>();
        ui->pauseMenu = make("Pause", nullptr, false);
        ui->levelCompleteMenu = make("Complete", nullptr, false);
        ui->LevelCompleteCutScene = make("Celebration", nullptr, false);
        ui->levelFailMenu = make("Failed", nullptr, false);
        // The statement and the continue button are children of the hidden fail panel. Until it
        // opens, Active is false for both whatever their own flag, so tests that look earlier read
        // ActiveSelf on the button.
        ui->LevelfailSetment = make("Statement", &*ui->levelFailMenu).AddComponent<engine::Text>();
        ui->countinebutton = make("Continue", &*ui->levelFailMenu);
        ui->timeupsDialog = make("TimeUp", nullptr, false);
        ui->ContinuePannel = make("ContinuePanel", nullptr, false);
        GameObject& loading = make("Loading", nullptr, false);
        ui->Loading = loading;
        // The loader lives under the inactive loading screen, where the UI looks for it when a
        // scene change is asked for.
        loader = &make("Loader", &loading).AddComponent<engine::SceneLoader>();
        return *ui;
    }

    // Reads the log file afresh on each call, one JSON document per line, so a test sees the
    // events written up to that moment. A line that is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(analytics.File());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<nlohmann::json> Named(const char* key, const char* value) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : Lines()) {
            // The contains check must come first: indexing a const JSON object with a key it lacks
            // is undefined, and progression lines and event lines carry different keys.
            if (line.contains(key) && line[key] == value) found.push_back(line);
        }
        return found;
    }
    // Effects play on the service's separate resource object and music on the service's own, so a
    // test can tell a stopped warning from stopped music.
    const engine::AudioSource& Effects() const { return *sound->resource->GetComponent<engine::AudioSource>(); }
    const engine::AudioSource& Music() const { return *sound->GetGameObject().GetComponent<engine::AudioSource>(); }
    bool Pulsing(const engine::Ref<engine::Text>& counter) const {
        return counter->GetGameObject().GetComponent<engine::ScaleTween>()->Enabled();
    }

    engine::test::QuietStderr quiet;
    // Members are built in declaration order: store refers into prefs and analytics takes its path
    // from the prefs folder, so prefs has to stay above both.
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
    engine::AnalyticsLog analytics;
    engine::AudioSystem& audio = *engine.Audio();
    test::SoundClips clips{"music", "click", "timer", "fail", "complete", "typing"};
    engine::LogCapture log;
    UIManagerObject* ui = nullptr;
    SoundManager* sound = nullptr;
    engine::Animator* leave = nullptr;
    engine::SceneLoader* loader = nullptr;
};

// Start-up.

TEST_F(UIManagerObjectTest, PublishesItselfForTheRun) {
    Build();
    EXPECT_EQ(UIManagerObject::instance, ui);
    world.Destroy(ui->GetGameObject());
    // The destroyed object is given a frame to go before the published pointer is checked.
    Frame();
    EXPECT_EQ(UIManagerObject::instance, nullptr);
}

TEST_F(UIManagerObjectTest, StartsWithTheTimerTheStoredVolumeTheMusicAndAStartEvent) {
    store.SetFloat("sounds", 0.4f);
    Stored(PrefsManager::kChallengeMode, 27, 1);
    Build();
    EXPECT_EQ(ui->humankillText->text, "5") << "the enable hook allows five pedestrians";
    // The pedestrian count is already there when Build returns; the level, timer, volume, music
    // and start event are checked after a first frame.
    Frame();
    EXPECT_EQ(ui->currLevel, 27);
    EXPECT_EQ(ui->timerText->text, "200");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.4f);
    ASSERT_TRUE(Music().clip);
    EXPECT_EQ(Music().clip->Name(), "music");
    const auto starts = Named("progression", "start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["text"], "Mode 1 Level 27");
}

// HUD.

TEST_F(UIManagerObjectTest, HidingTheHudTakesThePaintBarWhichShowingLeavesAlone) {
    Build();
    // The bar starts hidden, so it is switched on by hand; otherwise the check that hiding the HUD
    // takes it away would pass without the call doing anything.
    ui->paintProgressBar->GetTransform().Parent()->GetGameObject().SetActive(true);
    ui->HideGamePlay();
    EXPECT_FALSE(Active(ui->rcc_canvas));
    EXPECT_FALSE(ui->paintProgressBar->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 0);
    ui->ShowGamePlay();
    EXPECT_TRUE(Active(ui->rcc_canvas));
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 1);
    EXPECT_FALSE(ui->paintProgressBar->GetTransform().Parent()->GetGameObject().ActiveSelf());
}

// One row feeds its values to the same bar in order. The fill must equal the last value, while the
// three flags tell which stage object is left on.
struct BarCase {
    const char* name;
    std::vector<float> progress;  // in order
    bool effect1, effect2, effect3;
};

class UpdateBarProgressTest : public UIManagerObjectTest, public testing::WithParamInterface<BarCase> {};

TEST_P(UpdateBarProgressTest, LeavesOnlyTheStageReached) {
    const BarCase& c = GetParam();
    Build();
    // The calls share state: in {0.5, 0.2} the first call turns stage one on, and the second
    // lowers the fill to 0.2 without turning that stage off.
    for (const float value : c.progress) ui->UpdateBarProgress(value);
    EXPECT_FLOAT_EQ(ui->paintProgressBar->FillAmount(), c.progress.back());
    EXPECT_EQ(ui->effect1->ActiveSelf(), c.effect1);
    EXPECT_EQ(ui->effect2->ActiveSelf(), c.effect2);
    EXPECT_EQ(ui->effect3->ActiveSelf(), c.effect3);
}

// A stage change turns the other stages off, as 0.7 shows the second alone. A value of 0.2 changes
// no stage, so whichever was on stays on, and 0.33 itself does not yet reach the first.
INSTANTIATE_TEST_SUITE_P(Stages, UpdateBarProgressTest, testing::Values(
    BarCase{"HalfShowsTheFirst", {0.5f}, true, false, false},
    BarCase{"SeventyPercentShowsTheSecond", {0.7f}, false, true, false},
    BarCase{"FullShowsTheThird", {1.0f}, false, false, true},
    BarCase{"ALowValueLeavesTheFirstOn", {0.5f, 0.2f}, true, false, false},
    BarCase{"ALowValueLeavesTheThirdOn", {1.0f, 0.2f}, false, false, true},
    BarCase{"AThirdExactlyShowsNothing", {0.33f}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Briefing.

struct BriefingCase {
    const char* name;
    std::string_view mode;
    int level;
    int text;  // the ObjectiveText shown, or -1 for no briefing
};

class BriefingTest : public UIManagerObjectTest, public testing::WithParamInterface<BriefingCase> {};

TEST_P(BriefingTest, OpensPausedOnTheLevelsText) {
    const BriefingCase& c = GetParam();
    Stored(c.mode, c.level, 0);
    Build();
    Frame();
    // One flag settles three expectations, because an open briefing stops time and hides the HUD
    // together, and a level without one does neither.
    const bool briefed = c.text >= 0;
    EXPECT_EQ(Active(ui->ObjectivePanel), briefed);
    EXPECT_FLOAT_EQ(world.Time().Scale(), briefed ? 0.0f : 1.0f);
    EXPECT_EQ(Active(ui->rcc_canvas), !briefed);
    if (briefed) {
        EXPECT_EQ(ui->objectiveText->text, ui->ObjectiveText[static_cast<std::size_t>(c.text)]);
        // Closing the panel has to undo all of it: the panel goes, time runs at 1 and the HUD
        // returns.
        ui->DisableObjectivePanel();
        EXPECT_FALSE(Active(ui->ObjectivePanel));
        EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
        EXPECT_TRUE(Active(ui->rcc_canvas));
    } else {
        EXPECT_EQ(ui->objectiveText->text, "");
    }
}

// In challenge mode the text index is the level less one, so level 24 reads text 23, and levels 25
// and 27 open no briefing. In free mode levels 3 and 24 both read index 20.
INSTANTIATE_TEST_SUITE_P(Levels, BriefingTest, testing::Values(
    BriefingCase{"FirstLevel", PrefsManager::kChallengeMode, 1, 0},
    BriefingCase{"FuelLevel", PrefsManager::kChallengeMode, 3, 2},
    BriefingCase{"Level24", PrefsManager::kChallengeMode, 24, 23},
    BriefingCase{"Level25HasNone", PrefsManager::kChallengeMode, 25, -1},
    BriefingCase{"TaskLevelHasNone", PrefsManager::kChallengeMode, 27, -1},
    BriefingCase{"FreeModeShowsTheTwentyFirst", "free", 3, 20},
    BriefingCase{"FreeModeOnLevel24", "free", 24, 20},
    BriefingCase{"FreeModeOnTheMapHasNone", "free", 26, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerObjectTest, TheBriefingTextsAreTheGamesOwn) {
    Build();
    // Asserted rather than expected, since the lines below index up to 25 and would read past the
    // end of a shorter list.
    ASSERT_EQ(ui->ObjectiveText.size(), 26u);
    EXPECT_EQ(ui->ObjectiveText[0], ui->ObjectiveText[24]);
    EXPECT_EQ(ui->ObjectiveText[6], "Take 3 dirty cars from garage to service station.Also avoid hitting car.");
    EXPECT_EQ(ui->ObjectiveText[25].front(), ' ') << "the free-mode text keeps its leading blank";
}

TEST_F(UIManagerObjectTest, AShortBriefingListFromTheSceneIsSaidNotRead) {
    Stored(PrefsManager::kChallengeMode, 12, 0);
    {
        // This outer scope delays the wake-up beyond Build's own, so the list is already cut to
        // five entries when the start-up looks for level 12's text at index 11. Without it the
        // full list would be read first.
        engine::World::Build build(world);
        Build();
        ui->ObjectiveText.resize(5);
    }
    EXPECT_TRUE(Active(ui->ObjectivePanel)) << "the panel still holds the game";
    EXPECT_TRUE(log.Contains("has no briefing 11")) << log.Text();
}

// Dialog bubble and pause.

TEST_F(UIManagerObjectTest, TheBubbleShowsAfterItsDelayForThreeSecondsThenLeaves) {
    Build();
    // The delay ends at 0.5 s, the bubble starts to leave three seconds later at 3.5 s, and the
    // dialog closes at 4.5 s. The steps look at 0.45, 0.55, 3.45, 3.55, 4.45 and 4.55 s.
    ui->ShowDialogAfter("Wash the van", 0.5f);
    EXPECT_EQ(ui->DialogStatment, "Wash the van");
    Step(0.45);
    EXPECT_FALSE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_TRUE(Active(ui->Dialog));
    EXPECT_EQ(ui->dialogText->text, "Wash the van");
    Step(2.9);
    EXPECT_FALSE(leave->GetBool("out"));
    Step(0.1);
    EXPECT_TRUE(leave->GetBool("out"));
    Step(0.9);
    EXPECT_TRUE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_FALSE(Active(ui->Dialog));
}

TEST_F(UIManagerObjectTest, PauseFreezesTimeAndSilencesTheMixUntilResumed) {
    // A volume other than 1 shows that resuming brings back the stored setting and not simply full
    // volume.
    store.SetFloat("sounds", 0.7f);
    Build();
    Frame();
    ui->ShowPauseMenu();
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0);
    EXPECT_TRUE(Active(ui->pauseMenu));
    EXPECT_FALSE(Active(ui->rcc_canvas));
    // Frames still run during the pause, but game time must not advance over a whole stepped
    // second.
    const double frozen = world.Time().Seconds();
    Step(1);
    EXPECT_DOUBLE_EQ(world.Time().Seconds(), frozen);
    ui->HidePauseMenu();
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.7f);
    EXPECT_FALSE(Active(ui->pauseMenu));
    EXPECT_TRUE(Active(ui->rcc_canvas));
    EXPECT_EQ(Effects().clip->Name(), "click");
}

TEST_F(UIManagerObjectTest, ABubbleAnnouncedDuringThePauseShowsAfterIt) {
    Build();
    Frame();
    ui->ShowPauseMenu();
    ui->ShowDialogAfter("Paused", 1);
    // Two seconds pass, twice the delay, yet the bubble waits: its delay counts game time, which
    // stands still here. After the resume it still needs the full second, checked at 0.95 and 1.05
    // s.
    Step(2);
    EXPECT_FALSE(Active(ui->Dialog));
    ui->HidePauseMenu();
    Step(0.95);
    EXPECT_FALSE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_TRUE(Active(ui->Dialog));
    EXPECT_EQ(ui->dialogText->text, "Paused");
}

// Hit counters.

struct HitCase {
    const char* name;
    int value;
    const char* text;  // what the counter shows after it
    bool red;
    bool offer;
};

class HitTextTest : public UIManagerObjectTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTextTest, CountsAndWarnsAtTheLastHit) {
    const HitCase& c = GetParam();
    Build();
    Frame();
    // The text and colour are set by hand so that each case starts from the same state. The 3
    // shows that a negative value leaves the text alone, and the red shows that the call itself
    // turns it white.
    ui->hittext->text = "3";
    ui->hittext->color = {1, 0, 0, 1};
    ui->UpdateHitText(c.value, false);
    EXPECT_EQ(ui->hittext->text, c.text);
    // Red and white differ in the green channel, 0 against 1, so that one channel is enough to
    // tell them apart.
    EXPECT_EQ(ui->hittext->color.g, c.red ? 0.0f : 1.0f);
    EXPECT_EQ(Pulsing(ui->hittext), c.red);
    EXPECT_EQ(ui->getHitButton->ActiveSelf(), c.offer);
    // The clip is tested before its name is read, because in the cases without a warning no effect
    // may have played yet.
    EXPECT_EQ(Effects().clip && Effects().clip->Name() == "timer" && Effects().loop, c.red) << "the warning sound";
}

// Only a value of exactly 1 warns. Zero is written to the counter but brings no colour, pulse,
// offer or sound.
INSTANTIATE_TEST_SUITE_P(Values, HitTextTest, testing::Values(
    HitCase{"OneLeftWarns", 1, "1", true, true},
    HitCase{"NoneLeftIsWhite", 0, "0", false, false},
    HitCase{"NegativeKeepsTheTextAndTurnsWhite", -1, "3", false, false},
    HitCase{"TwoLeftIsWhite", 2, "2", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerObjectTest, AHitFlashesItsCopyForASecond) {
    Build();
    // The second argument asks for the flash. Both counters flash at once here and must each hide
    // their own copy after one second, seen at 0.95 and 1.05 s.
    ui->UpdateHitText(1, true);
    EXPECT_TRUE(ui->hittext2->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->getHitButton->ActiveSelf()) << "at the last hit the offer shows, flash or not";
    ui->UpdateHumanHitText(3, true);
    EXPECT_TRUE(ui->humanKilltest2->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->humankillText->text, "3");
    Step(0.95);
    EXPECT_TRUE(ui->hittext2->GetGameObject().ActiveSelf());
    Step(0.1);
    EXPECT_FALSE(ui->hittext2->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->humanKilltest2->GetGameObject().ActiveSelf());
    // Going back up to two hits has to end the pulse and withdraw the offer that the last hit
    // brought.
    ui->UpdateHitText(2, false);
    EXPECT_FALSE(Pulsing(ui->hittext));
    EXPECT_FALSE(ui->getHitButton->ActiveSelf());
}

// End of run.

TEST_F(UIManagerObjectTest, TheFailPanelShowsAfterItsDelayAndFreezesTheGameASecondLater) {
    // Level 38 is reported as Level 2 of mode 2: 36 levels come before that mode, so 38 - 36 = 2.
    Stored(PrefsManager::kChallengeMode, 38, 2);
    Build();
    Frame();
    ui->ShowLevelFailAfter(2, "Time up!", 1);
    // The guard is raised and the map hidden as soon as the request is made, not when the panel
    // appears; that is what keeps a second ending out during the delay.
    EXPECT_TRUE(ui->isAnyPanel);
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 0);
    Step(1.95);
    EXPECT_FALSE(Active(ui->levelFailMenu));
    Step(0.1);
    EXPECT_TRUE(Active(ui->levelFailMenu));
    EXPECT_EQ(ui->LevelfailSetment->text, "Time up!");
    EXPECT_FALSE(Active(ui->rcc_canvas));
    EXPECT_EQ(Effects().clip->Name(), "fail");
    EXPECT_FALSE(Music().IsPlaying()) << "a failed run ends in silence";
    // At 2.05 s the panel is open but time still runs. The freeze is due a second after the panel,
    // at 3 s, and the next step reaches 3.05 s.
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    Step(1.0);
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);

    const auto fails = Named("event", "LevelFail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["params"], nlohmann::json::parse(R"({"Mode 2": {"Level 2": "Time up!"}})"));
    // One start comes from the scene's own start-up and the second from the fail panel.
    EXPECT_EQ(Named("progression", "start").size(), 2u) << "the fail panel reports a start";
}

// A scene file wires the failure with its three arguments: a button whose click fails the run.
TEST_F(UIManagerObjectTest, AButtonWiredInASceneFileShowsTheFailPanelWithItsStatement) {
    // The project and scene are given as in-memory texts, so the test covers the whole way from
    // JSON to a click without files on disk. The three arguments are the delay, the statement and
    // the reason.
    engine::content::ContentFiles files;
    files.root = "content";
    files.texts["project.json"] = R"({ "tags": [], "layers": ["Default"], "buildList": ["FailWiring"] })";
    files.texts["scenes/FailWiring.json"] = R"({ "objects": [
        { "id": "UI", "name": "Canvas",
          "components": [ { "type": "UIManagerObject", "levelFailMenu": "#Failed", "LevelfailSetment": "#Statement",
                            "countinebutton": "#Continue" } ],
          "children": [
            { "id": "Failed", "active": false,
              "children": [ { "id": "Statement", "components": [ { "type": "Text" } ] }, { "id": "Continue" } ] },
            { "id": "GiveUp", "components": [ { "type": "Button", "onClick": [
                { "target": "#UI", "call": "UIManagerObject.ShowLevelFailAfter", "arg": [0.5, "Time up!", 1] } ] } ] } ] }
    ] })";
    std::vector<std::string> errors;
    const auto content = engine::content::Content::LoadFiles(files, errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    content->Install(world);
    ASSERT_TRUE(world.LoadScene("FailWiring"));
    Frame();
    // Build is not used here, so the fixture's ui pointer is still null and the UI made by the
    // scene is reached through its published instance. That scene wires only the fail panel's
    // three references, so the failure must also run with the other panels unset.
    UIManagerObject* wired = UIManagerObject::instance;
    ASSERT_NE(wired, nullptr);
    GameObject* button = world.Find("GiveUp");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(wired->isAnyPanel);
    Step(0.45);
    EXPECT_FALSE(Active(wired->levelFailMenu));
    Step(0.1);
    EXPECT_TRUE(Active(wired->levelFailMenu));
    EXPECT_EQ(wired->LevelfailSetment->text, "Time up!");
    EXPECT_EQ(wired->LevelFailReason, 1);
    EXPECT_TRUE(Active(wired->countinebutton)) << "a time-up may be continued";
}

struct ReasonCase {
    const char* name;
    int reason;
    bool continuable;
};

class FailReasonTest : public UIManagerObjectTest, public testing::WithParamInterface<ReasonCase> {};

TEST_P(FailReasonTest, OnlyReasonsBelowFourOfferTheContinue) {
    const ReasonCase& c = GetParam();
    Build();
    // The button is first put in the opposite state, so the call must really switch it, on for
    // reasons 1 to 3 and off for 4.
    ui->countinebutton->SetActive(!c.continuable);
    ui->ShowLevelFailAfter(0.2f, "Gone", c.reason);
    // Read without a step: the reason and the button are settled at the request, before the
    // panel's 0.2 s delay has passed.
    EXPECT_EQ(ui->countinebutton->ActiveSelf(), c.continuable);
    EXPECT_EQ(ui->LevelFailReason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Reasons, FailReasonTest, testing::Values(
    ReasonCase{"TimeUp", 1, true}, ReasonCase{"VehicleHits", 2, true}, ReasonCase{"Pedestrians", 3, true},
    ReasonCase{"NotContinuable", 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerObjectTest, AnEndOfRunRequestStopsTheWarning) {
    Build();
    Frame();
    // One hit left starts the looping warning, which would otherwise play on under the end panel.
    ui->UpdateHitText(1, false);
    ASSERT_TRUE(Effects().loop);
    ui->ShowLevelFailAfter(2, "Beware of hiting Car !", 2);
    // The loop flag and volume are reset at once, while the sound itself is checked as stopped
    // after the next frame.
    EXPECT_FALSE(Effects().loop);
    EXPECT_FLOAT_EQ(Effects().volume, 1);
    Frame();
    EXPECT_FALSE(Effects().IsPlaying());
}

TEST_F(UIManagerObjectTest, AFailWhileTheCompletePanelIsPendingChangesNothing) {
    Build();
    Frame();
    ui->ShowLevelCompleteAfter(2);
    // This fail has the shorter delay and would open first if it were accepted. The guard raised
    // by the completion refuses it, so its reason and statement are not stored either.
    ui->ShowLevelFailAfter(0.2f, "Beware of hiting Car !", 2);
    EXPECT_EQ(ui->LevelFailReason, 0);
    EXPECT_EQ(ui->statment, "");
    Step(2.1);
    EXPECT_TRUE(Active(ui->levelCompleteMenu));
    EXPECT_FALSE(Active(ui->levelFailMenu));
    EXPECT_TRUE(ui->isCompleteLevel);
}

TEST_F(UIManagerObjectTest, ACompleteWhileTheFailPanelIsPendingChangesNothing) {
    Build();
    Frame();
    ui->ShowLevelFailAfter(2, "Time up!", 1);
    // The same guard the other way round: the completion was asked for later but is due at 0.5 s,
    // and it must leave no panel, celebration or event behind.
    ui->ShowLevelCompleteAfter(0.5f);
    Step(2.1);
    EXPECT_TRUE(Active(ui->levelFailMenu));
    EXPECT_FALSE(Active(ui->levelCompleteMenu));
    EXPECT_FALSE(Active(ui->LevelCompleteCutScene));
    EXPECT_TRUE(Named("event", "LevelComplete").empty());
}

TEST_F(UIManagerObjectTest, AfterAContinueASecondFailShowsItsOwnStatementAndReason) {
    Build();
    Frame();
    ui->ShowLevelFailAfter(0.2f, "Time up!", 1);
    // Long enough for the 0.2 s delay and the freeze a second after it, so the continue starts
    // from a stopped game.
    Step(1.5);
    ASSERT_FLOAT_EQ(world.Time().Scale(), 0);
    // Continuing lowers the guard as well as closing the panel; with the guard still up the second
    // failure below would be refused.
    ui->HideLevelFail();
    EXPECT_FALSE(ui->isAnyPanel);
    EXPECT_FALSE(Active(ui->levelFailMenu));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    EXPECT_TRUE(Active(ui->rcc_canvas));

    // The new reason and statement replace the old ones, and reason 4 takes away the continue
    // button that reason 1 had offered.
    ui->ShowLevelFailAfter(0.5f, "Drive carefully Dont Let Loaded items fall down.", 4);
    EXPECT_EQ(ui->LevelFailReason, 4);
    EXPECT_FALSE(ui->countinebutton->ActiveSelf());
    Step(0.55);
    EXPECT_TRUE(Active(ui->levelFailMenu));
    EXPECT_EQ(ui->LevelfailSetment->text, "Drive carefully Dont Let Loaded items fall down.");
}

class CelebrationTest : public UIManagerObjectTest, public testing::WithParamInterface<int> {};

TEST_P(CelebrationTest, TheCompletePanelCelebratesFirstExceptInTheManualWash) {
    const int levelMode = GetParam();
    // Each level mode gets a level from its own range: 30 for mode 1 and 40 for mode 2, whose last
    // level is 46.
    Stored(PrefsManager::kChallengeMode, levelMode == 1 ? 30 : 40, levelMode);
    Build();
    Frame();
    ui->ShowLevelCompleteAfter(5);
    EXPECT_FALSE(Active(ui->rcc_canvas));
    EXPECT_EQ(Music().clip->Name(), "complete");
    Step(1.05);
    // The celebration is up after the first second and the complete panel follows at the requested
    // 5 s, checked at 5.05 s. Mode 2 skips the celebration but still waits the full delay.
    EXPECT_EQ(Active(ui->LevelCompleteCutScene), levelMode != 2);
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 0);
    EXPECT_FALSE(Active(ui->levelCompleteMenu));
    Step(4);
    EXPECT_TRUE(Active(ui->levelCompleteMenu));
}

INSTANTIATE_TEST_SUITE_P(LevelModes, CelebrationTest, testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 1 ? "MobileWash" : "ManualWash"); });

struct CompleteCase {
    const char* name;
    std::string_view mode;
    int level;
    int levelMode;
    const char* key;  // the complete event's parameter
    int local;
};

class CompleteEventTest : public UIManagerObjectTest, public testing::WithParamInterface<CompleteCase> {};

TEST_P(CompleteEventTest, CountsTheLevelWithinItsMode) {
    const CompleteCase& c = GetParam();
    Stored(c.mode, c.level, c.levelMode);
    Build();
    Frame();
    ui->ShowLevelCompleteAfter(0.5f);
    Step(0.55);
    const auto completes = Named("event", "LevelComplete");
    ASSERT_EQ(completes.size(), 1u);
    // The inner pair makes this a JSON object with one key, such as {"Mode  1": 1}, and the key's
    // two blanks are part of what is compared.
    EXPECT_EQ(completes[0]["params"], nlohmann::json({{c.key, c.local}}));
    const auto progression = Named("progression", "complete");
    ASSERT_EQ(progression.size(), 1u);
    // The progression line carries the stored level and level mode unchanged, so free mode on
    // level 26 reads "Mode 0 Level 26" here while its event says mode 3, level 1.
    EXPECT_EQ(progression[0]["text"], "Mode " + std::to_string(c.levelMode) + " Level " + std::to_string(c.level));
}

// The local number is the level less those before its mode: 27 - 26 = 1, 46 - 36 = 10, 25 - 0 =
// 25, and 26 - 25 = 1 in free mode.
INSTANTIATE_TEST_SUITE_P(Levels, CompleteEventTest, testing::Values(
    CompleteCase{"FirstMobileWash", PrefsManager::kChallengeMode, 27, 1, "Mode  1", 1},
    CompleteCase{"LastManualWash", PrefsManager::kChallengeMode, 46, 2, "Mode  2", 10},
    CompleteCase{"LastScenarioLevel", PrefsManager::kChallengeMode, 25, 0, "Mode  0", 25},
    CompleteCase{"FreeMode", "free", 26, 0, "Mode  3", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerObjectTest, TheTimeUpDialogFreezesTheGameUntilHidden) {
    Stored("free", 26, 0);
    Build();
    Frame();
    ui->ShowTimeUpAfter(2);
    // Unlike the fail panel, this dialog stops time as it opens, with no extra second in between.
    Step(2.05);
    EXPECT_TRUE(Active(ui->timeupsDialog));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);
    EXPECT_FALSE(ui->isAnyPanel) << "the time-up dialog is outside the guard";
    const auto fails = Named("event", "LevelFail");
    ASSERT_EQ(fails.size(), 1u);
    // A time-up has no statement, so the event carries an empty text under the free-mode names.
    EXPECT_EQ(fails[0]["params"], nlohmann::json::parse(R"({"Mode 3": {"Level 1": ""}})"));
    ui->HideTimeUp();
    EXPECT_FALSE(Active(ui->timeupsDialog));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    EXPECT_TRUE(Active(ui->rcc_canvas));
}

struct RequestCase {
    const char* name;
    const char* request;
    bool accepted;
    const char* statment;
    int reason;
};

class RequestLevelFailTest : public UIManagerObjectTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(RequestLevelFailTest, ReadsSecondsReasonAndTheRestAsTheStatement) {
    const RequestCase& c = GetParam();
    Build();
    // The request is a single string: the delay in seconds, the reason, then the rest as the
    // statement, with the blank before it dropped and any line break kept.
    ui->RequestLevelFail(c.request);
    EXPECT_EQ(ui->isAnyPanel, c.accepted);
    EXPECT_EQ(ui->statment, c.statment);
    EXPECT_EQ(ui->LevelFailReason, c.reason);
    EXPECT_EQ(log.Contains("RequestLevelFail needs"), !c.accepted) << log.Text();
}

// The statement may be missing but the two numbers may not, the delay may not be negative, and the
// reason must end at a blank, so "4x" is refused. A refused request is logged and leaves the
// guard, statement and reason untouched.
INSTANTIATE_TEST_SUITE_P(Requests, RequestLevelFailTest, testing::Values(
    RequestCase{"Drowned", "0.2 4 Drowned!!! \n Beware of sea Water.", true, "Drowned!!! \n Beware of sea Water.", 4},
    RequestCase{"NoStatement", "1 2", true, "", 2},
    RequestCase{"NoReason", "0.2 Drowned", false, "", 0},
    RequestCase{"NegativeDelay", "-1 1 Time up!", false, "", 0},
    RequestCase{"Empty", "", false, "", 0},
    RequestCase{"ReasonRunsIntoText", "0.2 4x Drowned", false, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the scene.

TEST_F(UIManagerObjectTest, HomeAndReplayLeaveThroughTheLoadingScreen) {
    world.RegisterScene("MenuScene", [](engine::World& w) { w.CreateObject("Menu"); });
    world.RegisterScene("GameplayFinal", [](engine::World& w) { w.CreateObject("Gameplay"); });
    Build();
    Frame();
    ui->RedirectToHome();
    EXPECT_TRUE(Active(ui->Loading));
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);
    EXPECT_EQ(loader->sceneName, "MenuScene");
    // The game is frozen at this point, so the loader has to advance without game time. After
    // three more frames the menu is there and the old UI has cleared its published pointer.
    Frame(3);
    EXPECT_GT(loader->progress, 0.5f) << "the bar moves while the game is paused";
    Frame(3);
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(UIManagerObject::instance, nullptr);
}

TEST_F(UIManagerObjectTest, WithoutALoaderUnderTheLoadingScreenTheSceneStillChanges) {
    world.RegisterScene("GameplayFinal", [](engine::World& w) { w.CreateObject("Gameplay"); });
    Build();
    // The loader is destroyed and given a frame to disappear before the replay, so the UI finds
    // none and has to change the scene itself.
    world.Destroy(loader->GetGameObject());
    Frame();
    ui->ReplayButtonEvent();
    EXPECT_TRUE(log.Contains("no SceneLoader under Loading")) << log.Text();
    Frame();
    EXPECT_NE(world.Find("Gameplay"), nullptr);
}

TEST_F(UIManagerObjectTest, TheDirtTutorialTakesOnlyItsFirstTap) {
    Build();
    GameObject& hand = world.CreateObject("Hand");
    GameObject& other = world.CreateObject("Other");
    ui->DirtTutorial = world.CreateObject("Tutorial");
    ui->OffAfterWait(&hand);
    // The second tap must not replace the remembered object, or the delayed switch-off would hide
    // the wrong one and leave the hand showing.
    ui->OffAfterWait(&other);
    EXPECT_EQ(ui->LastObject.Get(), &hand);
    // There are two delays from the one tap: the tutorial is gone by 0.15 s, while the tapped
    // object is still up then and gone by 2.65 s.
    Step(0.15);
    EXPECT_FALSE(ui->DirtTutorial->ActiveSelf());
    EXPECT_TRUE(hand.ActiveSelf());
    Step(2.5);
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_TRUE(log.Contains("without a level driver")) << "no driver in this scene to hand the tools back";
}

TEST_F(UIManagerObjectTest, WithoutATaskLevelTheConversationAndTimerSaySo) {
    Build();
    ui->NextInConversation();
    ui->StartMobileWashGame();
    EXPECT_TRUE(log.Contains("NextInConversation without a task level")) << log.Text();
    EXPECT_TRUE(log.Contains("StartMobileWashGame without a task level")) << log.Text();
    // The timer area opens even though there is no task level to start; only the message tells
    // that something is missing.
    EXPECT_TRUE(ui->timerText->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Active(ui->conversationPanel));
}

// The phone conversation against the level driver of the level tests' gameplay scene.
class UIConversationTest : public test::LevelStartFixture {};

TEST_F(UIConversationTest, ALevelWithoutLinesStartsPlayOnTheFirstNext) {
    Play(PrefsManager::kChallengeMode, 28, 1);  // a van level whose customer says nothing
    UIManagerObject& ui = *UIManagerObject::instance;
    ASSERT_TRUE(Active(ui.conversationPanel));
    // No player is selected while the conversation is open, so a filled value after the tap shows
    // that this tap started play.
    ASSERT_TRUE(LevelManger::instance->selectPlayer.empty());
    ui.NextInConversation();
    EXPECT_FALSE(LevelManger::instance->selectPlayer.empty());
    EXPECT_FALSE(Active(ui.conversationPanel));
    // With no lines to show the count stays at 0, and the level's 60 seconds are set as play
    // begins.
    EXPECT_EQ(ui.convoCount, 0);
    EXPECT_EQ(ui.timeLeft, 60);
}

TEST_F(UIConversationTest, ALineTypesOneCharacterAFrameEvenPausedAndATapSkipsIt) {
    Play(PrefsManager::kChallengeMode, 27, 1);  // "Hello?", "Bring the car round."
    UIManagerObject& ui = *UIManagerObject::instance;
    ui.NextInConversation();
    // Typing counts frames and not game time, so it goes on at scale 0. The tap shows "H" at once
    // and two frames bring it to "Hel".
    world.Time().SetScale(0);
    Frame(2);
    EXPECT_EQ(ui.conversationText->text, "Hel");
    // A tap during typing drops the rest of the line and starts the next, whose first character is
    // there before any frame has run.
    ui.NextInConversation();
    EXPECT_EQ(ui.conversationText->text, "B");
    // The line has 20 characters, so 19 more frames complete it; the frames left over must neither
    // add text nor move on to another line.
    Frame(30);
    EXPECT_EQ(ui.conversationText->text, "Bring the car round.");
    EXPECT_EQ(ui.convoCount, 2);
    ui.NextInConversation();
    EXPECT_FALSE(Active(ui.conversationPanel)) << "the tap after the last line starts play";
}

}  // namespace
}  // namespace game
