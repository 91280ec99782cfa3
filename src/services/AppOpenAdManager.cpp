/*
 * Keeps one app-open ad in a manager that survives scene changes, loading it, showing it and
 * replacing it. Start loads the first ad and schedules the first show; later shows come from
 * OnApplicationPause. Ad callbacks hop through OnMain before touching the manager, while
 * isShowingAd is atomic and set straight from the callback. Closing the ad or recording an
 * impression starts the next load.
 */
#include "services/AppOpenAdManager.h"

#include "platform/ads/Ads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {
namespace {

constexpr float kFirstShowSeconds = 5;

// Runs F with the manager on the main thread at the next frame, if the manager is still there.
template <typename F>
void OnMain(engine::Ref<AppOpenAdManager> self, F f) {
    // Without a current network F is dropped.
    engine::AdNetwork* network = engine::AdNetwork::Current();
    if (!network) return;
    network->Executor([self, f] {
        if (AppOpenAdManager* manager = self.Get()) f(*manager);
    });
}

// The ad that was shown goes, and is forgotten unless a newer one has taken its place.
void Forget(AppOpenAdManager& manager, const std::weak_ptr<engine::Ad>& shown) {
    const std::shared_ptr<engine::Ad> ad = shown.lock();
    if (!ad) return;
    ad->Destroy();
    // The load started by the impression may already have put its ad in this member; the
    // comparison keeps that one.
    if (manager.ad == ad) manager.ad.reset();
}

}  // namespace

void AppOpenAdManager::Describe(engine::Schema<AppOpenAdManager>& s) {
    s.Method("LoadAd", &AppOpenAdManager::LoadAd).Method("ShowAppOpenAd", &AppOpenAdManager::ShowAppOpenAd).Singleton(&AppOpenAdManager::instance);
}

void AppOpenAdManager::Start() {
    if (instance && instance != this) {
        // The first scene played again: the manager of the game's start stays.
        GetWorld().Destroy(GetGameObject());
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    if (engine::AdNetwork* network = engine::AdNetwork::Current()) network->Initialize([] {});
    LoadAd();
    Invoke("ShowAppOpenAd", kFirstShowSeconds);
}

void AppOpenAdManager::OnDestroy() {
    // A duplicate removed by Start must not clear the state of the manager that stays.
    if (instance != this) return;
    instance = nullptr;
    ad.reset();
    isShowingAd = false;
    isInterstialAdPresent = false;
}

void AppOpenAdManager::LoadAd() {
    engine::AdNetwork* network = engine::AdNetwork::Current();
    if (!network) return;
    std::shared_ptr<engine::Ad> loading = network->Create(engine::AdFormat::AppOpen, kLoadUnitId);
    const engine::Ref<AppOpenAdManager> self(this);
    loading->OnAdFailedToLoad = [](const std::string& message) {
        engine::Log::Info("Failed to load the ad. (reason: ", message, ")");
    };
    // Called while the load keeps the ad alive; the main thread takes its own hold.
    loading->OnAdLoaded = [self, raw = loading.get()] {
        // The callback holds a raw pointer because a shared one, stored inside the ad, would keep
        // the ad alive forever.
        OnMain(self, [kept = raw->shared_from_this()](AppOpenAdManager& manager) {
            manager.ad = kept;
            manager.loadTime = std::chrono::system_clock::now();
            engine::Log::Info("End Request  ");
        });
    };
    loading->Load();
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (isShowingAd) {
        engine::Log::Info("ISShowingAd");
        return;
    }
    if (!ad) {
        engine::Log::Info("ad == null");
        // Nothing is shown when this load finishes; the ad waits for the next call.
        LoadAd();
        return;
    }
    const engine::Ref<AppOpenAdManager> self(this);
    // Weak, because the callbacks below are stored in the ad and a shared pointer would form a
    // cycle.
    const std::weak_ptr<engine::Ad> shown = ad;
    ad->OnAdOpening = [self] {
        isShowingAd = true;
        OnMain(self, [](AppOpenAdManager&) { engine::Log::Info("AppOpenAd presented."); });
    };
    ad->OnAdClosed = [self, shown] {
        // Cleared at once rather than on the main thread, so the flag is right even if the manager
        // is gone by then.
        isShowingAd = false;
        OnMain(self, [shown](AppOpenAdManager& manager) {
            engine::Log::Info("AppOpenAd dismissed.");
            Forget(manager, shown);
            manager.LoadAd();
        });
    };
    ad->OnAdFailedToShow = [self, shown](const std::string&) {
        isShowingAd = false;
        OnMain(self, [shown](AppOpenAdManager& manager) { Forget(manager, shown); });
    };
    ad->OnAdImpression = [self] {
        OnMain(self, [](AppOpenAdManager& manager) {
            engine::Log::Info("AppOpenAd recorded an impression.");
            manager.LoadAd();
        });
    };
    ad->Show();
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    // Only a return uses up the flag; the pause event itself leaves it set.
    if (paused) return;
    if (!isInterstialAdPresent) {
        ShowAppOpenAd();
        return;
    }
    isInterstialAdPresent = false;
}

}  // namespace game

ENGINE_REGISTER(game::AppOpenAdManager)
