#pragma once
// The level-complete panel's progress and buttons: when the panel shows it moves the played mode's
// unlock counter on and clears the first-play flag, so leaving the game on the panel keeps both.
// Next plays the following level, or at level 6 of the scenario levels and at the sixth level of
// the first car-wash mode opens a car-wash mode (which one first is the remote A/B choice) and
// announces it; Replay plays the level again; Home goes to the menu. The reward itself is
// credited and counted by the panel's MoneyCounterAdd.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

namespace game {

class LevelCompleteScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelCompleteScript>& s);

    static constexpr const char* kMobileWashUnlocked =
        "Congratulation New Mode Mobile Car Wash Unlocked.Lets Play and enjoy More Levels.";
    static constexpr const char* kManualWashUnlocked =
        "Congratulation New Mode Manual Car Wash Unlocked.Lets Play and enjoy More Levels.";

    engine::Ref<engine::GameObject> LEVEL_SPAWN_MANAGER;  // wired for the scene's sake; unused
    int reward = 0;  // the level's coins, read as the panel shows
    engine::Ref<engine::Text> allcoin;
    engine::Ref<engine::Text> freecoin;
    engine::Ref<engine::Text> rewardtext;
    engine::Ref<engine::Text> timetocompleteLevel;
    engine::Ref<engine::Text> NewModeText;
    // Raised by Replay for the next run's level spawner; a new panel lowers it.
    static inline bool oneTimeInstantiate = false;
    engine::Ref<engine::GameObject> LOADING;  // a child carries the SceneLoader
    engine::Ref<engine::GameObject> nextbutton;
    engine::Ref<engine::GameObject> starobj;
    engine::Ref<engine::GameObject> ModeUnlockPanel;
    engine::Ref<engine::AudioSource> audio;  // removed as the panel shows
    bool isManualWash = false;  // the first unlock opened "Manual Car Wash"

    void Awake() override;
    void OnEnable() override;

    void NextButtonEvent();
    void ReplayButtonEvent();
    void RedirectHome();
    void RestartScene();
    void UnlockMobileWashMode();
    void UnlockManualWashMode();
    // Overrides the remote A/B choice for this run.
    void SetModeChoice(int i);

private:
    void LeaveFor(const char* scene);
    void DestroyStars();
};

}  // namespace game
