/*
 * Computes both offsets afresh from the total game time instead of adding up steps, so no rounding
 * error accumulates.
 */
#include "world/WaterMove.h"

#include "platform/core/Schema.h"

#include "platform/core/Core.h"

namespace game {

void WaterMove::Describe(engine::Schema<WaterMove>& s) {
    s.Field("scrollSpeed", &WaterMove::scrollSpeed)
        .Field("scrollSpeed2", &WaterMove::scrollSpeed2)
        .Field("offset", &WaterMove::offset)
        .Field("offset2", &WaterMove::offset2)
        .Field("material", &WaterMove::material);
}

void WaterMove::FixedUpdate() {
    const auto now = static_cast<float>(GetWorld().Time().Seconds());
    offset = now * scrollSpeed;
    offset2 = now * scrollSpeed2;
    // With both speeds at 0.9, 10 s gives offsets of 9 and sets {9, -9}.
    if (material) material->SetTextureOffset("_MainTex", {offset2, -offset});
}

}  // namespace game

ENGINE_REGISTER(game::WaterMove)
