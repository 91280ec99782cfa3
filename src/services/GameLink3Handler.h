#pragma once
// A second game-link slot: one app of its catalogue (GameLink3_NativeAds.json), informational log
// lines only.
#include "platform/core/SchemaFwd.h"
#include "services/NativeAdsHandler.h"

namespace game {

class GameLink3Handler final : public NativeAdsHandler {
public:
    static void Describe(engine::Schema<GameLink3Handler>& s);
    GameLink3Handler();
};

}  // namespace game
