#pragma once
// A promoter's files in the data folder, one constant per promoter class: the cached catalogue and
// the icon of item i. Names are built from the constants and the index only, never from anything a
// server sends.
#include <string>
#include <string_view>

namespace game {

struct PromoFiles {
    const char* settingsFile;  // the cached catalogue
    const char* imagePrefix;   // + i + ".png"

    std::string SettingsFilePath() const;
    bool SettingsFileExists() const;
    std::string ImageName(int index) const;
    std::string ImagePath(int index) const;
    // The cached icon of INDEX as a sprite name for an image or list entry; empty (with an error
    // line) when it is missing or not a picture.
    std::string Sprite(int index, std::string_view logPrefix) const;
};

inline constexpr PromoFiles NativeAdsUtils{"Promkit_NativeAds.json", "NativeAds_"};
inline constexpr PromoFiles SelfCrossPromoUtils{"Promkit_SelfCrossPromo.json", "SelfCrossPromo_"};
inline constexpr PromoFiles GameLink2Utils{"GameLink2_NativeAds.json", "Gamelink2NativeAds_"};
inline constexpr PromoFiles GameLink3Utils{"GameLink3_NativeAds.json", "Gamelink3NativeAds_"};
inline constexpr PromoFiles IconLinkUtils{"icon_Ads.json", "IconAds_"};
inline constexpr PromoFiles Utils{"Promkit_MoreApps.json", "MoreAppIcon_"};

}  // namespace game
