#include "ui/UIManagerObject.h"

#include "level/LevelManger.h"
#include "level/LevelObjectives.h"
#include "level/LevelNumbering.h"
#include "progress/Data.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"

#include "platform/analytics/Analytics.h"

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The object a widget sits under: the bar, area or HUD it is part of.
engine::GameObject* ParentOf(const engine::Component* widget) {
    if (!widget) return nullptr;
    engine::Transform* parent = widget->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

const TaskHandler* CurrentLevel() {
    const LevelManger* driver = LevelManger::instance;
    if (!driver || !driver->levelObjective) return nullptr;
    return &driver->levelObjective->taskHandler;
}

// ---- task block helpers ----
constexpr engine::Color kWarningRed{1, 0, 0, 1};
constexpr engine::Color kCounterWhite{1, 1, 1, 1};

std::string ProgressionText() {
    return "Mode " + std::to_string(PrefsManager::GetLevelMode()) + " Level " + std::to_string(PrefsManager::GetCurrentLevel());
}

void SendProgression(std::string_view status) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Current()) log->Progression(status, ProgressionText());
}

// The number the analytics count a level by within its mode.
int ReportedLevel(int level, int levelMode) {
    if (levelMode == 1 && level > 26) return level - 26;
    if (levelMode == 2 && level >= 37) return level - 36;
    return level;
}

void SetPulse(const engine::Text& counter, bool on) {
    if (auto* pulse = counter.GetGameObject().GetComponent<engine::Animator>()) pulse->SetEnabled(on);
}
// ---- end of the task block helpers ----

}  // namespace

void UIManagerObject::Describe(engine::Schema<UIManagerObject>& s) {
    s.Field("Dialog", &UIManagerObject::Dialog)
        .Field("conversationPanel", &UIManagerObject::conversationPanel)
        .Field("rcc_canvas", &UIManagerObject::rcc_canvas)
        .Field("RccInnerControl", &UIManagerObject::RccInnerControl)
        .Field("miniMap", &UIManagerObject::miniMap)
        .Field("DirtTutorial", &UIManagerObject::DirtTutorial)
        .Field("nextConversationButton", &UIManagerObject::nextConversationButton)
        .Field("MapCanvas", &UIManagerObject::MapCanvas)
        .Field("timerText", &UIManagerObject::timerText)
        .Field("dialogText", &UIManagerObject::dialogText)
        .Field("conversationText", &UIManagerObject::conversationText)
        .Field("paintProgressBar", &UIManagerObject::paintProgressBar)
        .Field("convoCount", &UIManagerObject::convoCount)
        .Field("timeLeft", &UIManagerObject::timeLeft)
        .Field("DialogStatment", &UIManagerObject::DialogStatment)
        .Method("ShowGamePlay", &UIManagerObject::ShowGamePlay)
        .Method("HideGamePlay", &UIManagerObject::HideGamePlay)
        .Method("StartMobileWashGame", &UIManagerObject::StartMobileWashGame)
        .Method("NextInConversation", &UIManagerObject::NextInConversation)
        // ---- task block ----
        .Field("currentTaskText", &UIManagerObject::currentTaskText)
        .Field("waterSupplyButton", &UIManagerObject::waterSupplyButton)
        .Field("resetButton", &UIManagerObject::resetButton)
        .Field("waterFillBar", &UIManagerObject::waterFillBar)
        .Field("polishDragArea", &UIManagerObject::polishDragArea)
        .Field("polishBarImage", &UIManagerObject::polishBarImage)
        .Field("polishHandle", &UIManagerObject::polishHandle)
        .Field("completePolishButton", &UIManagerObject::completePolishButton)
        .Field("autoCompletePolish", &UIManagerObject::autoCompletePolish)
        .Field("levelCompleteMenu", &UIManagerObject::levelCompleteMenu)
        .Field("levelFailMenu", &UIManagerObject::levelFailMenu)
        .Field("LevelCompleteCutScene", &UIManagerObject::LevelCompleteCutScene)
        .Field("countinebutton", &UIManagerObject::countinebutton)
        .Field("LevelfailSetment", &UIManagerObject::LevelfailSetment)
        .Field("hittext", &UIManagerObject::hittext)
        .Field("getHitButton", &UIManagerObject::getHitButton)
        .Field("humankillText", &UIManagerObject::humankillText)
        .Field("humanKilltest2", &UIManagerObject::humanKilltest2)
        .Field("getHitHumanButton", &UIManagerObject::getHitHumanButton)
        .Field("isAnyPanel", &UIManagerObject::isAnyPanel)
        .Field("isCompleteLevel", &UIManagerObject::isCompleteLevel)
        .Field("statment", &UIManagerObject::statment)
        .Field("LevelFailReason", &UIManagerObject::LevelFailReason)
        .Method("ShowLevelCompleteAfter", &UIManagerObject::ShowLevelCompleteAfter)
        .Method("InvokeCompleted", &UIManagerObject::InvokeCompleted)
        .Method("ShowLevelComplete", &UIManagerObject::ShowLevelComplete)
        .Method("LevelFail", &UIManagerObject::LevelFail)
        .Method("MakeTimeZero", &UIManagerObject::MakeTimeZero)
        .Method("OffHitTextNow", &UIManagerObject::OffHitTextNow)
        // ---- end of the task block ----
        .Singleton(&UIManagerObject::instance);
}

