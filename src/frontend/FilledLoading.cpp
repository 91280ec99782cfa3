#include "frontend/FilledLoading.h"

#include "platform/core/Schema.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

constexpr float kCountPerSecond = 60;
// A tenth of the bar a second: the bar runs endpoint/60 seconds and covers endpoint/600 of itself.
constexpr float kFillPerSecond = 20.0f / 200.0f;

}  // namespace

void FilledLoading::Describe(engine::Schema<FilledLoading>& s) {
    s.Field("stratpoint", &FilledLoading::stratpoint)
        .Field("endpoint", &FilledLoading::endpoint)
        .Field("image", &FilledLoading::image);
}

void FilledLoading::Start() { Time().SetScale(1); }

void FilledLoading::OnEnable() {
    const engine::Transform& self = GetGameObject().GetTransform();
    image = self.ChildCount() > 0 ? self.GetChild(0).GetGameObject().GetComponent<engine::Image>() : nullptr;
}

void FilledLoading::Update() {
    if (stratpoint >= endpoint) return;
    const float dt = Time().Delta();
    stratpoint += kCountPerSecond * dt;
    if (engine::Image* fill = image.Get()) fill->SetFillAmount(fill->FillAmount() + kFillPerSecond * dt);
}

void FilledLoading::OnDisable() {
    // The panel shows again on the next scene change, and its bar must start empty then.
    if (engine::Image* fill = image.Get()) fill->SetFillAmount(0);
    stratpoint = 0;
}

}  // namespace game

ENGINE_REGISTER(game::FilledLoading)
