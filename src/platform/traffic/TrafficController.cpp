/*
 * Publishes the awake controller as the shared instance that cars and walkers look up, and keeps
 * the highest car and walker counts seen, sampled once in each late update.
 */
#include "platform/traffic/TrafficController.h"

#include "platform/core/Schema.h"

#include <algorithm>

namespace engine {

void TrafficController::Describe(Schema<TrafficController>& s) {
    s.Field("templates", &TrafficController::templates)
        .Field("chaseTemplates", &TrafficController::chaseTemplates)
        .Field("humanTemplates", &TrafficController::humanTemplates)
        .Field("maxVehicles", &TrafficController::maxVehicles)
        .Field("maxHumans", &TrafficController::maxHumans)
        .Field("currentVehicles", &TrafficController::currentVehicles)
        .Field("currentChaseVehicles", &TrafficController::currentChaseVehicles)
        .Field("currentHumans", &TrafficController::currentHumans)
        .Field("player", &TrafficController::player)
        .Field("viewer", &TrafficController::viewer)
        .Field("roadMaterial", &TrafficController::roadMaterial)
        .Field("pavementOffset", &TrafficController::pavementOffset)
        .Field("onPedestrianHit", &TrafficController::onPedestrianHit)
        .Field("closestPlacement", &TrafficController::closestPlacement)
        .Field("peakVehicles", &TrafficController::peakVehicles)
        .Field("peakHumans", &TrafficController::peakHumans)
        .Singleton(&TrafficController::instance);
}

void TrafficController::Awake() { instance = this; }

void TrafficController::OnDestroy() {
    // A second controller that woke later has already taken the pointer over, so only the one
    // still published may clear it.
    if (instance == this) instance = nullptr;
}

void TrafficController::LateUpdate() {
    // The peaks are read from the counts at this moment, so a rise that is undone before the next
    // late update leaves no trace in them.
    peakVehicles = std::max(peakVehicles, currentVehicles);
    peakHumans = std::max(peakHumans, currentHumans);
}

}  // namespace engine

ENGINE_REGISTER(engine::TrafficController)