void UIManagerObject::Awake() { instance = this; }

void UIManagerObject::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManagerObject::ShowGamePlay() {
    SetActive(rcc_canvas, true);
    if (MapCanvas) MapCanvas->alpha = 1;
}

void UIManagerObject::HideGamePlay() {
    SetActive(rcc_canvas, false);
    if (engine::GameObject* bar = ParentOf(paintProgressBar.Get())) bar->SetActive(false);
    if (MapCanvas) MapCanvas->alpha = 0;
}

void UIManagerObject::StartMobileWashGame() {
    if (engine::GameObject* timerArea = ParentOf(timerText.Get())) timerArea->SetActive(true);
    if (const TaskHandler* level = CurrentLevel()) {
        timeLeft = level->levelTime;
    } else {
        engine::Log::Error("[ui] UIManagerObject: StartMobileWashGame without a task level; timeLeft stays ", timeLeft);
    }
    ShowGamePlay();
    SetActive(conversationPanel, false);
}

void UIManagerObject::ShowDialogAfter(std::string statment, float time) {
    DialogStatment = statment;
    StartRoutine(DialogRoutine(std::move(statment), time));
}

engine::Routine UIManagerObject::DialogRoutine(std::string statment, float time) {
    co_await engine::WaitSeconds{time};
    if (dialogText) dialogText->text = statment;
    SetActive(Dialog, true);
    co_await engine::WaitSeconds{3};
    if (Dialog && Dialog->GetTransform().ChildCount() > 0) {
        if (auto* leave = Dialog->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Animator>()) {
            leave->SetBool("out", true);
        }
    }
    co_await engine::WaitSeconds{1};
    SetActive(Dialog, false);
}

void UIManagerObject::NextInConversation() {
    const TaskHandler* level = CurrentLevel();
    if (!level) {
        engine::Log::Error("[ui] UIManagerObject: NextInConversation without a task level; nothing to say");
        return;
    }
    if (convoCount >= static_cast<int>(level->conversatoin.size())) {
        LevelManger::instance->StartGame();
        return;
    }
    // A tap while a line is still typing skips to the next line.
    if (conversationCoroutine) StopRoutine(conversationCoroutine);
    conversationCoroutine = StartRoutine(Typewriter(level->conversatoin[static_cast<std::size_t>(convoCount)]));
    ++convoCount;
}

