/*
 * Runs the gameplay screen: it switches panels, writes HUD texts, freezes and resumes the world
 * through its time scale, and reports the run to analytics. Awake publishes the instance that
 * other code calls, OnEnable may open the briefing, and Start fills the timer text and starts the
 * music. Complete and fail requests must first pass the isAnyPanel flag, then reach their panels
 * through delayed calls made by method name. Panels that interrupt play pair HideGamePlay with a
 * later ShowGamePlay. Leaving the scene goes through one loading helper.
 */
#include "ui/UIManagerObject.h"

#include "level/LevelManger.h"
#include "level/LevelObjectives.h"
#include "level/TimeController.h"
#include "progress/Data.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"

#include "platform/analytics/Analytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/SceneLoader.h"
#include "platform/tween/ScaleTween.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

constexpr const char* kDriveBriefing =
    "Drive Car to destination following arrows.Beware you have limited time.Also avoid hitting car.";
// Free mode shows this briefing whatever level is stored.
constexpr std::size_t kFreeModeBriefing = 20;
// Challenge levels above this one have no briefing text.
constexpr int kLastBriefedLevel = 25;
// Runs with a stored level up to this one open paused on the briefing.
constexpr int kLastLevelBriefedAtStart = 24;
// The pedestrian hits left that OnEnable writes into the counter.
constexpr int kPedestrianHits = 5;
// A counter at this many hits left warns.
constexpr int kLastHit = 1;
// Fail reasons from this one on cannot be continued with a video.
constexpr int kFirstNotContinuable = 4;

constexpr engine::Color kWarningRed{1, 0, 0, 1};
constexpr engine::Color kCounterWhite{1, 1, 1, 1};

// Index i holds the briefing of level i + 1, because ShowStatment subtracts one: level 3 reads
// index 2, the fuel station text.
std::vector<std::string> DefaultBriefings() {
    std::vector<std::string> texts{
        kDriveBriefing,
        "Drive car to Parking Slot.Beware you have limited time.Also avoid hitting car.",
        "Drive car to fuel station for refilling.Beware you have limited time.Also avoid hitting car.",
        "Drive car to auto workshop for maintenance.Beware you have limited time.Also avoid hitting car.",
        "Drive car to tyre shop.Beware you have limited time.Also avoid hitting car.",
        "Drive car to paint shop for some paint work.Beware you have limited time.Also avoid hitting car.",
        "Take 3 dirty cars from garage to service station.Also avoid hitting car.",
        "Take all 3 washed cars from service station to park in garrage.Also avoid hitting car.",
    };
    // Eight texts are written out above, so this fills indexes 8 to 24 with the driving text. That
    // covers kFreeModeBriefing at 20 and the last briefed level at 24. The text pushed next lands
    // at 25, so inserting an entry earlier shifts which level reads which text.
    texts.resize(25, kDriveBriefing);
    texts.push_back(
        " Drive Car to destination following arrows.Beware you have limited time and collect more and more coins.");
    return texts;
}

// Returns a pointer into the current objective, not a copy, so callers use it at once and do not
// store it. It is null when there is no level driver or the driver has no objective, and both
// callers log that case.
const TaskHandler* CurrentLevel() {
    const LevelManger* driver = LevelManger::instance;
    if (!driver || !driver->levelObjective) return nullptr;
    return &driver->levelObjective->taskHandler;
}

// Callers test the result, so a scene without a sound manager runs without these sounds.
SoundManager* Sound() { return SoundManager::Instance; }

void StopWarning() {
    if (SoundManager* sound = Sound()) sound->OffPlayTimmerSound();
}

void Click() {
    if (SoundManager* sound = Sound()) sound->PlayOneShotSounds(sound->click);
}

// Hides through opacity and not through the active flag, so the map's object itself stays active.
void SetMapOpacity(const engine::Ref<engine::CanvasGroup>& map, float alpha) {
    if (map) map->alpha = alpha;
}

// "Mode 1 Level 27": the progression events' text.
std::string ProgressionText() {
    // The stored level goes in unchanged here, whereas the complete and fail events use
    // LocalLevelNumber. Mode 1 level 27 is therefore "Level 27" in this text and level 1 in those
    // events.
    return "Mode " + std::to_string(PrefsManager::GetLevelMode()) + " Level " +
           std::to_string(PrefsManager::GetCurrentLevel());
}

