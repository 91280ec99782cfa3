/*
 * Mirrors the running race counter into a label: each LateUpdate looks the counter up, matches the
 * label's visibility to whether one exists, and copies its time text.
 */
#include "ui/RaceStopwatch.h"

#include "world/CounterUp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace game {
namespace {

// What the label reads before the race's first frame has counted.
constexpr const char* kNoTimeYet = "0:00:00:00";

}  // namespace

void RaceStopwatch::Describe(engine::Schema<RaceStopwatch>& s) { s.Field("label", &RaceStopwatch::label); }

void RaceStopwatch::LateUpdate() {
    if (!label) return;
    const CounterUp* race = CounterUp::Running();
    engine::GameObject& shown = label->GetGameObject();
    // Compares first, so SetActive is called on a change and not every frame.
    if (shown.ActiveSelf() != (race != nullptr)) shown.SetActive(race != nullptr);
    if (race) label->text = race->timer.empty() ? kNoTimeYet : race->timer;
}

void RaceStopwatch::OnDisable() {
    if (label) label->GetGameObject().SetActive(false);
}

}  // namespace game

ENGINE_REGISTER(game::RaceStopwatch)
