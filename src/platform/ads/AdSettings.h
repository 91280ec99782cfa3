#pragma once
// What the ad services do, as a player or a tester sets it in the stored preferences (read again at
// every load and show, so a change counts from the next request):
//   ads          int    1 serve ads (default), 0 every load fails, so the game's fallbacks show
//   fill         string "always" (default) or "never": whether a load finds an ad
//   failToShow   int    1: a loaded ad fails when shown; 0 (default)
//   latency      float  seconds a load takes, 0..30 (default 0.5)
//   videoSeconds float  a rewarded video's length, 0..120 (default 5)
//   closeSeconds float  when a full-screen ad's close button appears, 0..60 (default 2)
//   bannerPosition, bannerSize  string: a position or size name overriding the game's own
// Each may be stored as an int, a float or a text ("0.5", "off"); on/off also read 1/0 and
// true/false, fill also 1/0. A value out of range or unknown falls back to its default with one
// warning per key and value.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Store;

enum class AdPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdSizeName { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard, Adaptive };

std::optional<AdPosition> AdPositionNamed(std::string_view name);
std::optional<AdSizeName> AdSizeNamed(std::string_view name);

struct AdSettings {
    enum class Fill { Always, Never };
    bool ads = true;
    Fill fill = Fill::Always;
    bool failToShow = false;
    float latency = 0.25f;
    float videoSeconds = 5;
    float closeSeconds = 2;
    std::optional<AdPosition> bannerPosition;
    std::optional<AdSizeName> bannerSize;

    // The stored settings (the defaults without a store). Main thread only.
    static AdSettings Read(const Store* store);
};

}  // namespace engine
