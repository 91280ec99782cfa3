/*
 * Binds the self-promotion slot to the shared promoter schema and variant; content knows the
 * base's closeButton as closeBtn.
 */
#include "services/SelfCrossPromotionHandler.h"

#include "services/PromoterSchema.h"

namespace game {

void SelfCrossPromotionHandler::Describe(engine::Schema<SelfCrossPromotionHandler>& s) { DescribePromoter(s, "closeBtn"); }

SelfCrossPromotionHandler::SelfCrossPromotionHandler() : NativeAdsHandler(kSelfCrossPromoVariant) {}

}  // namespace game

ENGINE_REGISTER(game::SelfCrossPromotionHandler)