void Progression(std::string_view status) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Current()) log->Progression(status, ProgressionText());
}

// The complete and fail events count levels within their mode: (mode, number in the mode), and
// every free-mode run is (3, 1).
struct LocalLevel {
    int mode;
    int level;
};

// Takes an offset off the stored level. In mode 1, level 26 stays 26, 27 becomes 1 and 30 becomes
// 4; in mode 2, level 36 stays 36 and 37 becomes 1. Other modes pass through unchanged. Free mode
// is tested first, so the stored mode and level play no part in it.
LocalLevel LocalLevelNumber() {
    if (PrefsManager::IsFreeMode()) return {3, 1};
    const int mode = PrefsManager::GetLevelMode();
    const int level = PrefsManager::GetCurrentLevel();
    if (mode == 1 && level > 26) return {mode, level - 26};
    if (mode == 2 && level >= 37) return {mode, level - 36};
    return {mode, level};
}

void SendFail(const std::string& statment) {
    const LocalLevel local = LocalLevelNumber();
    Data::SendFailEvent(local.mode, local.level, statment);
}

// The timer shows whole seconds as they stand ("200"), fractions only when there are some.
std::string TimerText(float seconds) {
    // 200 equals its own floor and prints as "200"; 12.5 does not and goes on to %g, which gives
    // "12.5" without the trailing zeros that std::to_string would add.
    if (std::floor(seconds) == seconds) return std::to_string(static_cast<long long>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

// The pulse is optional: a counter whose object has no ScaleTween changes its colour only.
void SetPulse(engine::Text& counter, bool on) {
    if (auto* pulse = counter.GetGameObject().GetComponent<engine::ScaleTween>()) pulse->SetEnabled(on);
}

}  // namespace

// These strings are the names that scene wiring and the Invoke calls below go by, odd spellings
// included. Renaming a member means changing its string, its Invoke callers and the content
// together. conversationCoroutine is absent because a running routine is not content.
void UIManagerObject::Describe(engine::Schema<UIManagerObject>& s) {
    s.Field("pauseMenu", &UIManagerObject::pauseMenu)
        .Field("levelCompleteMenu", &UIManagerObject::levelCompleteMenu)
        .Field("levelFailMenu", &UIManagerObject::levelFailMenu)
        .Field("ObjectivePanel", &UIManagerObject::ObjectivePanel)
        .Field("ContinuePannel", &UIManagerObject::ContinuePannel)
        .Field("Loading", &UIManagerObject::Loading)
        .Field("timeupsDialog", &UIManagerObject::timeupsDialog)
        .Field("Dialog", &UIManagerObject::Dialog)
        .Field("conversationPanel", &UIManagerObject::conversationPanel)
        .Field("rcc_canvas", &UIManagerObject::rcc_canvas)
        .Field("RccInnerControl", &UIManagerObject::RccInnerControl)
        .Field("miniMap", &UIManagerObject::miniMap)
        .Field("LevelCompleteCutScene", &UIManagerObject::LevelCompleteCutScene)
        .Field("DirtTutorial", &UIManagerObject::DirtTutorial)
        .Field("countinebutton", &UIManagerObject::countinebutton)
        .Field("getHitButton", &UIManagerObject::getHitButton)
        .Field("getHitHumanButton", &UIManagerObject::getHitHumanButton)
        .Field("nextConversationButton", &UIManagerObject::nextConversationButton)
        .Field("waterSupplyButton", &UIManagerObject::waterSupplyButton)
        .Field("resetButton", &UIManagerObject::resetButton)
        .Field("polishDragArea", &UIManagerObject::polishDragArea)
        .Field("completePolishButton", &UIManagerObject::completePolishButton)
        .Field("autoCompletePolish", &UIManagerObject::autoCompletePolish)
        .Field("polishHandle", &UIManagerObject::polishHandle)
        .Field("faddingImage", &UIManagerObject::faddingImage)
        .Field("effect1", &UIManagerObject::effect1)
        .Field("effect2", &UIManagerObject::effect2)
        .Field("effect3", &UIManagerObject::effect3)
        .Field("MapCanvas", &UIManagerObject::MapCanvas)
        .Field("timerText", &UIManagerObject::timerText)
        .Field("objectiveText", &UIManagerObject::objectiveText)
        .Field("LevelfailSetment", &UIManagerObject::LevelfailSetment)
        .Field("hittext", &UIManagerObject::hittext)
        .Field("hittext2", &UIManagerObject::hittext2)
        .Field("humankillText", &UIManagerObject::humankillText)
        .Field("humanKilltest2", &UIManagerObject::humanKilltest2)
        .Field("dialogText", &UIManagerObject::dialogText)
        .Field("conversationText", &UIManagerObject::conversationText)
        .Field("currentTaskText", &UIManagerObject::currentTaskText)
        .Field("paintProgressBar", &UIManagerObject::paintProgressBar)
        .Field("waterFillBar", &UIManagerObject::waterFillBar)
        .Field("polishBarImage", &UIManagerObject::polishBarImage)
        .Field("handPointer", &UIManagerObject::handPointer)
        .Field("handText", &UIManagerObject::handText)
        .Field("skipButton", &UIManagerObject::skipButton)
        .Field("EndGame", &UIManagerObject::EndGame)
        .Field("coinsText", &UIManagerObject::coinsText)
        .Field("position", &UIManagerObject::position)
        .Field("rewardtext", &UIManagerObject::rewardtext)
        .Field("timetocompleteLevel", &UIManagerObject::timetocompleteLevel)
        .Field("paintProgressBarText", &UIManagerObject::paintProgressBarText)
        .Field("polishBar", &UIManagerObject::polishBar)
        .Field("LEVEL_SPAWN_MANAGER", &UIManagerObject::LEVEL_SPAWN_MANAGER)
        .Field("timer", &UIManagerObject::timer)
        .Field("currLevel", &UIManagerObject::currLevel)
        .Field("ObjectiveText", &UIManagerObject::ObjectiveText)
        .Field("LastObject", &UIManagerObject::LastObject)
        .Field("isOne", &UIManagerObject::isOne)
        .Field("convoCount", &UIManagerObject::convoCount)
        .Field("timeLeft", &UIManagerObject::timeLeft)
        .Field("isAnyPanel", &UIManagerObject::isAnyPanel)
        .Field("isCompleteLevel", &UIManagerObject::isCompleteLevel)
        .Field("statment", &UIManagerObject::statment)
        .Field("LevelFailReason", &UIManagerObject::LevelFailReason)
        .Field("DialogStatment", &UIManagerObject::DialogStatment)
        .Method("ShowGamePlay", &UIManagerObject::ShowGamePlay)
        .Method("HideGamePlay", &UIManagerObject::HideGamePlay)
        .Method("UpdateBarProgress", &UIManagerObject::UpdateBarProgress)
        .Method("StartMobileWashGame", &UIManagerObject::StartMobileWashGame)
        .Method("ShowStatment", &UIManagerObject::ShowStatment)
        .Method("DisableObjectivePanel", &UIManagerObject::DisableObjectivePanel)
        .Method("NextInConversation", &UIManagerObject::NextInConversation)
        .Method("OffAfterWait", &UIManagerObject::OffAfterWait)
        .Method("offDirtTutorialNow", &UIManagerObject::offDirtTutorialNow)
        .Method("offOtherObjectNow", &UIManagerObject::offOtherObjectNow)
        .Method("OffHitText", &UIManagerObject::OffHitText)
        .Method("OffHitTextNow", &UIManagerObject::OffHitTextNow)
        .Method("ShowLevelCompleteAfter", &UIManagerObject::ShowLevelCompleteAfter)
        .Method("InvokeCompleted", &UIManagerObject::InvokeCompleted)
        .Method("ShowLevelComplete", &UIManagerObject::ShowLevelComplete)
        .Method("ShowLevelFailAfter", &UIManagerObject::ShowLevelFailAfter)
        .Method("RequestLevelFail", &UIManagerObject::RequestLevelFail)
        .Method("LevelFail", &UIManagerObject::LevelFail)
        .Method("ShowTimeUpAfter", &UIManagerObject::ShowTimeUpAfter)
        .Method("ShowTimeUps", &UIManagerObject::ShowTimeUps)
        .Method("MakeTimeZero", &UIManagerObject::MakeTimeZero)
        .Method("HideLevelFail", &UIManagerObject::HideLevelFail)
        .Method("HideTimeUp", &UIManagerObject::HideTimeUp)
        .Method("HideLevelComplete", &UIManagerObject::HideLevelComplete)
        .Method("ShowPauseMenu", &UIManagerObject::ShowPauseMenu)
        .Method("HidePauseMenu", &UIManagerObject::HidePauseMenu)
        .Method("RedirectHome", &UIManagerObject::RedirectHome)
        .Method("RedirectToHome", &UIManagerObject::RedirectToHome)
        .Method("ReplayButtonEvent", &UIManagerObject::ReplayButtonEvent)
        .Method("Reset", &UIManagerObject::Reset)
        .Method("ShowContinue", &UIManagerObject::ShowContinue)
        .Method("HideContinue", &UIManagerObject::HideContinue)
        .Singleton(&UIManagerObject::instance);
}

// The built-in briefings go in at construction, so a scene's own list can replace them later and
// an object without one still has texts.
UIManagerObject::UIManagerObject() : ObjectiveText(DefaultBriefings()) {}

// Start-up: the engine runs Awake, OnEnable and Start in this order as the scene starts.

void UIManagerObject::Awake() { instance = this; }

void UIManagerObject::OnEnable() {
    // The stored level decides this in free mode too; ShowStatment then picks the free-mode text
    // by itself. From level 25 on, this class does not pause the start.
    if (PrefsManager::GetCurrentLevel() <= kLastLevelBriefedAtStart) ShowStatment();
    // No flash, since nothing has been hit yet. The call also puts the counter in its calm state:
    // white, no pulse, offer hidden.
    UpdateHumanHitText(kPedestrianHits, false);
}

void UIManagerObject::Start() {
    currLevel = PrefsManager::GetCurrentLevel();
    if (timerText) timerText->text = TimerText(timer);
    // The listener volume is static and ShowPauseMenu leaves it at 0, so a replay taken from the
    // pause menu gets its sound back here.
    engine::AudioListener::volume = PrefsManager::GetSound();
    if (SoundManager* sound = Sound()) sound->PlayAudio(sound->BgSound);
    Progression("start");
}

void UIManagerObject::OnDestroy() {
    // If a newer object's Awake has already run, the pointer belongs to that one, and clearing it
    // would cut callers off from the live UI.
    if (instance == this) instance = nullptr;
}

void UIManagerObject::SetTimeScale(float scale) { GetWorld().Time().SetScale(scale); }

// HUD.

void UIManagerObject::ShowGamePlay() {
    engine::SetActive(rcc_canvas, true);
    SetMapOpacity(MapCanvas, 1);
}

void UIManagerObject::HideGamePlay() {
    engine::SetActive(rcc_canvas, false);
    if (engine::GameObject* bar = engine::ParentOf(paintProgressBar.Get())) bar->SetActive(false);
    SetMapOpacity(MapCanvas, 0);
}

void UIManagerObject::UpdateBarProgress(float progressValue) {
    if (paintProgressBar) paintProgressBar->fillAmount = progressValue;
    // The tests are separate and not an else chain, so a value that jumps ahead still ends in the
    // right stage. 0.5 leaves effect1 on; 0.7 switches effect1 on and off again and leaves
    // effect2; 1.0 passes through all three blocks and leaves effect3. The last bound is 0.99, so
    // a fill that stops just short of 1 still counts as done.
    if (progressValue > 0.33f) engine::SetActive(effect1, true);
    if (progressValue > 0.66f) {
        engine::SetActive(effect2, true);
        engine::SetActive(effect1, false);
    }
    if (progressValue > 0.99f) {
        engine::SetActive(effect3, true);
        engine::SetActive(effect2, false);
        engine::SetActive(effect1, false);
    }
}

void UIManagerObject::StartMobileWashGame() {
    ShowTimer();
    if (const TaskHandler* level = CurrentLevel()) {
        // A single copy: this class does not count timeLeft down. Without a task level the old
        // value stays, and the HUD still opens.
        timeLeft = level->levelTime;
    } else {
        engine::Log::Error("[ui] UIManagerObject: StartMobileWashGame without a task level; timeLeft stays ", timeLeft);
    }
    ShowGamePlay();
    engine::SetActive(conversationPanel, false);
}

void UIManagerObject::ShowTimer() {
    const TimeController* clock = GetWorld().FindObjectOfType<TimeController>();
    // Leaves the area as it is instead of hiding it. A scene with no TimeController at all does
    // get the timer area; only one that is present but disabled prevents it.
    if (clock && !clock->Enabled()) return;
    if (engine::GameObject* timerArea = engine::ParentOf(timerText.Get())) timerArea->SetActive(true);
}

void UIManagerObject::HideTimer() {
    if (engine::GameObject* timerArea = engine::ParentOf(timerText.Get())) timerArea->SetActive(false);
}

// Briefing panel.

void UIManagerObject::ShowStatment() {
    int index = static_cast<int>(kFreeModeBriefing);
    // Level 1 reads index 0 and level 25 reads index 24. Level 26 returns before anything is
    // paused or shown, so calling this for a later level has no effect. Free mode skips that
    // limit.
    if (!PrefsManager::IsFreeMode()) {
        const int level = PrefsManager::GetCurrentLevel();
        if (level > kLastBriefedLevel) return;
        index = level - 1;
    }
    // The scene may supply a shorter list, and a stored level of 0 would give index -1. Either
    // case is logged, but the panel still opens, so the pause below always comes with the panel
    // that ends it.
    if (index >= 0 && index < static_cast<int>(ObjectiveText.size())) {
        if (objectiveText) objectiveText->text = ObjectiveText[static_cast<std::size_t>(index)];
    } else {
        engine::Log::Error("[ui] UIManagerObject on '", GetGameObject().Path(), "': ObjectiveText (", ObjectiveText.size(),
                           " texts) has no briefing ", index, "; the panel keeps its text");
    }
    SetTimeScale(0);
    engine::SetActive(ObjectivePanel, true);
    HideGamePlay();
}

// Undoes the three closing steps of ShowStatment. The briefing froze the world, so play cannot go
// on until this has run.
void UIManagerObject::DisableObjectivePanel() {
    SetTimeScale(1);
    engine::SetActive(ObjectivePanel, false);
    ShowGamePlay();
}

// Dialog bubble.

void UIManagerObject::ShowDialogAfter(std::string statment, float time) {
    // The field is copied before the parameter is moved away. It holds only the latest request,
    // while each routine carries its own text, so overlapping requests still show the line they
    // were given.
    DialogStatment = statment;
    StartRoutine(DialogRoutine(std::move(statment), time));
}

// The string is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine UIManagerObject::DialogRoutine(std::string statment, float time) {
    co_await engine::WaitSeconds{time};
    if (dialogText) dialogText->text = statment;
    engine::SetActive(Dialog, true);
    co_await engine::WaitSeconds{3};
    // The child count is checked before GetChild(0). A bubble without a child or an Animator skips
    // the leave animation and is simply switched off a second later.
    if (Dialog && Dialog->GetTransform().ChildCount() > 0) {
        if (auto* leave = Dialog->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Animator>()) {
            leave->SetBool("out", true);
        }
    }
    // Leaves time for the leave animation before the bubble goes. With a delay of 0.5 the bubble
    // opens at 0.5 s, starts to leave at 3.5 s and is off at 4.5 s.
    co_await engine::WaitSeconds{1};
    engine::SetActive(Dialog, false);
}

