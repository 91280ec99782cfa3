/*
 * Times a repeating reward from two values in the store: when the last claim was made and which
 * reward is next. Now picks the time, TimedRewardClock turns it and the last claim into seconds
 * left, and Refresh shows the result on the button and labels. Update calls Refresh when the
 * second changes. Claim writes both values, refreshes the panel and only then raises the event, so
 * its handlers already find the next wait running.
 */
#include "platform/ui/TimedRewards.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

namespace engine {
namespace {

// Meant for values of zero or more: 7 becomes "07", while 123 keeps its three digits.
std::string TwoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

void TimedReward::Describe(Schema<TimedReward>& s) {
    s.Field("unit", &TimedReward::unit).Field("amount", &TimedReward::amount);
}

std::int64_t TimedRewardClock::Remaining(std::optional<std::int64_t> lastClaim, std::int64_t now, int intervalSeconds) {
    // Also keeps the clamp below valid, as its upper bound must not be less than 0.
    if (!lastClaim || intervalSeconds <= 0) return 0;
    // A claim at 1000 with an interval of 14400 leaves 10800 at time 4600. At time 500 the sum is
    // 14900, which is cut to 14400.
    return std::clamp<std::int64_t>(*lastClaim + intervalSeconds - now, 0, intervalSeconds);
}

std::int64_t TimedRewardClock::SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string TimedRewardClock::Format(std::int64_t seconds, const std::string& separator) {
    seconds = std::max<std::int64_t>(seconds, 0);
    // 3725 seconds with ":" gives "01:02:05". Hours are not wrapped into days.
    return TwoDigits(seconds / 3600) + separator + TwoDigits(seconds / 60 % 60) + separator + TwoDigits(seconds % 60);
}

void TimedRewards::Describe(Schema<TimedRewards>& s) {
    s.Field("rewards", &TimedRewards::rewards)
        .Field("intervalSeconds", &TimedRewards::intervalSeconds)
        .Field("claimButton", &TimedRewards::claimButton)
        .Field("timerLabel", &TimedRewards::timerLabel)
        .Field("rewardLabel", &TimedRewards::rewardLabel)
        .Field("readyText", &TimedRewards::readyText)
        .Field("waitText", &TimedRewards::waitText)
        .Field("separator", &TimedRewards::separator)
        .Field("testNow", &TimedRewards::testNow)
        .Method("Claim", &TimedRewards::Claim)
        .Method("Refresh", &TimedRewards::Refresh);
}

void TimedRewards::OnEnable() {
    // Remaining takes an interval of zero or less as no wait at all, which would make a reward
    // ready again right after each claim. The value is put right before Refresh uses it.
    if (intervalSeconds <= 0) {
        Log::Warning("[ui] TimedRewards on '", GetGameObject().Path(), "': intervalSeconds ", intervalSeconds,
                     " is no wait; using ", TimedRewardClock::kDefaultInterval);
        intervalSeconds = TimedRewardClock::kDefaultInterval;
    }
    Refresh();
}

// The label counts whole seconds, so the store is read once a second, not every frame.
void TimedRewards::Update() {
    // Any difference counts, so a clock put back refreshes the panel too. With testNow set the
    // time stands still, and after the first refresh this does nothing until testNow changes.
    if (Now() != shownAt_) Refresh();
}

std::int64_t TimedRewards::Now() const { return testNow > 0 ? testNow : TimedRewardClock::SystemNow(); }

std::optional<std::int64_t> TimedRewards::LastClaim() const {
    const Store* store = Store::Current();
    // With no store or no saved time the answer is "never claimed", for which Remaining gives 0.
    if (!store || !store->Has(kLastClaimKey)) return std::nullopt;
    const std::string text = store->GetString(kLastClaimKey);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end is checked as well:
    // "123x" is refused, not read as 123. Empty text and numbers too large for the type are
    // reported as errors.
    if (error != std::errc() || end != text.data() + text.size()) {
        // Damaged: counted as never claimed, so the player is not kept waiting for nothing.
        if (warnedDamaged_) return std::nullopt;
        // The time is read again at each refresh, so without this flag the warning would fill the
        // log.
        warnedDamaged_ = true;
        Log::Warning("[ui] TimedRewards: stored ", kLastClaimKey, " \"", text, "\" is no time; the reward is ready");
        return std::nullopt;
    }
    return value;
}

std::int64_t TimedRewards::SecondsLeft() const { return TimedRewardClock::Remaining(LastClaim(), Now(), intervalSeconds); }

bool TimedRewards::IsReady() const { return !rewards.empty() && SecondsLeft() == 0; }

int TimedRewards::NextIndex() const {
    const Store* store = Store::Current();
    const int next = store ? store->GetInt(kNextKey, 0) : 0;
    // A saved index that no longer fits, say 4 after the list was cut to three rewards, starts
    // again at the first.
    return next >= 0 && next < static_cast<int>(rewards.size()) ? next : 0;
}

std::optional<TimedReward> TimedRewards::GetReward(int index) const {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return std::nullopt;
    return rewards[index];
}

void TimedRewards::Claim() {
    Store* store = Store::Current();
    // Checked here as well as through the button's state, because Claim can also be called by name
    // as a method.
    if (!store || !IsReady()) {
        Log::Info("[ui] TimedRewards: no reward ready yet");
        return;
    }
    // Taken before the next index is stored, after which NextIndex would name the following
    // reward.
    const int index = NextIndex();
    // Stored before the event goes out, so a handler that fails cannot leave the reward claimable.
    store->SetString(kLastClaimKey, std::to_string(Now()));
    // Three rewards go 0, 1, 2, 0. The list cannot be empty here, since IsReady has refused that,
    // so the remainder is never taken by zero.
    store->SetInt(kNextKey, (index + 1) % static_cast<int>(rewards.size()));
    Refresh();
    OnClaimPrize.Invoke(index);
}

void TimedRewards::Refresh() {
    const std::int64_t now = Now();
    shownAt_ = now;
    // Only a last claim later than now is rewritten. This has to happen before SecondsLeft reads
    // the store, so that the wait shown counts from the new time.
    if (const std::optional<std::int64_t> last = LastClaim(); last && *last > now) {
        if (Store* store = Store::Current()) {
            Log::Info("[ui] TimedRewards: the clock reads before the last claim; the wait starts again from now");
            store->SetString(kLastClaimKey, std::to_string(now));
        }
    }
    const std::int64_t left = SecondsLeft();
    const bool ready = !rewards.empty() && left == 0;
    if (Button* button = claimButton.Get()) button->interactable = ready;
    if (Text* label = timerLabel.Get()) {
        std::string shown = ready ? readyText : waitText + TimedRewardClock::Format(left, separator);
        if (label->text != shown) label->text = std::move(shown);
    }
    if (Text* label = rewardLabel.Get()) {
        const std::optional<TimedReward> next = GetReward(NextIndex());
        // An amount of 50 with unit "gems" shows as "50 gems". An empty rewards list clears the
        // label.
        std::string shown = next ? std::to_string(next->amount) + " " + next->unit : "";
        if (label->text != shown) label->text = std::move(shown);
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::TimedRewards)
