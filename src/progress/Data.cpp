/*
 * Pays out the reward for a watched ad and forwards game events to analytics. RewardedAdWatched
 * chooses the payout from the static AdType, so that has to be set before the reward arrives, and
 * reaches its receivers through Loaded or their own static instances. The event methods build
 * their parameters and pass them to Send, which drops them when no analytics log exists.
 */
#include "progress/Data.h"

#include "frontend/DogSelectionManager.h"
#include "frontend/StoreScript.h"
#include "level/LevelManger.h"
#include "level/TimeController.h"
#include "progress/PrefsManager.h"
#include "ui/MoneyCounterAdd.h"
#include "ui/UIManagerObject.h"

#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/DailyReward.h"

namespace game {
namespace {

constexpr int kVideoCoins = 500;

// The receivers are looked up among the loaded objects when the reward is granted; a scene without
// one grants nothing. The world is the hub's own, else the one the ad services serve.
template <typename T>
T* Loaded() {
    engine::World* world = Data::instance ? &Data::instance->GetWorld() : nullptr;
    if (!world) {
        if (engine::AdNetwork* network = engine::AdNetwork::Current()) world = &network->GetWorld();
    }
    // Null means either no world or no such object, so callers test the result before using it.
    return world ? world->FindObjectOfType<T>() : nullptr;
}

void AddCoins(int coins) { PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coins); }

void Send(std::string_view name, const engine::AnalyticsParams& params) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Current()) log->Event(name, params);
}

}  // namespace

// Zero matches no case in RewardedAdWatched, so a reward that arrives before a type is set grants
// nothing.
int Data::AdType = 0;

// Scene wiring has these two; being static, they run whichever Data instance a call reaches.
void Data::Describe(engine::Schema<Data>& s) {
    s.Method("SendButtonName", &Data::SendButtonName).Method("SendOpenWordEvent", &Data::SendOpenWordEvent);
}

void Data::Awake() {
    if (!instance) instance = this;
}

// Keeps the object through scene changes, so instance stays usable for Loaded and for the scenes
// that follow.
void Data::Start() { GetWorld().DontDestroyOnLoad(GetGameObject()); }

void Data::OnDestroy() {
    // A second Data being destroyed must not clear the pointer to the first.
    if (instance == this) instance = nullptr;
}

void Data::RewardedAdWatched() {
    engine::Log::Info("Reward Received");
    switch (AdType) {
        case 2:
        case 3: AddCoins(kVideoCoins); break;
        case 5:
            if (MoneyCounterAdd* counter = Loaded<MoneyCounterAdd>()) counter->DoubleReward();
            break;
        case 6:
            if (StoreScript* store = Loaded<StoreScript>()) store->WatchStatus();
            break;
        case 7: {
            // Continues a failed level according to why it failed: reason 1 adds time, 2 goes to
            // UpdateHits and 3 to UpdateHumanHits. An unknown reason breaks out of the switch
            // before HideLevelFail, so the fail screen stays up.
            UIManagerObject* ui = UIManagerObject::instance;
            if (!ui) break;
            const int reason = ui->LevelFailReason;
            if (reason == 1) {
                if (TimeController* timer = Loaded<TimeController>()) timer->TimeReward60Sec();
            } else if (reason == 2 || reason == 3) {
                LevelManger* driver = LevelManger::instance;
                // This break leaves the whole switch, so without a level driver the fail screen is
                // not hidden either.
                if (!driver) break;
                if (reason == 2) driver->UpdateHits();
                else driver->UpdateHumanHits();
            } else {
                break;
            }
            ui->HideLevelFail();
            break;
        }
        case 8:
            if (TimeController* timer = Loaded<TimeController>()) timer->TimeReward();
            break;
        case 9:
            // Makes the same call as fail reason 2, but without needing or hiding the fail screen;
            // type 10 does likewise for reason 3.
            if (LevelManger* driver = LevelManger::instance) driver->UpdateHits();
            break;
        case 10:
            if (LevelManger* driver = LevelManger::instance) driver->UpdateHumanHits();
            break;
        case 14:
            if (engine::DailyReward* daily = Loaded<engine::DailyReward>()) {
                // Reads the amount before Close, so the payout does not depend on what closing
                // does to it.
                AddCoins(daily->currentAmount);
                daily->Close();
            }
            break;
        case 15:
            if (TimeController* timer = Loaded<TimeController>()) timer->TimeRewardFreeMode();
            break;
        case 16:
            // The coins are granted first and do not depend on a DogSelectionManager being loaded;
            // only the OffNoCash call does.
            AddCoins(kVideoCoins);
            if (DogSelectionManager* garage = Loaded<DogSelectionManager>()) garage->OffNoCash();
            break;
        default: break;
    }
}

void Data::SendScreenName(std::string_view currentScene) {
    Send("GameScreens", engine::AnalyticsParams().Add("Screen", std::string(currentScene)));
}

void Data::SendImpressionName(std::string_view Name) {
    // Here the ad's name is the parameter key and "AdShow" the fixed value, the reverse of the
    // screen and button events.
    Send("Admob", engine::AnalyticsParams().Add(std::string(Name), "AdShow"));
}

void Data::SendButtonName(std::string_view ButtonName) {
    Send("Buttons", engine::AnalyticsParams().Add("ButtonNames", std::string(ButtonName)));
}

void Data::SendOpenWordEvent(std::string_view name, std::string_view time, int points) {
    // Nests the points under a key joined from name and time: "Taxi", "60" and 3 give "Mode Taxi
    // 60" holding CustomerPick = 3.
    Send("OpenWorld", engine::AnalyticsParams().Add("Mode " + std::string(name) + " " + std::string(time),
                                                     engine::AnalyticsParams().Add("CustomerPick", points)));
}

void Data::SendCompleteEvent(int mode, int Level) {
    engine::Log::Info("Mode ", mode, " Level ", Level);
    Send("LevelComplete", engine::AnalyticsParams().Add("Mode  " + std::to_string(mode), Level));
}

void Data::SendFailEvent(int mode, int Level, std::string_view resson) {
    engine::Log::Info("Mode ", mode, " Level ", Level);
    // Two levels of nesting keep the reason under its level and mode: mode 2, level 5 sends "Mode
    // 2" holding "Level 5" holding the reason.
    Send("LevelFail", engine::AnalyticsParams().Add(
                          "Mode " + std::to_string(mode),
                          engine::AnalyticsParams().Add("Level " + std::to_string(Level), std::string(resson))));
}

void Data::SendExcaptionName(std::string_view PlaceName, std::string_view Name) {
    // The place is the key and the name its value, so events from one place share a key.
    Send("Excaption", engine::AnalyticsParams().Add(std::string(PlaceName), std::string(Name)));
}

}  // namespace game

ENGINE_REGISTER(game::Data)
