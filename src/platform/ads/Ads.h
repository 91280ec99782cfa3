#pragma once
// The ad services: an ad network (banners, interstitials, rewarded ads, app-open ads) and a
// video-ad service (placements shown by name with a result). Both serve the game's own house ads,
// images and short clips under content/assets/textures/ads/ (tools/make_house_ads.py draws them),
// so nothing leaves the machine. What they do is set by the player's stored settings (AdSettings.h).
//
// Rules they keep, as a real network's SDK does:
//  - a load completes after the setting's latency on the services' worker thread, and its
//    callback (loaded, or failed to load with a message) is called on that thread; so is a
//    rewarded ad's earned-reward callback and every callback of an app-open ad. Game code hands
//    that work to the main thread itself, through a flag or through Executor();
//  - the latency counts the world's unscaled time, and the worker's jobs run at the start of the
//    frame they fall due in while the main thread waits for them (then Executor's jobs run), so a
//    run plays the same whatever its frames cost, and a headless run waits no real seconds;
//  - an interstitial's and a rewarded ad's opening, closed and failed-to-show callbacks, and a
//    video placement's result, are called on the main thread (the overlay is a scene object);
//  - an ad shows once: after Show it is no longer loaded, and a new one must be made;
//  - a house-ad file that is missing or not an image is skipped with a warning; a format with
//    none left fails to load;
//  - the overlay's timers count the world's unscaled time, so a paused game plays its video and a
//    headless run plays one in frames, not in real seconds.
// Ad objects are shared: a load in flight keeps its ad alive; Destroy silences its load, while an
// ad already on the screen still reports its end.
// Create, Load, Show, Hide and Destroy are main-thread calls; IsLoaded may be asked anywhere.
#include "platform/ads/AdSettings.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AdOverlay;
class GameObject;
class World;

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// Reference pixels of the 1280x720 UI.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Of(AdSizeName name);
    // An adaptive banner as wide as WIDTH.
    static AdSize AnchoredAdaptive(int width);
};

class AdNetwork;

class Ad : public std::enable_shared_from_this<Ad> {
public:
    std::function<void()> OnAdLoaded;                         // worker thread
    std::function<void(const std::string&)> OnAdFailedToLoad;  // worker thread
    std::function<void()> OnAdOpening;                        // main (app-open: worker)
    std::function<void()> OnAdClosed;                         // main (app-open: worker)
    std::function<void(const std::string&)> OnAdFailedToShow;  // main (app-open: worker)
    std::function<void()> OnUserEarnedReward;                 // worker thread
    std::function<void()> OnAdImpression;                     // app-open ads, worker thread

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }
    bool IsLoaded() const { return loaded_.load(std::memory_order_acquire); }
    // A banner shows where it was placed from its load on, unless hidden before, until hidden.
    bool IsShowing() const;
    // The sprites it shows (one for a still, a clip's frames in order); empty before a load.
    std::vector<std::string> Creative() const;
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

    void Load();
    void Show();
    void Hide();
    void Destroy();

    Ad(AdNetwork& network, AdFormat format, std::string unitId, AdSize size, AdPosition position);
    ~Ad();

private:
    friend class AdNetwork;
    friend class VideoAds;
    void Finished(bool rewarded);
    AdNetwork& network_;
    AdFormat format_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    mutable std::mutex creativeMutex_;
    std::vector<std::string> creative_;
    Ref<GameObject> shown_;  // the banner or the overlay on the screen
    bool wanted_ = true;     // a banner shows once loaded unless hidden before (main thread)
};

class AdNetwork final : public System {
public:
    // HOUSEADS: the folder of the house ads, inside the UI's texture folder (their sprite names
    // are "ads/FILE").
    AdNetwork(World& world, std::filesystem::path houseAds);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    static AdNetwork* Current() { return current_; }
    static void SetCurrent(AdNetwork* network) { current_ = network; }
    // The network's short name, for the game's ad events.
    static constexpr const char* kName = "housead";

    // COMPLETED runs on the worker thread once the network is ready (at once: house ads need no
    // account).
    void Initialize(std::function<void()> completed);
    std::shared_ptr<Ad> Create(AdFormat format, std::string unitId, AdSize size = {},
                               AdPosition position = AdPosition::Bottom);
    // Runs JOB on the main thread at the start of the next frame.
    void Executor(std::function<void()> job);
    // Runs JOB on the worker thread once SECONDS of the world's unscaled time have passed: at the
    // start of the first frame they have, before anything else of that frame (main thread).
    void OnWorker(double seconds, std::function<void()> job);
    AdSettings Settings() const;
    World& GetWorld() { return world_; }
    const std::filesystem::path& HouseAds() const { return houseAds_; }
    // The overlay showing now, if any.
    AdOverlay* Overlay() const;

    void BeginFrame(World&) override;

    // Worker thread: picks the sprites for FORMAT (at SIZE for banners), or says why there are none.
    bool PickCreative(AdFormat format, AdSize size, std::vector<std::string>& sprites, std::string& why);

private:
    friend class Ad;
    struct Worker;
    World& world_;
    std::filesystem::path houseAds_;
    std::unique_ptr<Worker> worker_;
    std::mutex pendingMutex_;
    std::multimap<double, std::function<void()>> pending_;  // by unscaled seconds due
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::atomic<unsigned> turn_{0};  // which house ad comes next
    std::mutex warnedMutex_;
    std::vector<std::string> warned_;
    static inline AdNetwork* current_ = nullptr;
};

// The video-ad service: named placements, each loaded ahead and shown with a result. "video" is
// a skippable clip (skippable after closeSeconds), "rewardedVideo" a rewarded one (skipping it
// forfeits the reward). A shown placement loads again at once.
class VideoAds {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    static constexpr const char* kName = "housevideo";
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit VideoAds(AdNetwork& network);
    static VideoAds* Current() { return current_; }
    static void SetCurrent(VideoAds* videos) { current_ = videos; }

    void Initialize(const std::string& gameId, bool testMode);
    const std::string& GameId() const { return gameId_; }
    bool IsReady(const std::string& placement) const;
    // DONE is called on the main thread; a placement not ready fails at once.
    void Show(const std::string& placement, std::function<void(ShowResult)> done);

private:
    void LoadPlacement(const std::string& placement);
    AdNetwork& network_;
    std::string gameId_;
    std::map<std::string, std::shared_ptr<Ad>> placements_;
    static inline VideoAds* current_ = nullptr;
};

}  // namespace engine