// Phone conversation.

void UIManagerObject::NextInConversation() {
    const TaskHandler* level = CurrentLevel();
    if (!level) {
        engine::Log::Error("[ui] UIManagerObject: NextInConversation without a task level; nothing to say");
        return;
    }
    // With three lines, the first three calls show indexes 0 to 2 and the fourth starts the game;
    // an empty conversation starts it on the first call. The driver needs no null test here,
    // because CurrentLevel returned a level from it.
    if (convoCount >= static_cast<int>(level->conversatoin.size())) {
        LevelManger::instance->StartGame();
        return;
    }
    // A tap while a line is still typing skips to the next line.
    if (conversationCoroutine) StopRoutine(conversationCoroutine);
    // Two typewriters would push their characters into the same text and mix the lines, so the
    // former one has to be stopped before this one starts.
    conversationCoroutine = StartRoutine(Typewriter(level->conversatoin[static_cast<std::size_t>(convoCount)]));
    ++convoCount;
}

engine::Routine UIManagerObject::Typewriter(std::string line) {
    if (conversationText) conversationText->text.clear();
    if (SoundManager* sound = Sound()) sound->PlayOneShotSounds(sound->typingClip);
    for (const char c : line) {
        if (conversationText) conversationText->text.push_back(c);
        // One character a frame, in real frames: typing goes on while the game is paused.
        co_await engine::WaitEndOfFrame{};
    }
    // Ends the typing sound with the last character, whatever the clip's own length.
    if (SoundManager* sound = Sound()) sound->StopOneShotClip();
}

