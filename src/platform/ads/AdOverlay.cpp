/*
 * Builds a full-screen ad from code and runs it to a single end. Make creates the canvas, picture
 * and controls, and pauses the game for a rewarded video; the caller then sets onEnd on the
 * overlay it gets back. Update advances the time, the clip and the labels. The close button, the
 * skip button and the end of the countdown all lead to Finish, where over_ lets only the first one
 * through.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kSortingOrder = 1000;  // over every panel and the toast
constexpr float kFramesPerSecond = 8;

// Both anchors sit on one point, so size is the real size and position is an offset from that
// point: {1, 1} with {-110, -40} lies left of and below the top right corner.
RectTransform& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& Label(World& world, GameObject& parent, const std::string& text, int fontSize) {
    GameObject& object = world.CreateObject("Label", &parent.GetTransform());
    AddStretchedRect(object);
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    // The text covers its whole parent, so it must let touches through to the button under it.
    label.raycastTarget = false;
    label.outlineColor = {0, 0, 0, 0.9f};
    return label;
}

GameObject& MakeButton(World& world, GameObject& parent, AdOverlay& overlay, const char* name, const char* method,
                       const std::string& text, Vec2 position, Vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.GetTransform());
    Place(object, {1, 1}, position, size);
    object.AddComponent<Image>().color = {0.08f, 0.08f, 0.1f, 0.85f};
    auto& button = object.AddComponent<Button>();
    // The click finds its target by these two strings, so method must be a name registered in
    // Describe.
    button.onClick.push_back(MethodCall{&overlay.GetGameObject(), "AdOverlay", method, {}});
    Label(world, object, text, 26);
    return object;
}

}  // namespace

void AdOverlay::Describe(Schema<AdOverlay>& s) {
    s.Field("rewarded", &AdOverlay::rewarded)
        .Field("seconds", &AdOverlay::seconds)
        .Field("closeSeconds", &AdOverlay::closeSeconds)
        .Field("elapsed", &AdOverlay::elapsed)
        .Field("picture", &AdOverlay::picture)
        .Field("countdown", &AdOverlay::countdown)
        .Field("closeButton", &AdOverlay::closeButton)
        .Field("skipButton", &AdOverlay::skipButton)
        .Method("Close", &AdOverlay::Close)
        .Method("Skip", &AdOverlay::Skip);
}

AdOverlay& AdOverlay::Make(World& world, bool rewarded, std::vector<std::string> frames, float seconds,
                           float closeSeconds) {
    GameObject& root = world.CreateObject(rewarded ? "RewardedVideoAd" : "FullScreenAd");
    world.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    AddStretchedRect(root);
    // The black behind the picture takes every touch, so nothing under the ad is pressed.
    root.AddComponent<Image>().color = {0, 0, 0, 1};
    auto& overlay = root.AddComponent<AdOverlay>();
    overlay.rewarded = rewarded;
    overlay.seconds = seconds;
    overlay.closeSeconds = closeSeconds;
    overlay.frames = std::move(frames);
    // The game stands still behind a rewarded video, which the player chose to watch: a timer must
    // not run out while it plays. An interstitial leaves the game as it is.
    if (rewarded) {
        // Saved before the scale is set to 0. If the game was already paused, 0 is saved and
        // Finish leaves it paused.
        overlay.pausedScale_ = world.Time().Scale();
        world.Time().SetScale(0);
    }

    GameObject& picture = world.CreateObject("Picture", &root.GetTransform());
    AddStretchedRect(picture);
    auto& image = picture.AddComponent<Image>();
    image.raycastTarget = false;
    if (!overlay.frames.empty()) image.sprite = overlay.frames.front();
    overlay.picture = &image;

    GameObject& tag = world.CreateObject("AdTag", &root.GetTransform());
    Place(tag, {0, 1}, {60, -30}, {90, 40}).pivot = {0.5f, 0.5f};
    tag.AddComponent<Image>().color = {0.95f, 0.75f, 0.1f, 1};
    Label(world, tag, "Ad", 26).color = {0.1f, 0.1f, 0.1f, 1};

    if (rewarded) {
        GameObject& count = world.CreateObject("Countdown", &root.GetTransform());
        // Beside the tag, clear of the title a house clip carries at its top.
        Place(count, {0, 1}, {300, -28}, {340, 44});
        count.AddComponent<Image>().color = {0.08f, 0.08f, 0.1f, 0.75f};
        overlay.countdown = &Label(world, count, "", 28);
        overlay.skipButton = &MakeButton(world, root, overlay, "SkipButton", "Skip", "Skip", {-110, -40}, {180, 56});
    } else {
        overlay.closeButton = &MakeButton(world, root, overlay, "CloseButton", "Close", "Close  X", {-110, -40}, {180, 56});
    }
    // Sets the first countdown text and hides a close button that is not due yet, before any
    // Update has run.
    overlay.Refresh();
    return overlay;
}

void AdOverlay::Update() {
    if (over_) return;
    // Scaled time would stand still here, since a rewarded video holds the scale at 0, and the
    // countdown would never end.
    elapsed += Time().UnscaledDelta();
    if (frames.size() > 1) {
        // The clip loops: with 10 frames, 1.5 seconds gives 12, and 12 % 10 shows frame 2. The
        // size test above also keeps the divisor from being 0.
        const auto frame = static_cast<std::size_t>(elapsed * kFramesPerSecond) % frames.size();
        if (Image* image = picture.Get()) image->sprite = frames[frame];
    }
    Refresh();
    // Only a rewarded video ends by itself; an interstitial waits for Close.
    if (rewarded && elapsed >= seconds) Finish(End::Finished);
}

void AdOverlay::Refresh() {
    if (Text* text = countdown.Get()) {
        // Rounded up, so 0 appears only when the time is up: with 5 seconds and 4.2 elapsed, 0.8
        // left reads as 1.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, seconds - elapsed)));
        text->text = "Reward in " + std::to_string(left) + " s";
    }
    SetActive(closeButton, elapsed >= closeSeconds);
}

void AdOverlay::Close() {
    // Close is also registered by name, so the time is checked here and not left to the button
    // being hidden.
    if (elapsed >= closeSeconds) Finish(End::Closed);
}

void AdOverlay::Skip() { Finish(End::Skipped); }

void AdOverlay::Finish(End end) {
    if (over_) return;
    over_ = true;
    // Unless the game set its own time meanwhile.
    if (rewarded && Time().Scale() == 0) Time().SetScale(pausedScale_);
    GetWorld().Destroy(GetGameObject());
    // The callback comes last, when the time scale has been handled: if it starts another rewarded
    // video, that one saves the restored scale and not this ad's 0. It is moved to a local first,
    // so the call does not run from a member of the overlay being destroyed.
    if (auto done = std::move(onEnd)) done(end);
}

}  // namespace engine

ENGINE_REGISTER(engine::AdOverlay)