engine::Routine UIManagerObject::Typewriter(std::string line) {
    if (conversationText) conversationText->text.clear();
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->typingClip);
    for (const char c : line) {
        if (conversationText) conversationText->text.push_back(c);
        // One character a frame, in real frames: typing goes on while the game is paused.
        co_await engine::WaitEndOfFrame{};
    }
    // TODO(audio): SoundManager's StopOneShotClip, a no-op the service does not have yet.
}

// ---- Task widgets, hit counters and the end-of-run requests ----

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    if (isAnyPanel) return;  // the first end-of-run request wins
    HideGamePlay();
    Invoke("InvokeCompleted", 1);
    Invoke("ShowLevelComplete", time);
    isAnyPanel = true;
    if (SoundManager* sound = SoundManager::Instance) {
        sound->OffPlayTimmerSound();
        sound->PlayAudio(sound->LevelComplete);
        sound->OffPlayTimmerSound();
    }
}

void UIManagerObject::ShowLevelFailAfter(float time, std::string LevelFailStatment, int failreason) {
    if (isAnyPanel) return;
    LevelFailReason = failreason;
    statment = std::move(LevelFailStatment);
    Invoke("LevelFail", time);
    isAnyPanel = true;
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
    if (MapCanvas) MapCanvas->alpha = 0;
    // A run lost to the sea, a dropped load or a missed coin goal cannot be continued.
    SetActive(countinebutton, failreason < 4);
}

void UIManagerObject::InvokeCompleted() {
    if (PrefsManager::GetLevelMode() != 2) SetActive(LevelCompleteCutScene, true);
    if (MapCanvas) MapCanvas->alpha = 0;
}

void UIManagerObject::ShowLevelComplete() {
    isCompleteLevel = true;
    SetActive(levelCompleteMenu, true);
    SendProgression("complete");
    if (PrefsManager::IsFreeMode()) {
        Data::SendCompleteEvent(3, 1);
    } else {
        const int levelMode = PrefsManager::GetLevelMode();
        Data::SendCompleteEvent(levelMode, ReportedLevel(PrefsManager::GetCurrentLevel(), levelMode));
    }
    if (MapCanvas) MapCanvas->alpha = 0;
}

void UIManagerObject::LevelFail() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSoundsFail(sound->levelFail);
    SetActive(levelFailMenu, true);
    if (LevelfailSetment) LevelfailSetment->text = statment;
    if (PrefsManager::IsFreeMode()) {
        Data::SendFailEvent(3, 1, statment);
    } else {
        const int levelMode = PrefsManager::GetLevelMode();
        Data::SendFailEvent(levelMode, ReportedLevel(PrefsManager::GetCurrentLevel(), levelMode), statment);
    }
    if (MapCanvas) MapCanvas->alpha = 0;
    Invoke("MakeTimeZero", 1);
    HideGamePlay();
    // The progression service counts a failed run as a new start of the level.
    SendProgression("start");
}

void UIManagerObject::MakeTimeZero() { Time().SetScale(0); }

void UIManagerObject::UpdateHumanHitText(int value, bool iseffect) {
    SetActive(getHitHumanButton, false);
    if (value >= 0) {
        if (humankillText) humankillText->text = std::to_string(value);
        if (iseffect) {
            if (humanKilltest2) humanKilltest2->GetGameObject().SetActive(true);
            Invoke("OffHitTextNow", 1);
            SetActive(getHitHumanButton, false);
        }
        if (value == 1) {
            // The last hit allowed: warn, and offer more.
            if (SoundManager* sound = SoundManager::Instance) sound->PlayTimmerSound();
            if (humankillText) {
                humankillText->color = kWarningRed;
                SetPulse(*humankillText, true);
            }
            SetActive(getHitHumanButton, true);
            return;
        }
    }
    if (humankillText) {
        humankillText->color = kCounterWhite;
        SetPulse(*humankillText, false);
    }
}

void UIManagerObject::OffHitTextNow() {
    if (humanKilltest2) humanKilltest2->GetGameObject().SetActive(false);
}

// ---- end of the task block ----

}  // namespace game

ENGINE_REGISTER(game::UIManagerObject)