// Dirt tutorial.

void UIManagerObject::OffAfterWait(engine::GameObject* currentObject) {
    // Only the first tap counts. A second one would schedule the closing again and replace
    // LastObject before offOtherObjectNow has hidden it.
    if (isOne) return;
    Invoke("offDirtTutorialNow", 0.1f);
    LastObject = currentObject ? engine::Ref<engine::GameObject>(*currentObject) : engine::Ref<engine::GameObject>();
    isOne = true;
}

void UIManagerObject::offDirtTutorialNow() {
    engine::SetActive(DirtTutorial, false);
    // The second link of the chain: the tutorial closes 0.1 s after the tap and the tools follow
    // 2.5 s later, about 2.6 s in all.
    Invoke("offOtherObjectNow", 2.5f);
}

void UIManagerObject::offOtherObjectNow() {
    if (LevelManger* driver = LevelManger::instance) {
        engine::SetActive(driver->PaintSprey, true);
    } else {
        engine::Log::Error("[ui] UIManagerObject: the dirt tutorial ends without a level driver; no tools to hand back");
    }
    // Runs in both cases, so the object goes away even when there is no driver to give tools back
    // to.
    engine::SetActive(LastObject, false);
}

// Hit counters.

void UIManagerObject::UpdateHitText(int value, bool iseffect) {
    UpdateCounter(hittext.Get(), hittext2.Get(), getHitButton.Get(), "OffHitText", value, iseffect);
}

