/*
 * Pays first and animates afterwards. OnEnable writes the new balance, puts the amounts to show in
 * addCointList and schedules StartOn and ScoreCounter; the latter starts CountUp, which only plays
 * those amounts back and credits nothing. DoubleReward works on the stored balance rather than on
 * the amounts shown, so it does not depend on how far the count has come.
 */
#include "ui/MoneyCounterAdd.h"

#include "level/LevelManger.h"
#include "level/LevelReward.h"
#include "progress/PrefsManager.h"
#include "ui/CoinCountUp.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <string>

namespace game {
namespace {

constexpr float kStarsAfter = 0.5f;
constexpr float kCountAfter = 3.0f;
// At the default rate of 0.05 s a step, the reward takes about 0.15 s and the balance about 1.5 s.
constexpr int kRewardSteps = 3;
constexpr int kBalanceSteps = 30;


// Free mode banks its coins as they are picked up; only other runs bring theirs to the panel.
int CoinsPickedUp() {
    const LevelManger* driver = LevelManger::instance;
    if (!driver || PrefsManager::IsFreeMode()) return 0;
    return driver->coinsCounter;
}

}  // namespace

void MoneyCounterAdd::Describe(engine::Schema<MoneyCounterAdd>& s) {
    s.Field("numOfiteration", &MoneyCounterAdd::numOfiteration)
        .Field("rate", &MoneyCounterAdd::rate)
        .Field("coinsSource", &MoneyCounterAdd::coinsSource)
        .Field("rewradMoneyText", &MoneyCounterAdd::rewradMoneyText)
        .Field("addCointList", &MoneyCounterAdd::addCointList)
        .Field("tempMoney", &MoneyCounterAdd::tempMoney)
        .Field("startsObj", &MoneyCounterAdd::startsObj)
        .Field("AllButton", &MoneyCounterAdd::AllButton)
        .Field("DoubleRewardBtn", &MoneyCounterAdd::DoubleRewardBtn)
        .Field("coinsCountSound", &MoneyCounterAdd::coinsCountSound)
        .Field("reward", &MoneyCounterAdd::reward)
        .Method("StartOn", &MoneyCounterAdd::StartOn)
        .Method("ScoreCounter", &MoneyCounterAdd::ScoreCounter)
        .Method("DoubleReward", &MoneyCounterAdd::DoubleReward);
}

void MoneyCounterAdd::OnEnable() {
    reward = LevelReward(PrefsManager::GetCurrentLevel());
    // With 100 stored, a reward of 50 and 20 coins picked up, the balance becomes 170 and the
    // lines count to 50 and 170. The picked-up coins show only in the balance.
    const int balance = PrefsManager::GetCoinsValue() + reward + CoinsPickedUp();
    PrefsManager::SetCoinsValue(balance);
    addCointList = {reward, balance};
    GetWorld().Time().SetScale(1);
    Invoke("StartOn", kStarsAfter);
    Invoke("ScoreCounter", kCountAfter);
}

void MoneyCounterAdd::StartOn() { engine::SetActive(startsObj, true); }

void MoneyCounterAdd::ScoreCounter() { StartRoutine(CountUp()); }

engine::Routine MoneyCounterAdd::CountUp() {
    // A copy, because the routine is suspended between steps and the member can be refilled by
    // OnEnable meanwhile.
    const std::vector<int> amounts = addCointList;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        numOfiteration = i == 0 ? kRewardSteps : kBalanceSteps;
        co_await CountUpLine({coinsSource, coinsCountSound, engine::Ref<engine::Text>(Line(i))}, amounts[i],
                             numOfiteration, rate, tempMoney);
    }
    engine::SetActive(AllButton, true);
    if (engine::Text* line = Line(0)) line->text = std::to_string(reward);
    // Read from the store again instead of taken from amounts, since DoubleReward may have raised
    // the balance during the count.
    if (engine::Text* line = Line(1)) line->text = std::to_string(PrefsManager::GetCoinsValue());
    addCointList.clear();
    // Time stays stopped until one of LevelCompleteScript's buttons sets the scale back to 1.
    GetWorld().Time().SetScale(0);
}

void MoneyCounterAdd::DoubleReward() {
    engine::SetActive(DoubleRewardBtn, false);
    // Adds the reward a second time and leaves picked-up coins single: 170 with a reward of 50
    // becomes 220, and the reward line reads 100.
    const int balance = PrefsManager::GetCoinsValue() + reward;
    PrefsManager::SetCoinsValue(balance);
    if (engine::Text* line = Line(1)) line->text = std::to_string(balance);
    if (engine::Text* line = Line(0)) line->text = std::to_string(2 * reward);
}

// Null when fewer texts are wired than asked for, so a panel with only the reward line still works
// with the tests around the text updates.
engine::Text* MoneyCounterAdd::Line(std::size_t i) const {
    return i < rewradMoneyText.size() ? rewradMoneyText[i].Get() : nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::MoneyCounterAdd)
