/*
 * Serves house ads from a folder of images and runs their callbacks on a worker or the main
 * thread. Load queues a job by due time in pending_; BeginFrame hands due jobs to the worker, then
 * runs those posted for the main thread. The load job picks sprites and marks the ad loaded, after
 * which Show puts up a banner or a full-screen overlay whose end comes back through Finished.
 * VideoAds sits on top with one ad per named placement. Without BeginFrame no load completes.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

namespace engine {
namespace {

constexpr int kBannerSortingOrder = 900;  // over the game's panels, under a full-screen ad


Vec2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

bool IsImage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone says whether the renderer could read it; decoding waits for the screen.
    return !bytes.empty() && stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
           width > 0 && height > 0;
}

}  // namespace

// ---- sizes ----------------------------------------------------------------------------------

AdSize AdSize::Of(AdSizeName name) {
    switch (name) {
        case AdSizeName::Banner: return {320, 50};
        case AdSizeName::SmartBanner: return {1280, 50};
        case AdSizeName::MediumRectangle: return {300, 250};
        case AdSizeName::IABBanner: return {468, 60};
        case AdSizeName::Leaderboard: return {728, 90};
        case AdSizeName::Adaptive: return AnchoredAdaptive(1280);
    }
    return {};
}

// Height is an eighth of the clamped width, held to 50..90: a width of 320 gives 40, raised to 50;
// 600 gives 75; 1280 gives 160, cut to 90.
AdSize AdSize::AnchoredAdaptive(int width) {
    const int w = std::clamp(width, 32, 1280);
    return {w, std::clamp(w / 8, 50, 90)};
}

// ---- the worker -----------------------------------------------------------------------------

// Runs the jobs it is handed on its own thread, one after another, while the main thread waits:
// what is due in a frame is done before that frame's behaviours run, so a run plays the same
// however fast its frames go.
struct AdNetwork::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::function<void()>> jobs;
    bool stop = false;
    std::thread thread;

    void RunAll(std::vector<std::function<void()>> batch) {
        std::unique_lock lock(mutex);
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        jobs = std::move(batch);
        wake.notify_one();
        done.wait(lock, [this] { return jobs.empty(); });
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (stop) return;
            std::vector<std::function<void()>> batch = std::move(jobs);
            lock.unlock();
            for (auto& job : batch) {
                // An exception leaving a thread function would end the process. One derived from
                // std::exception is logged here and the rest of the batch still runs.
                try {
                    job();
                } catch (const std::exception& e) {
                    Log::Error("[ads] a job on the ad thread threw: ", e.what());
                }
            }
            lock.lock();
            jobs.clear();
            done.notify_one();
        }
    }

    ~Worker() {
        {
            // The flag is set under the mutex so that the worker can't test it, miss the change
            // and then sleep through the notify.
            const std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
    }
};

// ---- the network ----------------------------------------------------------------------------

AdNetwork::AdNetwork(World& world, std::filesystem::path houseAds)
    : world_(world), houseAds_(std::move(houseAds)), worker_(std::make_unique<Worker>()) {}

AdNetwork::~AdNetwork() {
    // The worker is joined first, while the queues and mutexes a running job may use still exist.
    // Jobs still pending are then dropped unrun, releasing the ads they hold.
    worker_.reset();
    pending_.clear();
    if (current_ == this) current_ = nullptr;
}

void AdNetwork::Initialize(std::function<void()> completed) {
    Log::Info("[ads] ", kName, " ready, house ads from ", houseAds_.string());
    if (completed) OnWorker(0, std::move(completed));
}

std::shared_ptr<Ad> AdNetwork::Create(AdFormat format, std::string unitId, AdSize size, AdPosition position) {
    return std::make_shared<Ad>(*this, format, std::move(unitId), size, position);
}

void AdNetwork::Executor(std::function<void()> job) {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(job));
}

void AdNetwork::OnWorker(double seconds, std::function<void()> job) {
    const std::lock_guard lock(pendingMutex_);
    // Keyed by absolute due time: a load asked for at 10.0 with a latency of 0.25 is due at 10.25.
    // A multimap keeps equal keys in insertion order, so jobs due at the same time run in the
    // order they were queued.
    pending_.emplace(world_.Time().UnscaledSeconds() + std::max(0.0, seconds), std::move(job));
}

AdSettings AdNetwork::Settings() const { return AdSettings::Read(Store::Current()); }

AdOverlay* AdNetwork::Overlay() const { return world_.FindObjectOfType<AdOverlay>(); }

void AdNetwork::BeginFrame(World& world) {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(pendingMutex_);
        // The small allowance lets a job run when the clock lands a rounding error short of its
        // due time, instead of a frame late.
        const double now = world.Time().UnscaledSeconds() + 1e-9;
        while (!pending_.empty() && pending_.begin()->first <= now) {
            due.push_back(std::move(pending_.begin()->second));
            pending_.erase(pending_.begin());
        }
    }
    // This runs after the lock is released, because a job may call OnWorker, which takes
    // pendingMutex_ again. What it queues waits for a later frame, even with no delay.
    if (!due.empty()) worker_->RunAll(std::move(due));
    std::vector<std::function<void()>> jobs;
    {
        const std::lock_guard lock(postedMutex_);
        // Swapped out after the worker's batch, so what those jobs posted, such as a loaded
        // banner's Show, runs in this same frame. A job in the loop below that posts another
        // leaves it for the next frame.
        jobs.swap(posted_);
    }
    for (auto& job : jobs) job();
}

bool AdNetwork::PickCreative(AdFormat format, AdSize size, std::vector<std::string>& sprites, std::string& why) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(houseAds_, error)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting keeps the rotation repeatable and puts clip frames
    // in order, but as text: _10 comes before _2, so frame numbers need equal digits.
    std::sort(files.begin(), files.end());
    const auto usable = [&](const std::filesystem::path& file) {
        if (IsImage(file)) return true;
        const std::lock_guard lock(warnedMutex_);
        if (std::find(warned_.begin(), warned_.end(), file.string()) == warned_.end()) {
            warned_.push_back(file.string());
            Log::Warning("[ads] house ad ", file.string(), " is not an image; skipped");
        }
        return false;
    };
    // A creative is one still or one clip (its frames in order).
    std::vector<std::vector<std::string>> choices;
    std::map<std::string, std::vector<std::string>> clips;
    std::map<std::string, bool> clipUsable;
    double bestShape = 1e9;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const std::string sprite = "ads/" + name;
        if (format == AdFormat::Banner) {
            int w = 0;
            int h = 0;
            if (std::sscanf(name.c_str(), "banner_%dx%d_", &w, &h) != 2 || h <= 0 || !usable(file)) continue;
            // The banner of the nearest shape, stretched to the size asked for.
            const double shape = std::abs(std::log((double(w) / h) / (double(size.width) / size.height)));
            if (shape < bestShape - 1e-6) {
                bestShape = shape;
                choices.clear();
            }
            if (shape <= bestShape + 1e-6) choices.push_back({sprite});
        } else if (format == AdFormat::Rewarded && name.rfind("clip_", 0) == 0) {
            // The text before the last underscore names the clip: clip_cat_01.png and
            // clip_cat_02.png both fall under clip_cat.
            const std::string clip = name.substr(0, name.rfind('_'));
            clips[clip].push_back(sprite);
            // try_emplace leaves an existing entry alone, so a clip marked bad by an earlier frame
            // stays bad; one unusable frame drops the whole clip.
            clipUsable.try_emplace(clip, true);
            if (!usable(file)) clipUsable[clip] = false;
        } else if (format != AdFormat::Rewarded && name.rfind("interstitial_", 0) == 0 && usable(file)) {
            choices.push_back({sprite});
        }
    }
    for (auto& [clip, frames] : clips) {
        if (clipUsable[clip]) choices.push_back(frames);
    }
    if (choices.empty()) {
        why = "no house ad for this format in " + houseAds_.string();
        return false;
    }
    // One counter serves all formats: with three choices, turns 0, 1, 2 and 3 pick 0, 1, 2 and 0.
    sprites = choices[turn_.fetch_add(1) % choices.size()];
    return true;
}

// ---- one ad ---------------------------------------------------------------------------------

Ad::Ad(AdNetwork& network, AdFormat format, std::string unitId, AdSize size, AdPosition position)
    : network_(network), format_(format), unitId_(std::move(unitId)), size_(size), position_(position) {}

Ad::~Ad() = default;

std::vector<std::string> Ad::Creative() const {
    const std::lock_guard lock(creativeMutex_);
    return creative_;
}

bool Ad::IsShowing() const {
    const GameObject* shown = shown_.Get();
    return shown && shown->ActiveSelf();
}

void Ad::Load() {
    if (destroyed_) return;
    // Read here and copied into the job, because settings may only be read on the main thread. A
    // change made after this call doesn't affect this load.
    const AdSettings settings = network_.Settings();
    loaded_ = false;
    network_.OnWorker(settings.latency, [self = shared_from_this(), settings] {
        if (self->destroyed_) return;
        std::string why;
        std::vector<std::string> sprites;
        if (!settings.ads) why = "ads are off";
        else if (settings.fill == AdSettings::Fill::Never) why = "no fill";
        else self->network_.PickCreative(self->format_, self->size_, sprites, why);
        if (sprites.empty()) {
            if (self->OnAdFailedToLoad) self->OnAdFailedToLoad(why);
            return;
        }
        {
            const std::lock_guard lock(self->creativeMutex_);
            self->creative_ = std::move(sprites);
        }
        // Set after the sprites are stored, so whoever sees IsLoaded return true finds Creative
        // filled. Show relies on that when it takes the first sprite.
        self->loaded_.store(true, std::memory_order_release);
        if (self->format_ == AdFormat::Banner) {
            // A banner shows itself once it has something to show, unless hidden meanwhile.
            self->network_.Executor([self] {
                // wanted_ belongs to the main thread, so it is tested here and not in the load
                // job. A banner that already has its object is left as it is by a second load.
                if (!self->destroyed_ && !self->shown_ && self->wanted_) self->Show();
            });
        }
        if (self->OnAdLoaded) self->OnAdLoaded();
    });
}

void Ad::Show() {
    if (destroyed_) return;
    World& world = network_.GetWorld();
    if (format_ == AdFormat::Banner) {
        // Recorded even when nothing is loaded yet, so a banner hidden during its load and then
        // shown again comes up once the load completes.
        wanted_ = true;
        if (GameObject* shown = shown_.Get()) {
            shown->SetActive(true);
            return;
        }
        const std::vector<std::string> sprites = Creative();
        if (!IsLoaded() || sprites.empty()) return;
        GameObject& root = world.CreateObject("Banner " + unitId_);
        world.DontDestroyOnLoad(root);
        root.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;
        GameObject& picture = world.CreateObject("BannerPicture", &root.GetTransform());
        auto& rect = picture.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = Anchor(position_);
        rect.sizeDelta = {static_cast<float>(size_.width), static_cast<float>(size_.height)};
        auto& image = picture.AddComponent<Image>();
        image.sprite = sprites.front();
        // A house banner leads nowhere, so the controls under its edge keep their touches.
        image.raycastTarget = false;
        shown_ = &root;
        return;
    }
    const bool appOpen = format_ == AdFormat::AppOpen;
    // App-open callbacks go through the worker and are dropped if the ad is destroyed first; the
    // others run at once, inside Show. Holding self keeps the ad alive for queued lambdas that
    // capture only this.
    const auto tell = [this, appOpen, self = shared_from_this()](std::function<void()> call) {
        if (!call) return;
        if (appOpen) network_.OnWorker(0, [self, call] { if (!self->destroyed_) call(); });
        else call();
    };
    if (!IsLoaded()) {
        // The callback is tested before wrapping, because the lambda itself is never empty and
        // would pass tell's own check.
        if (OnAdFailedToShow) tell([this] { OnAdFailedToShow("the ad is not loaded"); });
        return;
    }
    const AdSettings settings = network_.Settings();
    // Cleared before the failToShow test, so a failed show uses the ad up as well.
    loaded_ = false;
    if (settings.failToShow) {
        if (OnAdFailedToShow) tell([this] { OnAdFailedToShow("failToShow is set"); });
        return;
    }
    AdOverlay& overlay = AdOverlay::Make(world, format_ == AdFormat::Rewarded, Creative(), settings.videoSeconds,
                                         settings.closeSeconds);
    overlay.onEnd = [self = shared_from_this()](AdOverlay::End end) { self->Finished(end == AdOverlay::End::Finished); };
    shown_ = &overlay.GetGameObject();
    Log::Info("[ads] ", AdNetwork::kName, " shows ", Creative().front());
    tell(OnAdOpening);
    tell(OnAdImpression);
}

// An ad on the screen reports its end even when it was destroyed meanwhile (an interstitial's
// next request destroys it as it shows): what is shown is the player's, not the object's.
void Ad::Finished(bool rewarded) {
    if (rewarded && OnUserEarnedReward) {
        // The reward is queued for a later frame while a rewarded ad's OnAdClosed runs now, so the
        // closed callback comes first.
        network_.OnWorker(0, [self = shared_from_this()] { self->OnUserEarnedReward(); });
    }
    if (!OnAdClosed) return;
    if (format_ == AdFormat::AppOpen) network_.OnWorker(0, [self = shared_from_this()] { self->OnAdClosed(); });
    else OnAdClosed();
}

void Ad::Hide() {
    if (format_ != AdFormat::Banner) return;
    // Keeps a load still in flight from showing the banner when it completes.
    wanted_ = false;
    SetActive(shown_, false);
}

void Ad::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    if (format_ == AdFormat::Banner) {
        // Only a banner is taken off the screen here. A full-screen overlay stays up, and clearing
        // shown_ just makes IsShowing false.
        if (GameObject* shown = shown_.Get()) network_.GetWorld().Destroy(*shown);
    }
    shown_ = nullptr;
}

// ---- the video-ad service -------------------------------------------------------------------

VideoAds::VideoAds(AdNetwork& network) : network_(network) {}

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    Log::Info("[ads] ", kName, " started", testMode ? " in test mode" : "");
    for (const char* placement : {kDefaultPlacement, kRewardedPlacement}) {
        if (!placements_.contains(placement)) LoadPlacement(placement);
    }
}

void VideoAds::LoadPlacement(const std::string& placement) {
    // Any name but the rewarded one gets an interstitial. The new ad replaces the map's entry; one
    // still on the screen lives on through its overlay's callback.
    auto ad = network_.Create(placement == kRewardedPlacement ? AdFormat::Rewarded : AdFormat::Interstitial, placement);
    ad->OnAdFailedToLoad = [placement](const std::string& why) {
        Log::Info("[ads] ", kName, " placement ", placement, " not ready: ", why);
    };
    placements_[placement] = ad;
    ad->Load();
}

bool VideoAds::IsReady(const std::string& placement) const {
    const auto found = placements_.find(placement);
    return found != placements_.end() && found->second->IsLoaded();
}

void VideoAds::Show(const std::string& placement, std::function<void(ShowResult)> done) {
    const auto found = placements_.find(placement);
    if (found == placements_.end() || !found->second->IsLoaded()) {
        if (done) done(ShowResult::Failed);
        return;
    }
    // A copy of the pointer, because LoadPlacement below replaces the map entry while this ad may
    // still be showing.
    std::shared_ptr<Ad> ad = found->second;
    const bool rewarded = placement == kRewardedPlacement;
    // Watching a plain video to its close counts as finished; a rewarded one must run its length.
    auto result = std::make_shared<ShowResult>(rewarded ? ShowResult::Skipped : ShowResult::Finished);
    ad->OnUserEarnedReward = nullptr;
    ad->OnAdFailedToShow = [done](const std::string&) {
        if (done) done(ShowResult::Failed);
    };
    ad->OnAdClosed = [done, result] {
        if (done) done(*result);
    };
    // The overlay's end arrives on the main thread before OnAdClosed; the reward flag is ours.
    ad->OnAdOpening = nullptr;
    ad->Show();
    // Replaces the handler Show installed, so Finished is bypassed and the result is settled
    // before OnAdClosed passes it on. After a failed show there is no overlay and this is skipped.
    if (AdOverlay* overlay = ad->shown_ ? ad->shown_->GetComponent<AdOverlay>() : nullptr) {
        overlay->onEnd = [ad, result](AdOverlay::End end) {
            if (end == AdOverlay::End::Finished) *result = ShowResult::Finished;
            if (ad->OnAdClosed) ad->OnAdClosed();
        };
    }
    LoadPlacement(placement);
}

}  // namespace engine
