#pragma once
// Ties the rectangle banner to its panel: shown while the panel is open, or, reversed, hidden
// while it is open (once at once and again a tenth of a second later, after whatever else the
// opening showed) and shown again when it closes.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class RectBannerManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<RectBannerManager>& s);
    bool isReverse = false;

    void OnEnable() override;
    void OnDisable() override;
    void HideBanner();
};

}  // namespace game
