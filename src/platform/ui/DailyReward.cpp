/*
 * Keeps a streak of daily claims in the store and paints it on a panel. ReadyDay reads the stored
 * date and day, Claim writes both and then raises OnClaim, and Refresh paints what they now say. A
 * handler should call SetAmount while the event runs, because Claim looks at currentAmount as soon
 * as it returns.
 */
#include "platform/ui/DailyReward.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"

#include <ctime>
#include <string>

namespace engine {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int DaysFromCivil(int y, int m, int d) {
    // Years run from March here, so a leap day is the last day of its year; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years as well, which keeps yoe within 0..399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March, with March as month 0: for 1 April, (153 + 2) / 5 = 31.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int> DailyCalendar::ReadyDay(std::optional<int> lastClaim, int claimedDay, int today) {
    if (!lastClaim) return 1;
    if (today <= *lastClaim) return std::nullopt;
    // After a claim on date 100, date 101 carries the streak on and 102 starts it again.
    if (today > *lastClaim + 1) return 1;
    if (claimedDay < 1 || claimedDay >= kDays) return 1;
    return claimedDay + 1;
}

int DailyCalendar::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DailyReward::Describe(Schema<DailyReward>& s) {
    s.Field("days", &DailyReward::days)
        .Field("claimButton", &DailyReward::claimButton)
        .Field("claimLabel", &DailyReward::claimLabel)
        .Field("doubleButton", &DailyReward::doubleButton)
        .Field("claimedColor", &DailyReward::claimedColor)
        .Field("readyColor", &DailyReward::readyColor)
        .Field("comingColor", &DailyReward::comingColor)
        .Field("testDay", &DailyReward::testDay)
        .Field("panel", &DailyReward::panel)
        .Field("currentAmount", &DailyReward::currentAmount)
        .Method("Claim", &DailyReward::Claim)
        .Method("Close", &DailyReward::Close)
        .Method("Refresh", &DailyReward::Refresh);
}

void DailyReward::OnEnable() {
    if (const Store* store = Store::Current(); store && store->Has(kClaimedDayKey)) {
        const int claimed = store->GetInt(kClaimedDayKey, 0);
        // This only warns: the value stays in the store until the next claim writes over it.
        if (claimed < 1 || claimed > DailyCalendar::kDays) {
            Log::Warning("[ui] DailyReward: stored ", kClaimedDayKey, " ", claimed, " is not a day of the week's seven; the streak starts again");
        }
    }
    Refresh();
}

int DailyReward::Today() const { return testDay > 0 ? testDay : DailyCalendar::LocalToday(); }

int DailyReward::ReadyDay() const {
    const Store* store = Store::Current();
    if (!store) return 0;
    std::optional<int> last;
    // Has is asked first because 0 is a real date, so a default could not stand for "never
    // claimed".
    if (store->Has(kLastClaimKey)) last = store->GetInt(kLastClaimKey);
    const int claimed = store->GetInt(kClaimedDayKey, 0);
    return DailyCalendar::ReadyDay(last, claimed, Today()).value_or(0);
}

void DailyReward::Claim() {
    Store* store = Store::Current();
    // Must be read before the writes below, after which the same date gives 0.
    const int day = ReadyDay();
    if (!store || day == 0) {
        Log::Info("[ui] DailyReward: nothing to claim today");
        return;
    }
    // Stored before the event goes out, so a handler that fails cannot leave the day claimable.
    store->SetInt(kLastClaimKey, Today());
    store->SetInt(kClaimedDayKey, day);
    // Cleared before the event, so an amount from an earlier claim cannot bring up the double
    // button when the handler sets none.
    currentAmount = 0;
    Refresh();
    OnClaim.Invoke(day);
    // Refresh ran before the handler could set an amount, so the button is decided again here.
    SetActive(doubleButton, currentAmount > 0);
}

// Changes no widget: an amount set outside the claim event shows at the next Refresh.
void DailyReward::SetAmount(int amount) { currentAmount = amount > 0 ? amount : 0; }

void DailyReward::Close() {
    SetActive(doubleButton, false);
    if (GameObject* target = panel.Get()) target->SetActive(false);
    else GetGameObject().SetActive(false);
}

void DailyReward::Refresh() {
    const Store* store = Store::Current();
    const int ready = ReadyDay();
    const int claimed = store ? store->GetInt(kClaimedDayKey, 0) : 0;
    // With nothing ready the streak shown is the one claimed, up to today's day; a ready day 1
    // means a new streak, so nothing shows as claimed.
    const int claimedUpTo = ready == 0 ? claimed : ready - 1;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        Image* tile = days[i].Get();
        if (!tile) continue;
        const int day = i + 1;
        // With day 4 ready, tiles 1 to 3 are claimed, 4 is ready and the rest are to come. Once it
        // is claimed, ready is 0, which matches no tile, and 1 to 4 show as claimed.
        tile->color = day <= claimedUpTo ? claimedColor : day == ready ? readyColor : comingColor;
    }
    if (Button* button = claimButton.Get()) button->interactable = ready != 0;
    if (Text* label = claimLabel.Get()) {
        label->text = ready != 0 ? "Claim day " + std::to_string(ready) : "Come back tomorrow";
    }
    SetActive(doubleButton, ready == 0 && currentAmount > 0);
}

}  // namespace engine

ENGINE_REGISTER(engine::DailyReward)
