/*
 * Sets up the list-filling variant of the promoter: the shared description comes first, then the
 * list and button that FillList and LoadBuiltIn use.
 */
#include "services/MoreAppsHandler.h"

#include "services/PromoterSchema.h"

namespace game {

void MoreAppsHandler::Describe(engine::Schema<MoreAppsHandler>& s) {
    DescribePromoter(s, "closeButton");
    s.Field("list", &MoreAppsHandler::list).Field("_moreAppsBtn", &MoreAppsHandler::_moreAppsBtn);
}

MoreAppsHandler::MoreAppsHandler() : NativeAdsHandler(kMoreAppsVariant) {}

}  // namespace game

ENGINE_REGISTER(game::MoreAppsHandler)
