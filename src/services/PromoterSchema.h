#pragma once
// The fields and methods every promoter class shows to content and scripts, for their Describe
// functions (included by .cpp files only; it needs the whole schema).
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Widgets.h"

namespace game {

template <typename T>
void DescribePromoter(engine::Schema<T>& s, const char* closeField) {
    s.Field("logOn", &T::logOn)
        .Field("url", &T::url)
        .Field("urlKey", &T::urlKey)
        .Field("storeDetailsUrl", &T::storeDetailsUrl)
        .Field("appId", &T::appId)
        .Field("connectTimeoutMs", &T::connectTimeoutMs)
        .Field("totalTimeoutMs", &T::totalTimeoutMs)
        .Field("PromoImage", &T::PromoImage)
        .Field("PlayBtn", &T::PlayBtn)
        .Field(closeField, &T::closeButton)
        .Field("onSlotShown", &T::onSlotShown)
        .Field("onClosed", &T::onClosed)
        .Field("randomNumberofApps", &T::randomNumberofApps)
        .Field("id", &T::id)
        .Method("checkForUpdates", &T::checkForUpdates)
        .Method("OpenStorePage", &T::OpenStorePage)
        .Method("ClosebuttonClick", &T::ClosebuttonClick);
}

}  // namespace game
