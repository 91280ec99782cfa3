#pragma once
// A full-screen house ad over everything else: the picture (a still, or a clip's frames at eight
// a second), and either a close button that appears after closeSeconds (an interstitial, a
// skippable video) or a countdown with a skip button (a rewarded video: it ends by itself after
// seconds with the reward; a skip ends it without). Its times count unscaled time. While a rewarded
// video shows the game's time scale is 0, and it goes back to what it was at the end unless the
// game set one of its own meanwhile. The ad services make it (Ads.h); it takes every touch while it shows.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Image;
class Text;

class AdOverlay final : public Behaviour {
public:
    enum class End { Closed, Finished, Skipped };
    static void Describe(Schema<AdOverlay>& s);

    bool rewarded = false;
    float seconds = 5;       // a rewarded video's length
    float closeSeconds = 2;  // when the close button appears
    float elapsed = 0;       // unscaled seconds shown so far
    Ref<Image> picture;
    Ref<Text> countdown;
    Ref<GameObject> closeButton;
    Ref<GameObject> skipButton;
    std::vector<std::string> frames;
    std::function<void(End)> onEnd;  // called once, on the main thread

    // Makes one under a canvas of its own that outlives scene loads.
    static AdOverlay& Make(World& world, bool rewarded, std::vector<std::string> frames, float seconds,
                           float closeSeconds);

    void Update() override;
    void Close();
    void Skip();

private:
    void Finish(End end);
    void Refresh();
    bool over_ = false;
    float pausedScale_ = 1;
};

}  // namespace engine
