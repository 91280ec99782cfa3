#pragma once
// Shows an interstitial each time its panel opens, on devices with more than 1024 MB of memory:
// the network's when it has one loaded, else the video-ad service's plain video when ready.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class Adscaller_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<Adscaller_Vq>& s);
    static constexpr int kLeastRamMb = 1024;

    void OnEnable() override;
    void AdmobInterstitail();
    void VidraAds();
};

}  // namespace game
