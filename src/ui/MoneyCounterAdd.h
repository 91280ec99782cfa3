#pragma once
// The level-complete panel's reward counter: the moment the panel shows it credits the level's
// reward and the coins picked up in the run (the stored balance is written before anything is
// shown, so leaving early keeps it), shows the stars after half a second and from 3 s counts the
// reward, then the new balance, up on screen; at the end it shows the buttons and freezes the
// game. DoubleReward is the grant of the doubled-reward video.
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

class MoneyCounterAdd final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MoneyCounterAdd>& s);

    int numOfiteration = 0;  // steps of the line being counted
    float rate = 0.05f;      // seconds between steps
    engine::Ref<engine::AudioSource> coinsSource;
    std::vector<engine::Ref<engine::Text>> rewradMoneyText;  // [0] the reward, [1] the balance
    std::vector<int> addCointList;  // the amounts to count, one per line
    int tempMoney = 0;
    engine::Ref<engine::GameObject> startsObj;
    engine::Ref<engine::GameObject> AllButton;
    engine::Ref<engine::GameObject> DoubleRewardBtn;
    engine::Ref<engine::AudioClip> coinsCountSound;
    int reward = 0;

    void OnEnable() override;

    void StartOn();
    void ScoreCounter();
    void DoubleReward();

private:
    engine::Routine CountUp();
    engine::Text* Line(std::size_t i) const;
};

}  // namespace game
