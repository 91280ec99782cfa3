/*
 * Stores the finished level's progress as the panel turns on, then answers the buttons by choosing
 * what to store and which scene to load. The state lives in PrefsManager: scenes are loaded by
 * name only, so Next writes the level, and for a new mode the mode too, before the gameplay scene
 * is asked for. Next ends in one of three ways: the menu after a mode's last level, the
 * mode-unlock panel, or the gameplay scene. Scene changes go through LeaveFor, and the three
 * button handlers set the time scale back to 1.
 */
#include "ui/LevelCompleteScript.h"

#include "level/LevelManger.h"
#include "level/LevelReward.h"
#include "progress/AdsIds_Vq.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/SceneLoader.h"

#include <string>

namespace game {
namespace {

// Level numbers run on across the modes: mode 0 ends at 25, mode 1 has 27 to 36 and mode 2 has 37
// to 46. These limits, the first levels below and the offsets 26 and 36 in OnEnable describe the
// same ranges and must change together.
constexpr int kLastLevel = 46;
constexpr int kLastLevelWithANext = 45;
constexpr int kLastScenarioLevel = 25;
constexpr int kLastMobileWashLevel = 36;
// Level 6 of the scenario levels opens the first car-wash mode; the sixth level of that mode opens
// the other one.
constexpr int kFirstUnlockLevel = 6;
// The sixth level is the mode's first plus 5: 27 + 5 = 32, and 37 + 5 = 42 for the other mode.
constexpr int kMobileWashSixth = 32;
constexpr int kManualWashSixth = 42;
constexpr int kFirstMobileWashLevel = 27;
constexpr int kFirstManualWashLevel = 37;

void Click() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->click);
}

// The stage of the mode unlocks only ever moves forward, so a stored value past the last stage is
// read as the last one rather than unlocking a mode again.
int TutorialStage() {
    // Stage 0 means no car-wash mode has been opened by Next yet, 1 that the first has, 2 that
    // both have. A negative value is read as 2 as well, so a damaged setting opens nothing.
    const int stage = PrefsManager::GetTutorialMove();
    if (stage >= 0 && stage <= 2) return stage;
    engine::Log::Warning("[ui] LevelCompleteScript: stored TutorialMove ", stage, " is not 0, 1 or 2; read as 2");
    return 2;
}


}  // namespace

void LevelCompleteScript::Describe(engine::Schema<LevelCompleteScript>& s) {
    s.Field("LEVEL_SPAWN_MANAGER", &LevelCompleteScript::LEVEL_SPAWN_MANAGER)
        .Field("reward", &LevelCompleteScript::reward)
        .Field("allcoin", &LevelCompleteScript::allcoin)
        .Field("freecoin", &LevelCompleteScript::freecoin)
        .Field("rewardtext", &LevelCompleteScript::rewardtext)
        .Field("timetocompleteLevel", &LevelCompleteScript::timetocompleteLevel)
        .Field("NewModeText", &LevelCompleteScript::NewModeText)
        .Field("LOADING", &LevelCompleteScript::LOADING)
        .Field("nextbutton", &LevelCompleteScript::nextbutton)
        .Field("starobj", &LevelCompleteScript::starobj)
        .Field("ModeUnlockPanel", &LevelCompleteScript::ModeUnlockPanel)
        .Field("audio", &LevelCompleteScript::audio)
        .Field("isManualWash", &LevelCompleteScript::isManualWash)
        .Method("NextButtonEvent", &LevelCompleteScript::NextButtonEvent)
        .Method("ReplayButtonEvent", &LevelCompleteScript::ReplayButtonEvent)
        .Method("RedirectHome", &LevelCompleteScript::RedirectHome)
        .Method("RestartScene", &LevelCompleteScript::RestartScene)
        .Method("UnlockMobileWashMode", &LevelCompleteScript::UnlockMobileWashMode)
        .Method("UnlockManualWashMode", &LevelCompleteScript::UnlockManualWashMode)
        .Method("SetModeChoice", &LevelCompleteScript::SetModeChoice);
}

void LevelCompleteScript::Awake() { oneTimeInstantiate = false; }

// The progress is stored the moment the panel shows, before the player chooses anything.
void LevelCompleteScript::OnEnable() {
    const int level = PrefsManager::GetCurrentLevel();
    // Only level 46 is past this limit. The button is hidden here and not shown again by this
    // class.
    if (level > kLastLevelWithANext) engine::SetActive(nextbutton, false);
    reward = LevelReward(level);
    if (audio) GetWorld().Destroy(*audio);
    if (allcoin) allcoin->text = std::to_string(PrefsManager::GetCoinsValue());

    // Only the newest unlocked level opens one more: replaying an older one unlocks nothing.
    switch (PrefsManager::GetLevelMode()) {
        case 0:
            // With the counter at 4, finishing level 4 makes it 5, while replaying level 3 leaves
            // it. Showing the panel again for level 4 changes nothing either, as 4 >= 5 fails.
            if (level >= PrefsManager::GetLevelLocking()) PrefsManager::SetLevelLocking(PrefsManager::GetLevelLocking() + 1);
            break;
        case 1:
            // The counter of this mode starts over from its own first level, so the running number
            // is brought down first: level 27 counts as 1, level 32 as 6.
            if (level - 26 >= PrefsManager::GetSnowLevelLocking()) {
                PrefsManager::SetSnowLevelLocking(PrefsManager::GetSnowLevelLocking() + 1);
            }
            break;
        case 2:
            // The same for mode 2, whose level 37 counts as 1.
            if (level - 36 >= PrefsManager::GetDesertLevelLocking()) {
                PrefsManager::SetDesertLevelLocking(PrefsManager::GetDesertLevelLocking() + 1);
            }
            break;
        default: break;
    }
    PrefsManager::SetFirstTimeGame(0);
}

