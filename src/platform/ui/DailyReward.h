#pragma once
// A seven-day reward calendar and its panel. Which day is ready is decided by the local calendar
// date and what the saved-progress store remembers of the last claim:
//  - nothing claimed yet: day 1;
//  - claimed today, or the clock reads a date before the last claim (set backwards): nothing, until
//    a date after the last claim comes round;
//  - claimed yesterday: the day after the one claimed, day 1 again after day 7;
//  - two or more days since the last claim (a day was missed): day 1, the streak starts again.
// One claim a calendar day. The claim event carries the day, 1..7; the game decides the reward.
// The panel shows the seven days (claimed, ready, to come), the claim button and the doubling
// button, which shows after a claim the game paid in an amount (SetAmount) and offers that amount
// once more; Close hides the panel.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Image;
class Text;

// The rule above as a plain function of dates counted in days (days since 1970-01-01, local).
struct DailyCalendar {
    static constexpr int kDays = 7;
    // LASTCLAIM: the date of the last claim, none when nothing was claimed; CLAIMEDDAY: the day
    // then claimed (1..7; anything else restarts at day 1). The ready day, or none.
    static std::optional<int> ReadyDay(std::optional<int> lastClaim, int claimedDay, int today);
    // The local calendar date of the system clock, in days since 1970-01-01.
    static int LocalToday();
};

class DailyReward final : public Behaviour {
public:
    static void Describe(Schema<DailyReward>& s);

    // Raised by a claim with the day claimed, 1..7.
    static inline Event<int> OnClaim;
    // Where the calendar lives in the store.
    static constexpr const char* kLastClaimKey = "DailyRewardDate";
    static constexpr const char* kClaimedDayKey = "DailyRewardDay";

    std::vector<Ref<Image>> days;    // the seven day tiles, day 1 first
    Ref<Button> claimButton;         // interactable while a day is ready
    Ref<Text> claimLabel;            // "Claim day N" or the wait
    Ref<GameObject> doubleButton;    // the doubled claim, shown after a claim with an amount
    Ref<GameObject> panel;           // what Close hides; none: this object
    Color claimedColor{0.35f, 0.38f, 0.42f, 1};
    Color readyColor{0.95f, 0.7f, 0.15f, 1};
    Color comingColor{0.2f, 0.35f, 0.6f, 1};
    // A fixed date in days since 1970-01-01 for tests and scenario runs; 0: the system's date.
    int testDay = 0;
    // What the last claim paid, as the game said in answer to OnClaim; 0 before and for a gift.
    int currentAmount = 0;

    void OnEnable() override;

    // Claims the ready day, if one is; a second claim the same day does nothing.
    void Claim();
    // The day a claim would take now, 0 when none is ready.
    int ReadyDay() const;
    // Shows the tiles, the button and its label for the current date.
    void Refresh();
    // The game's answer to a claim: the amount it paid.
    void SetAmount(int amount);
    void Close();

private:
    int Today() const;
};

}  // namespace engine