void UIManagerObject::UpdateHumanHitText(int value, bool iseffect) {
    UpdateCounter(humankillText.Get(), humanKilltest2.Get(), getHitHumanButton.Get(), "OffHitTextNow", value, iseffect);
}

void UIManagerObject::UpdateCounter(engine::Text* counter, engine::Text* flash, engine::GameObject* offer,
                                    const char* offFlash, int value, bool iseffect) {
    // Each call starts by withdrawing the offer, and only exactly one hit left brings it back. A
    // refill from 1 to 5 therefore removes the button without any extra call.
    if (offer) offer->SetActive(false);
    if (value >= 0) {
        if (counter) counter->text = std::to_string(value);
        if (iseffect) {
            if (flash) flash->GetGameObject().SetActive(true);
            // Invoke takes a method name and passes no argument, so each counter needs its own
            // hiding method: OffHitText for vehicles, OffHitTextNow for pedestrians.
            Invoke(offFlash, 1);
            if (offer) offer->SetActive(false);
        }
        // The return in this block keeps the reset below from undoing the warning. 0, 2 or a
        // negative value falls through to white without a pulse. The warning sound is not stopped
        // by that reset; StopWarning does it when the run ends.
        if (value == kLastHit) {
            if (SoundManager* sound = Sound()) sound->PlayTimmerSound();
            if (counter) {
                counter->color = kWarningRed;
                SetPulse(*counter, true);
            }
            if (offer) offer->SetActive(true);
            return;
        }
    }
    if (counter) {
        counter->color = kCounterWhite;
        SetPulse(*counter, false);
    }
}

