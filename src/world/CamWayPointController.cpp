/*
 * Passes the cinematic camera along a chain of trigger zones, each holding only its own successor.
 * Start and the trigger handler both fill the camera reference, since either may run first.
 */
#include "world/CamWayPointController.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"

namespace game {

void CamWayPointController::Describe(engine::Schema<CamWayPointController>& s) {
    s.Field("cinematicCam", &CamWayPointController::cinematicCam)
        .Field("nextDestinationPoint", &CamWayPointController::nextDestinationPoint)
        .Field("isLastDestination", &CamWayPointController::isLastDestination);
}

void CamWayPointController::Start() { cinematicCam = GetWorld().FindWithTag("CinematicCam"); }

void CamWayPointController::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag("CinematicCam")) return;
    // The camera starts inside its first waypoint, so it can fly in before this waypoint's Start.
    if (!cinematicCam) cinematicCam = GetWorld().FindWithTag("CinematicCam");
    if (!cinematicCam) return;
    // The last waypoint wins over a next point that is also set: the camera object is switched off
    // and given no new destination.
    if (isLastDestination) {
        cinematicCam->SetActive(false);
        return;
    }
    if (!nextDestinationPoint) return;
    if (auto* agent = cinematicCam->GetComponent<engine::NavAgent>()) {
        // The position is read on entry, so a next waypoint that moves later does not redirect the
        // camera.
        agent->SetDestination(nextDestinationPoint->GetTransform().Position());
    }
}

}  // namespace game

ENGINE_REGISTER(game::CamWayPointController)
