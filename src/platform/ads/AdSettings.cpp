/*
 * Turns the stored preferences into one AdSettings value. Read starts from the struct's defaults,
 * and a missing or unusable entry ends as that default. Number and Text bring the three stored
 * types into one form, which Seconds, Flag and the name lookups then test. A rejected value goes
 * through WarnOnce, whose record of past warnings is shared and unlocked, so reading belongs on
 * the main thread.
 */
#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <array>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, AdPosition>, 7> kPositions{{{"Bottom", AdPosition::Bottom},
                                                                             {"Top", AdPosition::Top},
                                                                             {"TopLeft", AdPosition::TopLeft},
                                                                             {"TopRight", AdPosition::TopRight},
                                                                             {"BottomLeft", AdPosition::BottomLeft},
                                                                             {"BottomRight", AdPosition::BottomRight},
                                                                             {"Center", AdPosition::Center}}};
constexpr std::array<std::pair<std::string_view, AdSizeName>, 6> kSizes{{{"Banner", AdSizeName::Banner},
                                                                         {"SmartBanner", AdSizeName::SmartBanner},
                                                                         {"MediumRectangle", AdSizeName::MediumRectangle},
                                                                         {"IABBanner", AdSizeName::IABBanner},
                                                                         {"Leaderboard", AdSizeName::Leaderboard},
                                                                         {"Adaptive", AdSizeName::Adaptive}}};

// Settings are read at every request; a bad one is said once, not at every ad.
void WarnOnce(std::string_view key, const std::string& value, std::string_view fallback) {
    static std::set<std::string> said;
    // insert reports false for a pair already in the set, so latency=99 warns once, and changing
    // it to 98 warns again.
    if (!said.insert(std::string(key) + "=" + value).second) return;
    Log::Warning("[ads] setting ", key, " ", value, " is out of range; using ", fallback);
}

// A setting may be stored as an int, a float or a text; each reads as the same value.
std::optional<double> Number(const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return *f;
    const std::string& text = std::get<std::string>(value);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "0.5" leaves end on the terminator, while "0.5s" leaves it
    // on the s and gives nothing. Empty text is refused separately, since strtod would return 0
    // with end already on the terminator.
    if (!text.empty() && end && *end == '\0') return number;
    return std::nullopt;
}

// A stream prints 1.0 as 1, where std::to_string would print 1.000000. Flag and the fill test rely
// on this to match a stored float against "1" and "0".
std::string Format(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

std::string Text(const StoreValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return Format(std::get<float>(value));
}

float Seconds(const Store& store, std::string_view key, float fallback, float most) {
    const std::optional<StoreValue> stored = store.Get(key);
    if (!stored) return fallback;
    const std::optional<double> value = Number(*stored);
    // Both limits are allowed. A text such as "nan" parses as a number but fails these
    // comparisons, so it ends in the fallback too.
    if (value && *value >= 0 && *value <= most) return static_cast<float>(*value);
    WarnOnce(key, Text(*stored), Format(fallback));
    return fallback;
}

bool Flag(const Store& store, std::string_view key, bool fallback) {
    const std::optional<StoreValue> stored = store.Get(key);
    if (!stored) return fallback;
    const std::string text = Text(*stored);
    // Matching is exact and case-sensitive, so "True" or "2" counts as unknown and takes the
    // fallback.
    if (text == "1" || text == "on" || text == "true") return true;
    if (text == "0" || text == "off" || text == "false") return false;
    WarnOnce(key, text, fallback ? "1" : "0");
    return fallback;
}

// An exact, case-sensitive match: "top" finds nothing. T and N come from the table passed in, so
// one function serves both lists.
template <typename T, std::size_t N>
std::optional<T> Named(const std::array<std::pair<std::string_view, T>, N>& names, std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AdPosition> AdPositionNamed(std::string_view name) { return Named(kPositions, name); }
std::optional<AdSizeName> AdSizeNamed(std::string_view name) { return Named(kSizes, name); }

AdSettings AdSettings::Read(const Store* store) {
    AdSettings settings;
    if (!store) return settings;
    settings.ads = Flag(*store, "ads", true);
    settings.failToShow = Flag(*store, "failToShow", false);
    if (const std::optional<StoreValue> fill = store->Get("fill")) {
        const std::string text = Text(*fill);
        // Only "never" and "0" change the field. "always", "1" and unknown texts leave it at
        // Always, and the unknown ones warn.
        if (text == "never" || text == "0") settings.fill = Fill::Never;
        else if (text != "always" && text != "1") WarnOnce("fill", text, "always");
    }
    // The field's own initial value is passed as the fallback, so the default times are kept in
    // the struct alone.
    settings.latency = Seconds(*store, "latency", settings.latency, 30);
    settings.videoSeconds = Seconds(*store, "videoSeconds", settings.videoSeconds, 120);
    settings.closeSeconds = Seconds(*store, "closeSeconds", settings.closeSeconds, 60);
    if (store->Has("bannerPosition")) {
        const std::string name = Text(*store->Get("bannerPosition"));
        // An unknown name yields an empty optional, the same state as when nothing is stored.
        settings.bannerPosition = AdPositionNamed(name);
        if (!settings.bannerPosition) WarnOnce("bannerPosition", name, "the game's own");
    }
    if (store->Has("bannerSize")) {
        const std::string name = Text(*store->Get("bannerSize"));
        settings.bannerSize = AdSizeNamed(name);
        if (!settings.bannerSize) WarnOnce("bannerSize", name, "the game's own");
    }
    return settings;
}

}  // namespace engine