void UIManagerObject::OffHitText() {
    if (hittext2) hittext2->GetGameObject().SetActive(false);
}

void UIManagerObject::OffHitTextNow() {
    if (humanKilltest2) humanKilltest2->GetGameObject().SetActive(false);
}

// End of run.

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    // The flag is set below as soon as the request is accepted, not when the menu opens. A crash
    // during the delay therefore cannot put a fail panel on top of the completion.
    if (isAnyPanel) return;
    HideGamePlay();
    // Two independent delays: with a time of 5, the celebration comes after 1 second and the menu
    // after 5. A time below 1 would bring the menu first.
    Invoke("InvokeCompleted", 1);
    Invoke("ShowLevelComplete", time);
    isAnyPanel = true;
    StopWarning();
    if (SoundManager* sound = Sound()) sound->PlayAudio(sound->LevelComplete);
    StopWarning();
}

void UIManagerObject::InvokeCompleted() {
    // Mode 2 goes without the celebration and still gets the menu. The map is hidden once more
    // below, which also covers a ShowGamePlay made since the request.
    if (PrefsManager::GetLevelMode() != 2) engine::SetActive(LevelCompleteCutScene, true);
    SetMapOpacity(MapCanvas, 0);
}

void UIManagerObject::ShowLevelComplete() {
    // Set when the menu opens, not when completion was requested; during the delay only isAnyPanel
    // tells that the run is over. Unlike a fail, completion leaves the time scale alone.
    isCompleteLevel = true;
    engine::SetActive(levelCompleteMenu, true);
    Progression("complete");
    const LocalLevel local = LocalLevelNumber();
    Data::SendCompleteEvent(local.mode, local.level);
    SetMapOpacity(MapCanvas, 0);
}

