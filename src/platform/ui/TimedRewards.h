#pragma once
// A reward that comes round on a timer, with its panel. After a claim the next reward is ready
// `intervalSeconds` later (four hours unless the scene sets another), counted on the system clock
// and kept in the saved-progress store, so quitting does not shorten the wait. The rewards are
// claimed in list order, the first again after the last. A clock put back before the last claim
// restarts the wait from the new time: it never pays early, and never locks the reward for as
// long as the clock was wrong.
// The claim event carries the index of the reward claimed; the game looks it up with GetReward
// (its unit text and amount) and decides what it is worth.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Text;

struct TimedReward {
    std::string unit;  // what the amount counts, as the panel shows it
    int amount = 0;

    static void Describe(Schema<TimedReward>& s);
};

// The wait as a plain function of times in seconds since 1970-01-01 (UTC).
struct TimedRewardClock {
    static constexpr int kDefaultInterval = 4 * 60 * 60;
    // Seconds left at NOW after a claim at LASTCLAIM (none: never claimed), 0 when ready; never
    // more than INTERVAL, also for a clock that reads a time before the claim.
    static std::int64_t Remaining(std::optional<std::int64_t> lastClaim, std::int64_t now, int intervalSeconds);
    static std::int64_t SystemNow();
    // "HH" SEP "MM" SEP "SS"; hours past 99 keep all their digits.
    static std::string Format(std::int64_t seconds, const std::string& separator);
};

class TimedRewards final : public Behaviour {
public:
    static void Describe(Schema<TimedRewards>& s);

    // Raised by a claim with the index of the reward claimed.
    static inline Event<int> OnClaimPrize;
    // Where the timer lives in the store: the time of the last claim (seconds since 1970-01-01,
    // written out as text, since the store's ints end in 2038) and the index of the next reward.
    static constexpr const char* kLastClaimKey = "TimedRewardTime";
    static constexpr const char* kNextKey = "TimedRewardNext";

    std::vector<TimedReward> rewards;
    int intervalSeconds = TimedRewardClock::kDefaultInterval;
    Ref<Button> claimButton;  // interactable while a reward is ready
    Ref<Text> timerLabel;     // readyText, or waitText and the time left
    Ref<Text> rewardLabel;    // the next reward: its amount and unit
    std::string readyText = "Ready";
    std::string waitText = "Next in ";
    std::string separator = ":";
    // A fixed time in seconds since 1970-01-01 for tests and scenario runs; 0: the system clock.
    int testNow = 0;

    void OnEnable() override;
    void Update() override;

    // Claims the next reward when it is ready; before that it does nothing.
    void Claim();
    bool IsReady() const;
    std::int64_t SecondsLeft() const;
    // The index the next claim takes.
    int NextIndex() const;
    // The reward at INDEX, none outside the list.
    std::optional<TimedReward> GetReward(int index) const;
    // Shows the button, the time left and the next reward for the current time.
    void Refresh();

private:
    std::int64_t Now() const;
    std::optional<std::int64_t> LastClaim() const;
    std::int64_t shownAt_ = -1;  // the time the panel shows
    mutable bool warnedDamaged_ = false;
};

}  // namespace engine
