#pragma once
// The gameplay scene's UI: the HUD (timer, task text, hit counters, minimap, pause), the briefing
// panel of the early levels, the phone conversation of the car-wash levels, the dialog bubble
// that announces a task, the paint progress bar, and the end-of-run panels (level complete,
// level failed, time up). It also reports the run's start, complete and fail to analytics and
// leaves the scene for the menu or a replay.
//
// Everything else of a run reaches it through `instance`. Its widgets are wired in the scene and
// several callers switch them directly, so the widget fields are part of what it offers. The
// world's time scale is the game's pause: the briefing, the pause menu, the time-up dialog and the
// fail panel (a second after it shows) set it to 0. The first end-of-run request wins: later ones
// are dropped until a continue clears the failed panel (HideLevelFail).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class UIManagerObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<UIManagerObject>& s);

    static inline UIManagerObject* instance = nullptr;

    // Panels and groups, shown and hidden through their active flag.
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> levelCompleteMenu;  // its own behaviours store the progress and count the reward
    engine::Ref<engine::GameObject> levelFailMenu;
    engine::Ref<engine::GameObject> ObjectivePanel;  // the briefing of the early levels
    engine::Ref<engine::GameObject> ContinuePannel;
    engine::Ref<engine::GameObject> Loading;  // a child carries the SceneLoader that changes scene
    engine::Ref<engine::GameObject> timeupsDialog;  // free mode's time up
    engine::Ref<engine::GameObject> Dialog;  // its first child's Animator plays the leave ("out")
    engine::Ref<engine::GameObject> conversationPanel;
    engine::Ref<engine::GameObject> rcc_canvas;  // the HUD's driving controls canvas
    engine::Ref<engine::GameObject> RccInnerControl;
    engine::Ref<engine::GameObject> miniMap;  // its parent is the minimap HUD
    engine::Ref<engine::GameObject> LevelCompleteCutScene;  // the celebration
    engine::Ref<engine::GameObject> DirtTutorial;
    engine::Ref<engine::GameObject> countinebutton;  // the failed panel's continue video
    engine::Ref<engine::GameObject> getHitButton;       // offers more vehicle hits
    engine::Ref<engine::GameObject> getHitHumanButton;  // offers more pedestrian hits
    engine::Ref<engine::GameObject> nextConversationButton;
    // The task widgets the level driver switches.
    engine::Ref<engine::GameObject> waterSupplyButton;  // its first child is its hint
    engine::Ref<engine::GameObject> resetButton;
    engine::Ref<engine::GameObject> polishDragArea;  // its first child is its hint
    engine::Ref<engine::GameObject> completePolishButton;
    engine::Ref<engine::GameObject> autoCompletePolish;
    engine::Ref<engine::Transform> polishHandle;
    engine::Ref<engine::GameObject> faddingImage;  // full-screen fade of the car wash stations
    // The paint progress bar's stages: a third, two thirds, done.
    engine::Ref<engine::GameObject> effect1;
    engine::Ref<engine::GameObject> effect2;
    engine::Ref<engine::GameObject> effect3;

    // Widgets.
    engine::Ref<engine::CanvasGroup> MapCanvas;  // the minimap HUD: opacity 1 shown, 0 hidden
    engine::Ref<engine::Text> timerText;         // its parent is the timer area
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> LevelfailSetment;  // the failed panel's statement
    engine::Ref<engine::Text> hittext;           // vehicle hits left
    engine::Ref<engine::Text> hittext2;          // its flash copy
    engine::Ref<engine::Text> humankillText;     // pedestrian hits left
    engine::Ref<engine::Text> humanKilltest2;    // its flash copy
    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::Text> conversationText;
    engine::Ref<engine::Text> currentTaskText;  // written by the level driver
    engine::Ref<engine::Image> paintProgressBar;  // its parent is the whole bar
    engine::Ref<engine::Image> waterFillBar;      // driven by the level driver; its parent is the bar
    engine::Ref<engine::Image> polishBarImage;    // driven by the level driver

    // Wired in the scene for what it shows; nothing here writes them.
    engine::Ref<engine::GameObject> handPointer;
    engine::Ref<engine::Text> handText;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> EndGame;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Transform> position;
    engine::Ref<engine::Text> rewardtext;
    engine::Ref<engine::Text> timetocompleteLevel;
    engine::Ref<engine::Text> paintProgressBarText;
    engine::Ref<engine::GameObject> polishBar;
    engine::Ref<engine::GameObject> LEVEL_SPAWN_MANAGER;

    // Run state.
    float timer = 200;  // shown in timerText at start-up
    int currLevel = 0;  // the stored level, read at start-up
    std::vector<std::string> ObjectiveText;  // briefing texts by level index; the scene may replace them
    engine::Ref<engine::GameObject> LastObject;  // what the dirt tutorial hides when it is done
    bool isOne = false;  // the dirt tutorial's tap has been taken
    int convoCount = 0;  // conversation lines shown so far
    engine::RoutineHandle conversationCoroutine;  // the running typewriter; not content
    int timeLeft = 0;    // the level's levelTime, copied when play begins
    bool isAnyPanel = false;  // an end-of-run panel is pending or shown
    bool isCompleteLevel = false;
    std::string statment;  // of the last accepted fail request
    int LevelFailReason = 0;  // 1 time up, 2 vehicle hits, 3 pedestrians: continuable; 4 not
    std::string DialogStatment;

    UIManagerObject();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // HUD.
    void ShowGamePlay();
    // Also hides the paint progress bar; ShowGamePlay leaves it to whoever owns it.
    void HideGamePlay();
    // The bar's fill, and its stage effects past a third, two thirds and (nearly) full. A value
    // of a third or less leaves the effects as they are: the callers clear effect3 themselves.
    void UpdateBarProgress(float progressValue);
    // Play begins: the timer area, the task level's time, the HUD; the conversation closes.
    void StartMobileWashGame();
    // The timer area, shown as play begins in every kind of run. A run the level timer does not
    // count (it switches itself off at its start) shows no clock, whichever of the two starts first.
    void ShowTimer();
    void HideTimer();

    // Briefing panel: pauses the game until its close button (DisableObjectivePanel).
    void ShowStatment();
    void DisableObjectivePanel();

    // Shows STATMENT in the dialog bubble after TIME seconds of scaled time, for 3 seconds plus
    // its 1-second leave. Several may run at once on the same bubble.
    void ShowDialogAfter(std::string statment, float time);
    // The next line of the level's phone conversation, or play once every line has been shown.
    void NextInConversation();

    // Dirt tutorial: the first tap closes it and, 2.5 s later, hands the paint tools back and
    // hides CURRENTOBJECT.
    void OffAfterWait(engine::GameObject* currentObject);
    void offDirtTutorialNow();
    void offOtherObjectNow();

    // Hit counters: VALUE hits left (a negative value leaves the text); ISEFFECT flashes the copy
    // for a second. At 1 left the counter turns red and pulses, the warning sounds and the offer
    // of more hits shows.
    void UpdateHitText(int value, bool iseffect);
    void UpdateHumanHitText(int value, bool iseffect);
    void OffHitText();
    void OffHitTextNow();

    // End of run.
    void ShowLevelCompleteAfter(float time);
    void InvokeCompleted();
    void ShowLevelComplete();
    // FAILREASON as LevelFailReason; reasons below 4 offer the continue video.
    void ShowLevelFailAfter(float time, std::string LevelFailStatment, int failreason);
    // ShowLevelFailAfter in one string, "SECONDS REASON STATEMENT" (e.g. "0.2 4 Drowned!!!"), kept
    // for the content and scripts that call it so; new wiring calls ShowLevelFailAfter with its three
    // arguments. Malformed requests are logged and dropped.
    void RequestLevelFail(const std::string& request);
    void LevelFail();
    void ShowTimeUpAfter(float time);
    void ShowTimeUps();
    void MakeTimeZero();
    void HideLevelFail();
    void HideTimeUp();
    void HideLevelComplete();

    // Buttons.
    void ShowPauseMenu();
    void HidePauseMenu();
    void RedirectHome();
    void RedirectToHome();
    void ReplayButtonEvent();
    void Reset();
    void ShowContinue();
    void HideContinue();

private:
    engine::Routine DialogRoutine(std::string statment, float time);
    engine::Routine Typewriter(std::string line);
    // The counters share one rule on their own widgets and delayed call.
    void UpdateCounter(engine::Text* counter, engine::Text* flash, engine::GameObject* offer, const char* offFlash,
                       int value, bool iseffect);
    // Through the loading screen's SceneLoader (straight through the world when there is none).
    void LoadThroughLoadingScreen(const char* scene);
    void SetTimeScale(float scale);
};

}  // namespace game
