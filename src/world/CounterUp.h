#pragma once
// A racing opponent's stopwatch: counts up from the opponent's start until it finishes, and keeps
// the time as "H:MM:SS:hh" in `timer` for the HUD to show (RaceStopwatch).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class CounterUp final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CounterUp>& s);

    engine::Ref<engine::Text> timerText;  // kept for content; the HUD reads `timer`
    float MiliSecondCount = 0;  // hundredths of a second, 0..100
    float secondsCount = 0;
    int minuteCount = 0;
    int hourCount = 0;
    bool stopTimer = false;
    std::string timer;

    // The stopwatch of the race under way: the first one running, or null.
    static const CounterUp* Running() { return running_.empty() ? nullptr : running_.front(); }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    static inline std::vector<const CounterUp*> running_;
};

}  // namespace game
