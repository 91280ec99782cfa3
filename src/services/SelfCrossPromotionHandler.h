#pragma once
// The self cross-promotion slot: one app of its catalogue (Promkit_SelfCrossPromo.json), informational
// log lines only. Its slot fill and close button make onSlotShown and onClosed, where content hides
// and shows the bottom banner.
#include "platform/core/SchemaFwd.h"
#include "services/NativeAdsHandler.h"

#include <string>
#include <utility>

namespace game {

class SelfCrossPromotionHandler final : public NativeAdsHandler {
public:
    static void Describe(engine::Schema<SelfCrossPromotionHandler>& s);
    SelfCrossPromotionHandler();
    engine::Routine updateMoreAppsPage(std::string responseJson) { return updateNativeAds(std::move(responseJson)); }
};

}  // namespace game
