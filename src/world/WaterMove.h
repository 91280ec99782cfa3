#pragma once
// Scrolls a water surface's texture: every physics step the main texture's offset is set from the
// game time, `scrollSpeed2` texture units a second across and `scrollSpeed` a second back along
// the other axis, so the sea drifts at the same pace at any frame rate and stands still in a pause.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

namespace game {

class WaterMove final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<WaterMove>& s);

    float scrollSpeed = 0.9f;   // vertical, texture units a second
    float scrollSpeed2 = 0.9f;  // horizontal
    float offset = 0;           // the last vertical offset, before its sign is turned
    float offset2 = 0;          // the last horizontal offset
    engine::Ref<engine::Material> material;

    void FixedUpdate() override;
};

}  // namespace game
