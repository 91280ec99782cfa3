/*
 * Picks kGameLink3Variant for the shared promoter, which supplies the behaviour; the description
 * is left to DescribePromoter.
 */
#include "services/GameLink3Handler.h"

#include "services/PromoterSchema.h"

namespace game {

void GameLink3Handler::Describe(engine::Schema<GameLink3Handler>& s) { DescribePromoter(s, "closeButton"); }

GameLink3Handler::GameLink3Handler() : NativeAdsHandler(kGameLink3Variant) {}

}  // namespace game

ENGINE_REGISTER(game::GameLink3Handler)
