/*
 * Grows a bar in step with a running count, scaled by frame time so the pace does not depend on
 * frame rate. SetEndpoint rewinds count and fill to zero, Update advances both until the count
 * reaches endpoint, and disabling rewinds them but keeps endpoint, so the next enabling replays
 * the growth.
 */
#include "frontend/filled.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

constexpr float kCountPerSecond = 60;
// The fill follows the count, a hundredth of the bar per unit: a bar of value v stops at v/100.
constexpr float kFillPerSecond = 60.0f / 100.0f;

}  // namespace

void filled::Describe(engine::Schema<filled>& s) {
    s.Field("stratpoint", &filled::stratpoint)
        .Field("endpoint", &filled::endpoint)
        .Field("image", &filled::image)
        .Method("SetEndpoint", &filled::SetEndpoint);
}

void filled::OnEnable() {
    const engine::Transform& self = GetGameObject().GetTransform();
    image = self.ChildCount() > 0 ? self.GetChild(0).GetGameObject().GetComponent<engine::Image>() : nullptr;
}

void filled::Update() {
    // The test precedes the step, so the last frame can overshoot: 49.5 towards 50 with a 0.1 s
    // frame ends at 55.5.
    if (stratpoint >= endpoint) return;
    const float dt = Time().Delta();
    stratpoint += kCountPerSecond * dt;
    if (engine::Image* fill = image.Get()) fill->SetFillAmount(fill->FillAmount() + kFillPerSecond * dt);
}

void filled::OnDisable() {
    if (engine::Image* fill = image.Get()) fill->SetFillAmount(0);
    stratpoint = 0;
}

void filled::SetEndpoint(int value) {
    stratpoint = 0;
    endpoint = static_cast<float>(value);
    if (engine::Image* fill = image.Get()) fill->SetFillAmount(0);
}

}  // namespace game

ENGINE_REGISTER(game::filled)
