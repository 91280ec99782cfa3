#pragma once
// The gameplay scene's UI: the HUD, the phone conversation of the car-wash levels and the dialog
// bubble that announces a task. Everything else of a run reaches it through `instance`; its
// widgets are wired in the scene and several callers switch them directly. So far it holds what
// the level start needs; the end-of-run panels, the briefing and the counters come later.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {

class UIManagerObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<UIManagerObject>& s);

    static inline UIManagerObject* instance = nullptr;

    // Panels and groups, shown and hidden through their active flag.
    engine::Ref<engine::GameObject> Dialog;  // its first child's Animator plays the leave ("out")
    engine::Ref<engine::GameObject> conversationPanel;
    engine::Ref<engine::GameObject> rcc_canvas;  // the HUD's driving controls canvas
    engine::Ref<engine::GameObject> RccInnerControl;
    engine::Ref<engine::GameObject> miniMap;  // its parent is the minimap HUD
    engine::Ref<engine::GameObject> DirtTutorial;
    engine::Ref<engine::GameObject> nextConversationButton;

    // Widgets.
    engine::Ref<engine::CanvasGroup> MapCanvas;  // the minimap HUD: opacity 1 shown, 0 hidden
    engine::Ref<engine::Text> timerText;         // its parent is the timer area
    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::Text> conversationText;
    engine::Ref<engine::Image> paintProgressBar;  // its parent is the whole bar

    // Run state.
    int convoCount = 0;  // conversation lines shown so far
    engine::RoutineHandle conversationCoroutine;  // the running typewriter; not content
    int timeLeft = 0;    // the level's levelTime, copied when play begins
    std::string DialogStatment;

    void Awake() override;
    void OnDestroy() override;

    void ShowGamePlay();
    // Also hides the paint progress bar; ShowGamePlay leaves it to whoever owns it.
    void HideGamePlay();
    void StartMobileWashGame();
    // Shows STATMENT in the dialog bubble after TIME seconds of scaled time, for 3 seconds plus
    // its 1-second leave. Several may run at once on the same bubble.
    void ShowDialogAfter(std::string statment, float time);
    // The next line of the level's phone conversation, or play once every line has been shown.
    void NextInConversation();

    // ---- Task widgets, hit counters and the end-of-run requests (with the level driver's tasks) ----
    // The level driver switches these widgets directly while a task runs.
    engine::Ref<engine::Text> currentTaskText;
    engine::Ref<engine::GameObject> waterSupplyButton;  // its first child is the hint
    engine::Ref<engine::GameObject> resetButton;
    engine::Ref<engine::Image> waterFillBar;  // its parent is the whole bar
    engine::Ref<engine::GameObject> polishDragArea;  // its first child is the hint
    engine::Ref<engine::Image> polishBarImage;  // its parent is the whole bar
    engine::Ref<engine::Transform> polishHandle;
    engine::Ref<engine::GameObject> completePolishButton;
    engine::Ref<engine::GameObject> autoCompletePolish;
    // The end-of-run panels.
    engine::Ref<engine::GameObject> levelCompleteMenu;
    engine::Ref<engine::GameObject> levelFailMenu;
    engine::Ref<engine::GameObject> LevelCompleteCutScene;
    engine::Ref<engine::GameObject> countinebutton;  // the continue video offer on the fail panel
    engine::Ref<engine::Text> LevelfailSetment;
    // Hits left: the counter, its flash copy and the offer of more. An Animator on a counter's
    // object is its pulse, running while one hit is left.
    engine::Ref<engine::Text> hittext;
    engine::Ref<engine::GameObject> getHitButton;
    engine::Ref<engine::Text> humankillText;
    engine::Ref<engine::Text> humanKilltest2;
    engine::Ref<engine::GameObject> getHitHumanButton;
    // The first accepted complete or fail request holds until a continue video clears it.
    bool isAnyPanel = false;
    bool isCompleteLevel = false;
    std::string statment;     // of the last fail request
    int LevelFailReason = 0;  // 1 time up, 2 vehicle hits, 3 pedestrians, 4 no continue

    void ShowLevelCompleteAfter(float time);
    void ShowLevelFailAfter(float time, std::string LevelFailStatment, int failreason);
    void InvokeCompleted();
    void ShowLevelComplete();
    void LevelFail();
    // The fail panel freezes the game a second after it is shown.
    void MakeTimeZero();
    // VALUE pedestrian hits left; ISEFFECT flashes the change for a second.
    void UpdateHumanHitText(int value, bool iseffect);
    void OffHitTextNow();
    // ---- end of the task block ----

private:
    engine::Routine DialogRoutine(std::string statment, float time);
    engine::Routine Typewriter(std::string line);
};

}  // namespace game