void LevelCompleteScript::NextButtonEvent() {
    DestroyStars();
    // Both are read before anything is unlocked, because the unlock methods overwrite the stored
    // mode and level that the tests below are about.
    const int mode = PrefsManager::GetLevelMode();
    const int level = PrefsManager::GetCurrentLevel();

    // After a mode's last level, level + 1 would belong to another mode or to none: 36 + 1 is the
    // first level of mode 2 while the stored mode is still 1. So these go to the menu and leave
    // the stored level alone.
    if ((mode == 0 && level == kLastScenarioLevel) || (mode == 2 && level == kLastLevel) ||
        (mode == 1 && level == kLastMobileWashLevel)) {
        engine::SetActive(LOADING, true);
        LeaveFor("MenuScene");
        Click();
        GetWorld().Time().SetScale(1);
        return;
    }

    const int stage = TutorialStage();
    bool unlocked = false;
    if (mode == 0 && level == kFirstUnlockLevel && stage == 0) {
        // A choice of 0 opens mode 1 at level 27, and any other value opens mode 2 at level 37.
        // The mode left over is opened later, at stage 1.
        if (AdsIds_Vq::UnlockModeChoice != 0) {
            UnlockManualWashMode();
            isManualWash = true;
        } else {
            UnlockMobileWashMode();
            isManualWash = false;
        }
        // Moving the stage on makes this a one-time event: finishing level 6 again finds stage 1
        // and simply goes on to level 7.
        PrefsManager::SetTutorialMove(1);
        unlocked = true;
    } else if (stage == 1 && ((mode == 1 && level == kMobileWashSixth) || (mode == 2 && level == kManualWashSixth))) {
        // The player is in the mode that was opened first, so the other one is opened now: from
        // level 32 to mode 2, from level 42 to mode 1.
        if (mode == 1) {
            UnlockManualWashMode();
        } else {
            UnlockMobileWashMode();
        }
        PrefsManager::SetTutorialMove(2);
        unlocked = true;
    }

    if (!unlocked) {
        // Stored before the scene is asked for, as RestartScene passes no level number along.
        PrefsManager::SetCurrentLevel(level + 1);
        RestartScene();
        Click();
        GetWorld().Time().SetScale(1);
        return;
    }
    // The mode-unlock panel stays up with the new mode's first level already stored; its own
    // button starts it.
    Click();
    // MoneyCounterAdd stops time when its count ends. This path loads no scene, so without this
    // line the mode-unlock panel would stand in a frozen game.
    GetWorld().Time().SetScale(1);
}

void LevelCompleteScript::ReplayButtonEvent() {
    DestroyStars();
    engine::SetActive(LOADING, true);
    PrefsManager::SetCurrentLevel(PrefsManager::GetCurrentLevel());
    // The flag is static and so outlives this panel and its scene; it stays raised until another
    // panel's Awake.
    oneTimeInstantiate = true;
    LeaveFor("GameplayFinal");
    Click();
    GetWorld().Time().SetScale(1);
}

void LevelCompleteScript::RedirectHome() {
    GetWorld().Time().SetScale(1);
    DestroyStars();
    engine::SetActive(LOADING, true);
    LeaveFor("MenuScene");
    Click();
}

// Loads gameplay with whatever level and mode are stored. Callers that want another level must
// store it first.
void LevelCompleteScript::RestartScene() {
    engine::SetActive(LOADING, true);
    LeaveFor("GameplayFinal");
}

// Level and mode are written as a pair, since the level number only makes sense within its mode's
// range: 27 goes with mode 1.
void LevelCompleteScript::UnlockMobileWashMode() {
    PrefsManager::SetCurrentLevel(kFirstMobileWashLevel);
    PrefsManager::SetLevelMode(1);
    engine::SetActive(ModeUnlockPanel, true);
    if (NewModeText) NewModeText->text = kMobileWashUnlocked;
}

// The counterpart for mode 2, paired with level 37. Neither method touches the tutorial stage;
// NextButtonEvent moves that.
void LevelCompleteScript::UnlockManualWashMode() {
    PrefsManager::SetCurrentLevel(kFirstManualWashLevel);
    PrefsManager::SetLevelMode(2);
    engine::SetActive(ModeUnlockPanel, true);
    if (NewModeText) NewModeText->text = kManualWashUnlocked;
}

// Takes effect only if set before Next is pressed at level 6 with stage 0, the one place here that
// reads it.
void LevelCompleteScript::SetModeChoice(int i) { AdsIds_Vq::UnlockModeChoice = i; }

void LevelCompleteScript::LeaveFor(const char* scene) {
    // An unset LOADING and one without a loader both end up as null and take the direct load
    // below.
    engine::SceneLoader* loader = LOADING ? LOADING->GetComponentInChildren<engine::SceneLoader>(true) : nullptr;
    if (loader) {
        loader->LoadScene(scene);
        return;
    }
    // The player asked to go on: go without the loading screen rather than stay.
    engine::Log::Error("[ui] LevelCompleteScript on '", GetGameObject().Path(), "': no SceneLoader under LOADING; loading '",
                       scene, "' without the loading screen");
    GetWorld().LoadScene(scene);
}

void LevelCompleteScript::DestroyStars() {
    if (starobj) GetWorld().Destroy(*starobj);
}

}  // namespace game

ENGINE_REGISTER(game::LevelCompleteScript)
