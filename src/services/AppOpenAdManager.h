#pragma once
// The app-open ad: loaded at start, shown five seconds later and whenever the game comes back to
// the foreground, except the first return after the game opened a full-screen ad of its own
// (isInterstialAdPresent). Its callbacks arrive on the network's thread; all but the showing flag
// is handed to the main thread.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace engine {
class Ad;
}

namespace game {

class AppOpenAdManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<AppOpenAdManager>& s);
    static inline AppOpenAdManager* instance = nullptr;
    static constexpr const char* AD_UNIT_ID = "";
    static constexpr const char* kLoadUnitId = "";

    std::shared_ptr<engine::Ad> ad;
    std::chrono::system_clock::time_point loadTime{};
    static inline std::atomic<bool> isShowingAd{false};
    static inline bool isInterstialAdPresent = false;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LoadAd();
    void ShowAppOpenAd();
};

}  // namespace game