void UIManagerObject::ShowLevelFailAfter(float time, std::string LevelFailStatment, int failreason) {
    if (isAnyPanel) return;
    // LevelFail is invoked by name without arguments, so the statement and reason wait in fields.
    // They are written only after the guard, so a dropped request cannot change the text of the
    // one already pending.
    LevelFailReason = failreason;
    statment = std::move(LevelFailStatment);
    Invoke("LevelFail", time);
    isAnyPanel = true;
    StopWarning();
    SetMapOpacity(MapCanvas, 0);
    // Set both ways on each accepted request, because the button keeps its state from an earlier
    // fail in the same run: reason 2 shows it, reason 4 hides it.
    engine::SetActive(countinebutton, failreason < kFirstNotContinuable);
}

void UIManagerObject::RequestLevelFail(const std::string& request) {
    // "SECONDS REASON STATEMENT": the statement is the rest of the line after one blank.
    const char* const end = request.data() + request.size();
    const char* p = request.data();
    float seconds = -1;
    int reason = 0;
    bool ok = false;
    // from_chars stops at the first character it cannot use, so the blank after each number is
    // checked by hand. For "0.2 4 Drowned!!!" it reads 0.2 and stops on the blank, then reads 4
    // and stops on the next, and p ends on the D. It skips no leading blanks, so a doubled blank
    // before the reason makes the request malformed.
    if (auto parsed = std::from_chars(p, end, seconds); parsed.ec == std::errc{} && parsed.ptr < end && *parsed.ptr == ' ') {
        p = parsed.ptr + 1;
        if (auto number = std::from_chars(p, end, reason); number.ec == std::errc{} && (number.ptr == end || *number.ptr == ' ')) {
            // The statement may be missing: "1 2" leaves p at the end and gives an empty text.
            // Further blanks inside the statement are kept.
            p = number.ptr == end ? end : number.ptr + 1;
            // Refuses a negative delay, and also "nan", for which the comparison is false.
            ok = seconds >= 0;
        }
    }
    if (!ok) {
        engine::Log::Error("[ui] UIManagerObject on '", GetGameObject().Path(),
                           "': RequestLevelFail needs \"SECONDS REASON STATEMENT\", got \"", request, "\"; nothing is shown");
        return;
    }
    ShowLevelFailAfter(seconds, std::string(p, end), reason);
}

void UIManagerObject::LevelFail() {
    if (SoundManager* sound = Sound()) sound->PlayOneShotSoundsFail(sound->levelFail);
    engine::SetActive(levelFailMenu, true);
    if (LevelfailSetment) LevelfailSetment->text = statment;
    SendFail(statment);
    SetMapOpacity(MapCanvas, 0);
    // The game freezes a second after the panel shows, once its sound and its entry have played.
    Invoke("MakeTimeZero", 1);
    HideGamePlay();
    // Status start, not fail: the progression reports have always been sent so.
    Progression("start");
}

