#include "level/TimeController.h"

#include "level/LevelNumbering.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include <cmath>
#include <string>

namespace game {
namespace {

constexpr engine::Color kWarningRed{1, 0, 0, 1};
constexpr engine::Color kCountdownWhite{1, 1, 1, 1};
constexpr const char* kTimeUpCaption = "Time's Up You Are Late ";
constexpr const char* kTimeUpStatement = "Time up!";
constexpr int kTimeUpReason = 1;
// Attack mode begins this many seconds into the level's limit.
constexpr float kAttackAfterSeconds = 10;

// Truncates toward zero like a plain cast, but a value a script or a long run pushed out of the
// int range (or NaN) cannot make the cast undefined.
int Whole(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2.0e9f) return 2000000000;
    if (value <= -2.0e9f) return -2000000000;
    return static_cast<int>(value);
}

// "0" + minutes + ":" + seconds, the seconds padded to two digits: 125.4 s shows 02:05 and ten
// minutes 010:00. Seconds keep the sign of T, as a plain remainder does.
std::string Countdown(float t) {
    const int seconds = Whole(t) % 60;
    const int minutes = Whole(std::fabs(t / 60));
    return "0" + std::to_string(minutes) + ":" + (seconds >= 10 ? "" : "0") + std::to_string(seconds);
}

bool PanelOpen() {
    const UIManagerObject* ui = UIManagerObject::instance;
    return ui && ui->isAnyPanel;
}

void StopWarningSound() {
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
}

void SetPulse(const engine::Ref<engine::Text>& countdown, bool on) {
    if (!countdown) return;
    if (auto* pulse = countdown->GetGameObject().GetComponent<engine::Animator>()) pulse->SetEnabled(on);
}

}  // namespace

void TimeController::Describe(engine::Schema<TimeController>& s) {
    s.Field("timecounterText", &TimeController::timecounterText)
        .Field("TimeUptext", &TimeController::TimeUptext)
        .Field("timeOnLevelComplete", &TimeController::timeOnLevelComplete)
        .Field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
        .Field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
        .Field("isTimerOn", &TimeController::isTimerOn)
        .Field("timeForFreeCoin", &TimeController::timeForFreeCoin)
        .Field("checkIt", &TimeController::checkIt)
        .Field("isplayerwarning", &TimeController::isplayerwarning)
        .Field("remainder", &TimeController::remainder)
        .Field("getTimeButton", &TimeController::getTimeButton)
        .Field("totalTime", &TimeController::totalTime)
        .Field("showseconds", &TimeController::showseconds)
        .Field("showmint", &TimeController::showmint)
        .Field("valueShow", &TimeController::valueShow)
        .Field("isrewardAlready", &TimeController::isrewardAlready)
        .Field("newcolor", &TimeController::newcolor)
        .Method("TimeReward", &TimeController::TimeReward)
        .Method("TimeReward60Sec", &TimeController::TimeReward60Sec)
        .Method("TimeRewardFreeMode", &TimeController::TimeRewardFreeMode)
        .Method("starton_failtime", &TimeController::starton_failtime);
}

// Start-up.

void TimeController::Start() {
    const int level = PrefsManager::GetCurrentLevel();
    const bool freeMode = PrefsManager::IsFreeMode();
    const auto hasLimit = [this](int index) { return index >= 0 && index < static_cast<int>(timeToCompleteLevels.size()); };
    remainder = level - 1;
    if (!hasLimit(remainder)) {
        // The level driver plays a stored number it does not know as the first level; the limit
        // follows the level that is played. Free mode's limit is its own, so the index is moot there.
        const int played = LevelNumbering::IndexOf(level);
        if (!freeMode && played != remainder) {
            engine::Log::Warning("[level] TimeController on '", GetGameObject().Path(), "': timeToCompleteLevels (",
                                 timeToCompleteLevels.size(), " limits) has none for LEVEL ", level,
                                 "; using the limit of level index ", played, ", the level played");
        }
        remainder = played;
    }
    if (hasLimit(remainder)) {
        startLimit_ = static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(remainder)]);
        timeToCompleteLevel = startLimit_;
    } else if (!freeMode) {
        // Failing the player at once for a gap in the scene would be worse than a run without a
        // limit: this one is not timed.
        engine::Log::Error("[level] TimeController on '", GetGameObject().Path(), "': timeToCompleteLevels (",
                           timeToCompleteLevels.size(), " limits) has no limit for level index ", remainder,
                           "; this run is not timed");
        SetEnabled(false);
        // The level driver may already have shown the clock as play began.
        if (UIManagerObject* ui = UIManagerObject::instance) ui->HideTimer();
    }
    if (freeMode) {
        timeToCompleteLevel = static_cast<float>(timeForFreeCoin);
        if (!hasLimit(remainder)) startLimit_ = timeToCompleteLevel;
    }
    isAttackMode = false;
    checkIt = false;
    isTimeOver = false;
    isGamePaused = false;
}

