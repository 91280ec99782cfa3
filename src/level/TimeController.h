#pragma once
// The countdown of every run in the gameplay scene, on the level driver's object. It starts from
// the limit of the stored level (or free mode's own), shows minutes and seconds, warns in the last
// 15 seconds with a red pulsing display, the warning sound and the more-time button, and when the
// time is up asks the UI for the "Time up!" failure (level play) or the time-up dialog (free mode).
// Rewarded videos add time. It also keeps the elapsed time the level-complete panel shows.
//
// Driven by its frame tick and scaled time only: the game's pause and the modal panels set the
// time scale to 0, which holds the countdown; the level driver disables it when a scenario ends.
// The level driver shows the clock as play begins; a run this timer cannot time shows none.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class TimeController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TimeController>& s);

    // The seconds of the warning, of the rewards and of a restart after a failure.
    static constexpr float kWarningSeconds = 15;
    static constexpr float kMoreTimeSeconds = 120;
    static constexpr float kContinueSeconds = 60;
    static constexpr float kFreeModeMoreSeconds = 30;
    static constexpr float kRestartSeconds = 10;
    // The UI's failure panel and free mode's dialog come this long after the caption.
    static constexpr float kTimeUpPanelDelay = 2;

    engine::Ref<engine::Text> timecounterText;      // its object's Animator pulses during the warning
    engine::Ref<engine::Text> TimeUptext;           // the caption, shown when the time is up
    engine::Ref<engine::Text> timeOnLevelComplete;  // on the level-complete panel
    std::vector<int> timeToCompleteLevels;          // seconds, by level index (free mode's too)
    float timeToCompleteLevel = 0;                  // seconds left
    // The three statics are shared by every instance and cleared at start, so a new run (or a new
    // test world) never sees the last one's. The schema registers instance fields only, so content
    // and scripts cannot reach them; they see what they cause instead (the caption, the panels).
    static inline bool isTimeOver = false;  // the time-up step has run
    bool isTimerOn = false;                 // kept for content; nothing reads it
    static inline bool isGamePaused = false;  // holds the countdown; nothing in the game sets it
    int timeForFreeCoin = 0;  // the limit of a free-mode run, seconds
    bool checkIt = false;     // cleared at start; nothing else reads it
    bool isplayerwarning = false;  // the warning sound has started
    static inline bool isAttackMode = false;  // ten seconds of the limit have passed; nothing reads it
    int remainder = 0;  // the level index (LEVEL - 1) the limit was taken at
    engine::Ref<engine::GameObject> getTimeButton;  // the more-time offer, shown during the warning
    float totalTime = 0;  // seconds counted down so far
    int showseconds = 0;  // of totalTime: seconds within the minute
    int showmint = 0;     // of totalTime: whole minutes
    std::string valueShow;  // showseconds as two digits
    bool isrewardAlready = false;  // time has been granted in this run: no warning again
    engine::Color newcolor{1, 1, 1, 1};  // last written to the countdown by a reward

    void Start() override;
    void Update() override;

    // Rewarded videos: the more-time button (+120 s), the continue after "Time up!" (+60 s; the UI
    // closes the failure panel), and free mode's time-up dialog (+30 s, and the dialog closes).
    void TimeReward();
    void TimeReward60Sec();
    void TimeRewardFreeMode();
    // Counts down again from 10 seconds, as after a fresh time-up.
    void starton_failtime();

private:
    void AddTime(float seconds);
    void Warn();
    void TimeUp();
    void ShowElapsed();
    // The limit the level started with; ten seconds under it is attack mode.
    float startLimit_ = 0;
};

}  // namespace game
