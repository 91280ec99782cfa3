#pragma once
// The congratulation panel's counter (achievements, daily reward): counts one granted amount up
// from 0 in numOfiteration steps. It shows; it credits nothing.
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

class MoneyCounterAuto final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MoneyCounterAuto>& s);

    int numOfiteration = 10;  // at least 1
    float rate = 0.05f;
    engine::Ref<engine::AudioSource> coinsSource;
    std::vector<engine::Ref<engine::Text>> rewradMoneyText;  // only [0] shows
    std::vector<int> addCointList;
    int tempMoney = 0;
    engine::Ref<engine::AudioClip> coinsCountSound;
    int reward = 0;  // the amount shown

    void UpdateScore(int value);
    // Counts the current reward up again a second later.
    void OnChecking();
    void ScoreCounter();

private:
    engine::Routine CountUp();
};

}  // namespace game
