/*
 * Pays coins for watched videos, offer by offer. ShowRewardedAd remembers the offer and asks the
 * ads controller for a video; WatchStatus then credits one video to the remembered offer, so the
 * offer must be set before it runs. Each offer has its own counter in the engine store, which
 * returns to 0 when the offer pays. The needs, rewards and labels are separate lists matched by
 * index.
 */
#include "frontend/StoreScript.h"

#include "progress/Data.h"
#include "progress/PrefsManager.h"
#include "services/RewardedAdsController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {
namespace {

int StoredCount(const std::string& key) {
    const engine::Store* store = engine::Store::Current();
    // Without a store the count reads 0, just as for an offer never started.
    return store ? store->GetInt(key, 0) : 0;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    // Written only on a change, since Update comes through here with the balance each time.
    if (engine::Text* t = label.Get(); t && t->text != text) t->text = text;
}

}  // namespace

void StoreScript::Describe(engine::Schema<StoreScript>& s) {
    s.Field("numberOfvideo", &StoreScript::numberOfvideo)
        .Field("reward", &StoreScript::reward)
        .Field("watchvideoCount", &StoreScript::watchvideoCount)
        .Field("rewardText", &StoreScript::rewardText)
        .Field("money", &StoreScript::money)
        .Field("cashtext", &StoreScript::cashtext)
        .Field("CurrentVideoNo", &StoreScript::CurrentVideoNo)
        .Field("nextvideoNo", &StoreScript::nextvideoNo)
        .Method("ShowRewardedAd", &StoreScript::ShowRewardedAd)
        .Method("WatchStatus", &StoreScript::WatchStatus)
        .Singleton(&StoreScript::instance);
}

// Offers count from 0 and keys from 1: offer 0 is stored under GetWatchVideo1. Start builds the
// same names from nextvideoNo, so both places must change together.
std::string StoreScript::CounterKey(int offer) { return "GetWatchVideo" + std::to_string(offer + 1); }

std::string StoreScript::Progress(int count, int needed) { return std::to_string(count) + kSeparator + std::to_string(needed); }

void StoreScript::Start() {
    SetText(money, std::to_string(PrefsManager::GetCoinsValue()));
    nextvideoNo = 1;
    instance = this;
    for (std::size_t i = 0; i < watchvideoCount.size(); ++i) {
        // A label beyond the end of numberOfvideo shows a need of 0.
        const int needed = i < numberOfvideo.size() ? numberOfvideo[i] : 0;
        SetText(watchvideoCount[i], Progress(StoredCount("GetWatchVideo" + std::to_string(nextvideoNo)), needed));
        nextvideoNo += 1;
    }
    for (std::size_t i = 0; i < rewardText.size() && i < reward.size(); ++i) SetText(rewardText[i], std::to_string(reward[i]));
}

void StoreScript::Update() { SetText(money, std::to_string(PrefsManager::GetCoinsValue())); }

void StoreScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StoreScript::ShowRewardedAd(int no) {
    CurrentVideoNo = no;
    Data::AdType = 6;
    if (RewardedAdsController* ads = RewardedAdsController::Instance) ads->ShowRewardedAd();
}

void StoreScript::WatchStatus() {
    const int offer = CurrentVideoNo;
    engine::Store* store = engine::Store::Current();
    // The offer must fit both lists, since its need and its reward are read below. Nothing is
    // stored before this test, so a refused offer leaves the counters untouched.
    if (!store || offer < 0 || offer >= static_cast<int>(numberOfvideo.size()) || offer >= static_cast<int>(reward.size())) {
        engine::Log::Error("[store] StoreScript on '", GetGameObject().Path(), "': no offer ", offer, " among ",
                           numberOfvideo.size(), "; the video counts for nothing");
        return;
    }
    const std::string key = CounterKey(offer);
    // With a need of 3, a stored 2 becomes 3 and pays; a stored 1 becomes 2 and only the label
    // moves on.
    const int counter = store->GetInt(key, 0) + 1;
    store->SetInt(key, counter);
    engine::Log::Info("Watch Status Called");
    // At or past the need, not only at it: a counter stored before the offer needed fewer videos
    // would otherwise never pay again.
    if (counter >= numberOfvideo[offer]) {
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward[offer]);
        store->SetInt(key, 0);
    }
    if (offer < static_cast<int>(watchvideoCount.size())) {
        // Read back from the store, so an offer that has just paid shows 0.
        SetText(watchvideoCount[offer], Progress(store->GetInt(key, 0), numberOfvideo[offer]));
    }
    const std::string balance = std::to_string(PrefsManager::GetCoinsValue());
    SetText(money, balance);
    SetText(cashtext, balance);
}

}  // namespace game

ENGINE_REGISTER(game::StoreScript)
