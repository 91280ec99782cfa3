/*
 * Counts a granted amount up on a text label. UpdateScore and OnChecking load the amount into
 * addCointList, set the time scale to 1 and schedule ScoreCounter, which starts the CountUp
 * routine. That routine awaits CountUpLine for each amount in turn, then writes the final figure.
 */
#include "ui/MoneyCounterAuto.h"

#include "ui/CoinCountUp.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <string>

namespace game {

void MoneyCounterAuto::Describe(engine::Schema<MoneyCounterAuto>& s) {
    s.Field("numOfiteration", &MoneyCounterAuto::numOfiteration)
        .Field("rate", &MoneyCounterAuto::rate)
        .Field("coinsSource", &MoneyCounterAuto::coinsSource)
        .Field("rewradMoneyText", &MoneyCounterAuto::rewradMoneyText)
        .Field("addCointList", &MoneyCounterAuto::addCointList)
        .Field("tempMoney", &MoneyCounterAuto::tempMoney)
        .Field("coinsCountSound", &MoneyCounterAuto::coinsCountSound)
        .Field("reward", &MoneyCounterAuto::reward)
        .Method("UpdateScore", &MoneyCounterAuto::UpdateScore)
        .Method("OnChecking", &MoneyCounterAuto::OnChecking)
        .Method("ScoreCounter", &MoneyCounterAuto::ScoreCounter);
}

void MoneyCounterAuto::UpdateScore(int value) {
    addCointList = {value};
    reward = value;
    GetWorld().Time().SetScale(1);
    if (!rewradMoneyText.empty() && rewradMoneyText[0]) rewradMoneyText[0]->text = "0";
    // The string repeats the name registered in Describe, so the two must change together.
    Invoke("ScoreCounter", 0.2f);
}

void MoneyCounterAuto::OnChecking() {
    addCointList = {reward};
    GetWorld().Time().SetScale(1);
    Invoke("ScoreCounter", 1.0f);
}

void MoneyCounterAuto::ScoreCounter() { StartRoutine(CountUp()); }

engine::Routine MoneyCounterAuto::CountUp() {
    const engine::Ref<engine::Text> line = rewradMoneyText.empty() ? nullptr : rewradMoneyText[0];
    // The loop works on a copy because it suspends at each await, and an UpdateScore in between
    // reassigns the member it would be iterating.
    const std::vector<int> amounts = addCointList;
    for (const int amount : amounts) {
        co_await CountUpLine({coinsSource, coinsCountSound, line}, amount, numOfiteration, rate, tempMoney);
    }
    // Ends on the exact reward, whatever the last counting step showed.
    if (line) line->text = std::to_string(reward);
    addCointList.clear();
}

}  // namespace game

ENGINE_REGISTER(game::MoneyCounterAuto)
