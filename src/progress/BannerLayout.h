#pragma once
// Where the bottom banner sits and how large it is, as the first scene sets them for the ad layer.
#include "platform/core/Enum.h"

namespace game {

ENGINE_ENUM(BannerPosition, Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5,
            Center = 6)
ENGINE_ENUM(BannerSize, Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4,
            Adaptive = 5)

}  // namespace game
