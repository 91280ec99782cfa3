/*
 * Adds up frame time into separate clock fields and formats them as text on each Update. Enabled
 * instances also sit in a shared list in the order they were enabled, and Running returns its
 * front.
 */
#include "world/CounterUp.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"

#include <cstdio>
#include <vector>

namespace game {
namespace {

constexpr float kHundredths = 100;

}  // namespace

void CounterUp::Describe(engine::Schema<CounterUp>& s) {
    s.Field("timerText", &CounterUp::timerText)
        .Field("MiliSecondCount", &CounterUp::MiliSecondCount)
        .Field("secondsCount", &CounterUp::secondsCount)
        .Field("minuteCount", &CounterUp::minuteCount)
        .Field("hourCount", &CounterUp::hourCount)
        .Field("stopTimer", &CounterUp::stopTimer)
        .Field("timer", &CounterUp::timer);
}

void CounterUp::OnEnable() { running_.push_back(this); }

// When the front entry leaves, the next one enabled becomes the running stopwatch.
void CounterUp::OnDisable() { std::erase(running_, this); }

void CounterUp::Update() {
    // A stopped watch keeps its last text and, while enabled, its place in the list.
    if (stopTimer) return;
    const float dt = static_cast<float>(Time().Delta());
    MiliSecondCount += kHundredths * dt;
    secondsCount += dt;
    char text[48];
    // The casts drop fractions: 3 minutes, 7.9 seconds and 45.6 hundredths read "0:03:07:45".
    std::snprintf(text, sizeof text, "%d:%02d:%02d:%02d", hourCount, minuteCount, static_cast<int>(secondsCount),
                  static_cast<int>(MiliSecondCount));
    timer = text;
    if (MiliSecondCount > kHundredths) MiliSecondCount = 0;
    if (secondsCount >= 60) {
        secondsCount = 0;
        minuteCount += 1;
    } else if (minuteCount >= 60) {
        minuteCount = 0;
        hourCount += 1;
    }
}

}  // namespace game

ENGINE_REGISTER(game::CounterUp)
