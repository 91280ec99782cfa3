/*
 * Keeps one shared checker in _instance and exposes it, with the checker's settings, to the
 * schema.
 */
#include "progress/CheckInternetConnectivity_Dpr.h"

#include "platform/core/Schema.h"

namespace game {

void CheckInternetConnectivity_Dpr::Describe(engine::Schema<CheckInternetConnectivity_Dpr>& s) {
    s.Field("target", &CheckInternetConnectivity_Dpr::target)
        .Field("timeOut", &CheckInternetConnectivity_Dpr::timeOut)
        .Field("tempTime", &CheckInternetConnectivity_Dpr::tempTime)
        .Field("busy", &CheckInternetConnectivity_Dpr::busy)
        .Singleton(&CheckInternetConnectivity_Dpr::_instance);
}

void CheckInternetConnectivity_Dpr::Awake() {
    // The first to wake holds the pointer; later ones leave it alone.
    if (!_instance) _instance = this;
}

void CheckInternetConnectivity_Dpr::OnDestroy() {
    // A duplicate being destroyed leaves the holder's pointer in place.
    if (_instance == this) _instance = nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::CheckInternetConnectivity_Dpr)
