/*
 * Hands the player between a vehicle and an on-foot character by switching two sets of camera,
 * player and controls, so that one set is active at a time. Leaving a vehicle freezes it and
 * climbing in releases it again; both act on selectPlayer at CurrentPlayer, so that index must be
 * right before the calls. Climbing in also reports progress to the scenario. The end of a level
 * runs in two steps, with the vehicle switched off some time after its trigger component is
 * enabled.
 */
#include "level/LevelManger.h"

#include "level/ObjectiveHandler.h"
#include "level/TimeController.h"
#include "level/TriggerObject.h"
#include "ui/MiniMap.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

// The level driver's switching between driving and walking, and the end of a scenario level.

namespace game {
namespace {

// Null for an index outside the list as well as for an empty entry, so callers need one test.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
}

// A kinematic body is not moved by forces or gravity, so a vehicle left behind stays put. Body and
// controller are switched independently, and either may be absent.
void SetDriving(engine::GameObject& vehicle, bool driving) {
    if (auto* body = vehicle.GetComponent<engine::Rigidbody>()) body->isKinematic = !driving;
    if (auto* controller = vehicle.GetComponent<engine::VehicleController>()) controller->SetEnabled(driving);
}

}  // namespace

void LevelManger::ChangeToCarMode() {
    engine::SetActive(thirdPersonCamera, false);
    engine::SetActive(thirdPersonPlayer, false);
    engine::SetActive(thirdPersonControl, false);
    engine::SetActive(rccCamera, true);
    engine::SetActive(RccControls, true);
}

void LevelManger::ChangeToTps() {
    engine::SetActive(thirdPersonCamera, true);
    engine::SetActive(thirdPersonPlayer, true);
    engine::SetActive(thirdPersonControl, true);
    engine::SetActive(rccCamera, false);
    engine::SetActive(RccControls, false);
    if (thirdPersonPlayer) MiniMap::Follow(*thirdPersonPlayer);
}

void LevelManger::SetTpsPosition(int number) {
    engine::Log::Info("Tps Position Set ");
    const engine::GameObject* spot = Entry(TpsPositions, number, "TpsPositions", "an on-foot spot");
    // The position comes from the numbered spot but the rotation from entry 0, so both entries
    // must exist or nobody is moved.
    const engine::GameObject* facing = Entry(TpsPositions, 0, "TpsPositions", "the on-foot facing");
    if (spot && facing) {
        for (engine::GameObject* walker : {thirdPersonPlayer.Get(), thirdPersonCamera.Get()}) {
            if (walker) walker->GetTransform().SetPositionAndRotation(spot->GetTransform().Position(), facing->GetTransform().Rotation());
        }
    }
    if (engine::GameObject* left = At(selectPlayer, CurrentPlayer)) SetDriving(*left, false);
    if (currentLevel == 6) MakeVehiclesDirty(nullptr, &colorAlpha);  // level 7's vehicles look dirty again
}

void LevelManger::ChangeIntoCar() {
    ChangeToCarMode();
    engine::GameObject* vehicle = At(selectPlayer, CurrentPlayer);
    if (vehicle) {
        SetDriving(*vehicle, true);
        // The body and controller are released first, so the camera is given a vehicle that can
        // already drive.
        FollowVehicle(*vehicle);  // the driving camera and the registry take the vehicle climbed into
    } else {
        engine::Log::Error("[level] LevelManger: the player climbs into selectPlayer[", CurrentPlayer, "], which is not there");
    }
    engine::Log::Info(" current Player ", CurrentPlayer);
    if (ObjectiveHandler* scenario = ObjectiveHandler::instance) scenario->Progressed();
    if (vehicle) MiniMap::Follow(*vehicle);
    OnDisableObject();
}

// The trigger component is enabled at once, the vehicle goes after the given time.
void LevelManger::MakePlayerDisable(float time) {
    Invoke("MakeItFalse", time);
    if (engine::GameObject* vehicle = At(selectPlayer, CurrentPlayer)) {
        if (auto* zones = vehicle->GetComponent<TriggerObject>()) zones->SetEnabled(true);
    }
}

// CurrentPlayer is read when the delay ends, so a change of vehicle in between decides which one
// is switched off.
void LevelManger::MakeItFalse() {
    if (engine::GameObject* vehicle = At(selectPlayer, CurrentPlayer)) vehicle->SetActive(false);
    if (auto* timer = GetGameObject().GetComponent<TimeController>()) timer->SetEnabled(false);
}

void LevelManger::RemoveAudioSource() {
    if (auto* sound = GetGameObject().GetComponent<engine::AudioSource>()) sound->SetEnabled(false);
}

}  // namespace game
