/*
 * Runs the count as a coroutine that waits between steps and adds the division's remainder at the
 * end.
 */
#include "ui/CoinCountUp.h"

#include <string>

namespace game {

engine::Routine CountUpLine(CoinCountLine line, int amount, int steps, float rate, int& tempMoney) {
    tempMoney = 0;
    // Guards the division below against 0 steps.
    if (steps < 1) steps = 1;
    // An amount smaller than steps gives 0 here, so the line shows 0 until the remainder lands.
    const int step = amount / steps;
    const int rest = amount % steps;
    for (int i = 0; i < steps; ++i) {
        if (line.source && line.tick) line.source->PlayOneShot(line.tick);
        tempMoney += step;
        if (line.text) line.text->text = std::to_string(tempMoney);
        co_await engine::WaitSeconds{rate};
    }
    tempMoney += rest;
    if (line.text) line.text->text = std::to_string(tempMoney);
    if (line.source) line.source->Stop();
}

}  // namespace game
