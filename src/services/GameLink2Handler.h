#pragma once
// A game-link slot: one app of its catalogue (GameLink2_NativeAds.json), informational log lines only.
#include "platform/core/SchemaFwd.h"
#include "services/NativeAdsHandler.h"

namespace game {

class GameLink2Handler final : public NativeAdsHandler {
public:
    static void Describe(engine::Schema<GameLink2Handler>& s);
    GameLink2Handler();
};

}  // namespace game
