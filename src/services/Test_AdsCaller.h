#pragma once
// A diagnostic panel's buttons: each asks one ad service for one kind of ad, the rewarded one
// with a result that only logs (no reward).
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class Test_AdsCaller final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<Test_AdsCaller>& s);
    void BannerRequest();
    void AdmobInterstial();
    void AdmobRewardedVideo();
    void ShowVidra();
    void ShowVidraRewardedAd();
};

}  // namespace game
