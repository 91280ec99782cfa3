/*
 * Binds the shared promoter to kGameLink2Variant; the behaviour comes from NativeAdsHandler, and
 * Describe defers to DescribePromoter.
 */
#include "services/GameLink2Handler.h"

#include "services/PromoterSchema.h"

namespace game {

void GameLink2Handler::Describe(engine::Schema<GameLink2Handler>& s) { DescribePromoter(s, "closeButton"); }

GameLink2Handler::GameLink2Handler() : NativeAdsHandler(kGameLink2Variant) {}

}  // namespace game

ENGINE_REGISTER(game::GameLink2Handler)