void UIManagerObject::ShowTimeUpAfter(float time) { Invoke("ShowTimeUps", time); }

void UIManagerObject::ShowTimeUps() {
    SendFail(statment);
    engine::SetActive(timeupsDialog, true);
    // Freezes at once, where LevelFail lets a second pass through MakeTimeZero.
    SetTimeScale(0);
    HideGamePlay();
}

void UIManagerObject::MakeTimeZero() { SetTimeScale(0); }

// Resumes a run that had ended, from the fail panel or the time-up dialog. Clearing isAnyPanel is
// essential: while it stays set, ShowLevelCompleteAfter and ShowLevelFailAfter drop every request,
// and the continued run could not end through them.
void UIManagerObject::HideLevelFail() {
    engine::SetActive(levelFailMenu, false);
    engine::SetActive(timeupsDialog, false);
    SetTimeScale(1);
    ShowGamePlay();
    isAnyPanel = false;
}

// Leaves isAnyPanel alone, because ShowTimeUps does not set it.
void UIManagerObject::HideTimeUp() {
    engine::SetActive(timeupsDialog, false);
    SetTimeScale(1);
    ShowGamePlay();
}

// isAnyPanel stays set, so a completed run accepts no second ending after its menu is closed.
void UIManagerObject::HideLevelComplete() { engine::SetActive(levelCompleteMenu, false); }

// Buttons.

void UIManagerObject::ShowPauseMenu() {
    SetTimeScale(0);
    engine::SetActive(pauseMenu, true);
    Click();
    // Sounds play on in real time, so the pause silences the whole mix.
    engine::AudioListener::volume = 0;
    HideGamePlay();
}

void UIManagerObject::HidePauseMenu() {
    SetTimeScale(1);
    engine::SetActive(pauseMenu, false);
    // Reads the stored setting instead of a volume saved at the pause, so a change stored
    // meanwhile takes effect. It comes before Click, which would otherwise play into the muted
    // mix.
    engine::AudioListener::volume = PrefsManager::GetSound();
    Click();
    ShowGamePlay();
}

void UIManagerObject::RedirectHome() {
    SetTimeScale(1);
    engine::SetActive(Loading, true);
    LoadThroughLoadingScreen("MenuScene");
    Click();
}

void UIManagerObject::RedirectToHome() {
    // The difference from RedirectHome: the world is held frozen while the menu scene loads.
    SetTimeScale(0);
    engine::SetActive(Loading, true);
    LoadThroughLoadingScreen("MenuScene");
    Click();
}

void UIManagerObject::ReplayButtonEvent() {
    engine::SetActive(Loading, true);
    // The pause menu and the fail panel leave the world at scale 0, so it is set running again
    // before the load begins.
    SetTimeScale(1);
    LoadThroughLoadingScreen("GameplayFinal");
    Click();
}

void UIManagerObject::LoadThroughLoadingScreen(const char* scene) {
    // The callers switch Loading on first, so the loader's screen is already up. An unwired
    // Loading and one without a loader among its children end the same way, in the direct load
    // below.
    engine::SceneLoader* loader = Loading ? Loading->GetComponentInChildren<engine::SceneLoader>() : nullptr;
    if (loader) {
        loader->LoadScene(scene);
        return;
    }
    // The player asked to leave: go without the progress bar rather than stay.
    engine::Log::Error("[ui] UIManagerObject on '", GetGameObject().Path(),
                       "': no SceneLoader under Loading; loading '", scene, "' without the loading screen");
    GetWorld().LoadScene(scene);
}

// Closes the panel and unfreezes the world, no more. Unlike HideLevelFail it does not bring the
// HUD back or clear isAnyPanel, so further complete and fail requests stay dropped.
void UIManagerObject::Reset() {
    engine::SetActive(levelFailMenu, false);
    SetTimeScale(1);
}

// Switches the panel only; the time scale and isAnyPanel are left to the caller.
void UIManagerObject::ShowContinue() { engine::SetActive(ContinuePannel, true); }

void UIManagerObject::HideContinue() { engine::SetActive(ContinuePannel, false); }

}  // namespace game

ENGINE_REGISTER(game::UIManagerObject)
