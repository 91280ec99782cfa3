#include "ui/UIManagerObject.h"

#include "level/LevelManger.h"
#include "level/LevelObjectives.h"
#include "progress/SoundManager.h"

#include "platform/anim/Animator.h"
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

}  // namespace game

ENGINE_REGISTER(game::UIManagerObject)
