#include "world/PoliceCatchManager.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"

namespace game {
namespace {

constexpr float kCatchMetres = 1;
constexpr float kMeasureSeconds = 0.2f;

}  // namespace

void PoliceCatchManager::Describe(engine::Schema<PoliceCatchManager>& s) {
    s.Field("enemy", &PoliceCatchManager::enemy)
        .Field("player", &PoliceCatchManager::player)
        .Field("isCatch", &PoliceCatchManager::isCatch)
        .Field("distance", &PoliceCatchManager::distance)
        .Field("speedValue", &PoliceCatchManager::speedValue)
        .Field("speed", &PoliceCatchManager::speed);
}

void PoliceCatchManager::Start() {
    enemy = GetWorld().FindWithTag("Enemy");
    player = GetWorld().FindWithTag("PlayerPoint");
    StartRoutine(Follow());
}

engine::Routine PoliceCatchManager::Follow() {
    // A scene without its thief or meeting point leaves the officer standing rather than walking
    // him to nowhere.
    if (!enemy || !player) {
        engine::Log::Error("[world] PoliceCatchManager on '", GetGameObject().Path(), "': no object tagged \"",
                           enemy ? "PlayerPoint" : "Enemy", "\"; the officer stays where he is");
        co_return;
    }
    while (!isCatch && distance >= 0) {
        // The thief may leave the scene during the chase; the officer then keeps his last walk.
        if (!enemy || !player) co_return;
        const engine::Vec3 own = GetGameObject().GetTransform().Position();
        distance = glm::distance(own, enemy->GetTransform().Position());
        if (auto* agent = GetGameObject().GetComponent<engine::NavAgent>()) {
            agent->SetDestination(player->GetTransform().Position());
        }
        if (distance <= kCatchMetres) isCatch = true;
        co_await engine::WaitSeconds{kMeasureSeconds};
    }
}

}  // namespace game

ENGINE_REGISTER(game::PoliceCatchManager)
