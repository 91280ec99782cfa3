/*
 * Sorts each trigger contact by the tag of the object entered. IsOnce guards only the finish, so
 * pickups still work after it, and each pickup is switched off before its effect is lit.
 */
#include "world/OpponentTrigger.h"

#include "world/CounterUp.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"

namespace game {
namespace {

// The effect is activated before its particles are played, since it may have been inactive; one
// without a ParticleSystem is simply shown.
void Light(const engine::Ref<engine::GameObject>& effect) {
    if (!effect) return;
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

}  // namespace

void OpponentTrigger::Describe(engine::Schema<OpponentTrigger>& s) {
    s.Field("blueNos", &OpponentTrigger::blueNos).Field("yellowNos", &OpponentTrigger::yellowNos).Field("IsOnce", &OpponentTrigger::IsOnce);
}

void OpponentTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.GetGameObject();
    if (zone.CompareTag("Finish") && IsOnce) {
        IsOnce = false;
        // Only the controller component is disabled; the opponent's object stays active in the
        // scene.
        if (auto* controller = GetGameObject().GetComponent<engine::VehicleController>()) controller->SetEnabled(false);
        if (auto* stopwatch = GetGameObject().GetComponent<CounterUp>()) stopwatch->stopTimer = true;
    }
    if (zone.CompareTag("blueNos")) {
        zone.SetActive(false);
        Light(blueNos);
    }
    if (zone.CompareTag("yellowNos")) {
        zone.SetActive(false);
        Light(yellowNos);
        engine::Log::Info(GetGameObject().Name(), " ", zone.Name());
    }
}

}  // namespace game

ENGINE_REGISTER(game::OpponentTrigger)
