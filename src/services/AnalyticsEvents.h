#pragma once
// The ad events of the progression analytics: an ad shown or a reward received, with the network
// that served it and the placement, written "[id]".
namespace game {

struct AnalyticsEvents {
    static void AdShow_Inter();
    static void AdShow_AdmobRewarded();
    static void AdShow_Vidra();
    static void AdShow_VidraRewarded();
};

}  // namespace game
