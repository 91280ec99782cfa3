#pragma once
// An icon-link slot: one app of its catalogue (icon_Ads.json), informational log lines only.
#include "platform/core/SchemaFwd.h"
#include "services/NativeAdsHandler.h"

namespace game {

class IconLinkHandler final : public NativeAdsHandler {
public:
    static void Describe(engine::Schema<IconLinkHandler>& s);
    IconLinkHandler();
};

}  // namespace game