// The frame tick: the display is written from the time left as the frame began, so the frame that
// runs out still shows 00:00.

void TimeController::Update() {
    const std::string countdown = Countdown(timeToCompleteLevel);

    // Counting stops at the first frame that takes the time below 0.
    if (timeToCompleteLevel >= 0 && !isGamePaused) {
        const float delta = Time().Delta();
        timeToCompleteLevel -= delta;
        totalTime += delta;
    }
    if (timeToCompleteLevel <= startLimit_ - kAttackAfterSeconds) isAttackMode = true;
    if (timeToCompleteLevel <= kWarningSeconds && !isplayerwarning && !isrewardAlready) Warn();
    if (timeToCompleteLevel < 0 && !isTimeOver) TimeUp();

    if (timecounterText) timecounterText->text = countdown;
    ShowElapsed();
}

void TimeController::Warn() {
    if (timecounterText) timecounterText->color = kWarningRed;
    SetPulse(timecounterText, true);
    engine::SetActive(getTimeButton, true);
    // The sound would play over an end-of-run panel: it waits until the panel closes, while the
    // red display and the offer are put back every frame meanwhile.
    if (PanelOpen()) return;
    if (SoundManager* sound = SoundManager::Instance) sound->PlayTimmerSound();
    isplayerwarning = true;
}

void TimeController::TimeUp() {
    if (TimeUptext) {
        TimeUptext->GetGameObject().SetActive(true);
        TimeUptext->text = kTimeUpCaption;
    }
    if (UIManagerObject* ui = UIManagerObject::instance) {
        if (PrefsManager::IsFreeMode()) {
            ui->ShowTimeUpAfter(kTimeUpPanelDelay);
        } else {
            ui->ShowLevelFailAfter(kTimeUpPanelDelay, kTimeUpStatement, kTimeUpReason);
        }
    } else {
        engine::Log::Error("[level] TimeController on '", GetGameObject().Path(),
                           "': the time is up but there is no UIManagerObject to end the run");
    }
    StopWarningSound();
    isTimeOver = true;
}

// "0 : 07" within the first minute, "01 : 07" after it. While an end-of-run panel is open the
// label keeps its value, so the level-complete panel shows the time at which it opened.
void TimeController::ShowElapsed() {
    const int elapsed = Whole(totalTime);
    showseconds = elapsed % 60;
    showmint = elapsed / 60;
    valueShow = (showseconds < 10 ? "0" : "") + std::to_string(showseconds);
    if (PanelOpen() || !timeOnLevelComplete) return;
    const std::string minutes = std::to_string(Whole(std::fabs(totalTime / 60)));
    timeOnLevelComplete->text = (showmint <= 0 ? minutes : "0" + minutes) + " : " + valueShow;
}

// Extra time.

void TimeController::TimeReward() { AddTime(kMoreTimeSeconds); }

void TimeController::TimeReward60Sec() { AddTime(kContinueSeconds); }

void TimeController::TimeRewardFreeMode() {
    AddTime(kFreeModeMoreSeconds);
    if (UIManagerObject* ui = UIManagerObject::instance) {
        ui->HideTimeUp();
    } else {
        engine::Log::Error("[level] TimeController on '", GetGameObject().Path(),
                           "': TimeRewardFreeMode has no UIManagerObject whose time-up dialog it could close");
    }
}

void TimeController::AddTime(float seconds) {
    timeToCompleteLevel += seconds;
    StopWarningSound();
    isplayerwarning = false;
    isrewardAlready = true;
    // A later expiry ends the run again.
    isTimeOver = false;
    SetPulse(timecounterText, false);
    newcolor = kCountdownWhite;
    if (timecounterText) timecounterText->color = newcolor;
    engine::SetActive(getTimeButton, false);
    // The run goes on: a caption saying the player is late would contradict the running clock.
    if (TimeUptext) TimeUptext->GetGameObject().SetActive(false);
}

void TimeController::starton_failtime() {
    timeToCompleteLevel = kRestartSeconds;
    isAttackMode = false;
    checkIt = false;
    isTimeOver = false;
    isGamePaused = false;
}

}  // namespace game

ENGINE_REGISTER(game::TimeController)
