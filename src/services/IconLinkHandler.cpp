/*
 * Gives the shared promoter kIconLinkVariant and nothing else; NativeAdsHandler does the work and
 * DescribePromoter the description.
 */
#include "services/IconLinkHandler.h"

#include "services/PromoterSchema.h"

namespace game {

void IconLinkHandler::Describe(engine::Schema<IconLinkHandler>& s) { DescribePromoter(s, "closeButton"); }

IconLinkHandler::IconLinkHandler() : NativeAdsHandler(kIconLinkVariant) {}

}  // namespace game

ENGINE_REGISTER(game::IconLinkHandler)
