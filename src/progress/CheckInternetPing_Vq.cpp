/*
 * Manages the shared _instance pointer of the ping checker and lists its settings for the schema.
 */
#include "progress/CheckInternetPing_Vq.h"

#include "platform/core/Schema.h"

namespace game {

void CheckInternetPing_Vq::Describe(engine::Schema<CheckInternetPing_Vq>& s) {
    s.Field("target", &CheckInternetPing_Vq::target)
        .Field("timeOut", &CheckInternetPing_Vq::timeOut)
        .Field("tempTime", &CheckInternetPing_Vq::tempTime)
        .Field("busy", &CheckInternetPing_Vq::busy)
        .Singleton(&CheckInternetPing_Vq::_instance);
}

void CheckInternetPing_Vq::Awake() {
    if (!_instance) _instance = this;
}

void CheckInternetPing_Vq::OnDestroy() {
    // Only the holder clears the pointer, which lets the next checker that wakes claim it.
    if (_instance == this) _instance = nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::CheckInternetPing_Vq)
