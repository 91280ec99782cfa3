#pragma once
// The list promoter: every app of its catalogue (Promkit_MoreApps.json) other than this one, with
// its icon and store link, in a scrolling list, after the built-in entries of a MoreAppsItemLoader
// on the same object; the button that opens the list shows only while it has entries.
#include "platform/core/SchemaFwd.h"
#include "services/NativeAdsHandler.h"

#include <string>
#include <utility>

namespace game {

class MoreAppsHandler final : public NativeAdsHandler {
public:
    static void Describe(engine::Schema<MoreAppsHandler>& s);
    MoreAppsHandler();
    engine::Routine updateMoreAppsPage(std::string responseJson) { return updateNativeAds(std::move(responseJson)); }
};

}  // namespace game
