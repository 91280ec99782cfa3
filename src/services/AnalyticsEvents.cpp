/*
 * Turns four ad events into calls on the analytics log, all through Send. The ad-network events
 * take their id from AdMob_Vq's static unit ids, the video events from the video service's game
 * id.
 */
#include "services/AnalyticsEvents.h"

#include "services/AdMob_Vq.h"

#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"

#include <string>
#include <string_view>

namespace game {
namespace {

void Send(std::string_view action, std::string_view adType, std::string_view network, const std::string& id) {
    // Without a current log the event is dropped. An id of abc is written as [abc], and an empty
    // one as [].
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Current()) log->Ad(action, adType, network, "[" + id + "]");
}

std::string GameId() {
    const engine::VideoAds* videos = engine::VideoAds::Current();
    return videos ? videos->GameId() : std::string();
}

}  // namespace

void AnalyticsEvents::AdShow_Inter() { Send("show", "interstitial", engine::AdNetwork::kName, AdMob_Vq::interstitialID); }

void AnalyticsEvents::AdShow_AdmobRewarded() {
    Send("reward received", "rewarded video", engine::AdNetwork::kName, AdMob_Vq::rewardedAdID);
}

void AnalyticsEvents::AdShow_Vidra() { Send("show", "video", engine::VideoAds::kName, GameId()); }

void AnalyticsEvents::AdShow_VidraRewarded() { Send("reward received", "rewarded video", engine::VideoAds::kName, GameId()); }

}  // namespace game
