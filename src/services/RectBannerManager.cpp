/*
 * Shows or hides the rectangle banner as its component is enabled and disabled, with isReverse
 * swapping the two.
 */
#include "services/RectBannerManager.h"

#include "services/AdMob_Vq.h"

#include "platform/core/Schema.h"

namespace game {
namespace {
constexpr float kHideAgainSeconds = 0.1f;
}

void RectBannerManager::Describe(engine::Schema<RectBannerManager>& s) {
    s.Field("isReverse", &RectBannerManager::isReverse).Method("HideBanner", &RectBannerManager::HideBanner);
}

void RectBannerManager::OnEnable() {
    if (!isReverse) {
        AdMob_Vq::ShowRectBanner();
        return;
    }
    AdMob_Vq::HideRectBanner();
    // The delayed call names its method by string, the same one Describe registers, so a rename
    // has to change both.
    Invoke("HideBanner", kHideAgainSeconds);
}

void RectBannerManager::OnDisable() {
    if (isReverse) AdMob_Vq::ShowRectBanner();
    else AdMob_Vq::HideRectBanner();
}

void RectBannerManager::HideBanner() { AdMob_Vq::HideRectBanner(); }

}  // namespace game

ENGINE_REGISTER(game::RectBannerManager)
