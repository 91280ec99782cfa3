#pragma once
// The short "loading ad" overlay: it removes its object 0.3 seconds after it shows.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class DestroyAdsLoadPannel final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DestroyAdsLoadPannel>& s);
    void OnEnable() override;
};

}  // namespace game
