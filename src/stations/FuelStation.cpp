/*
 * Plays a refuelling as a relay between two routines and the frame update. The parking event
 * resets the gauge and starts FulingProcess, which waits a second and sets `filling`; Update then
 * counts `fill_` up and, at 1, starts FellingEnding, which closes the scene and hands the vehicle
 * back. `fuelledVehicle_` carries the chosen copy from start to end.
 */
#include "stations/FuelStation.h"

#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "stations/ShopStation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>

namespace game {

void FuelStation::Describe(engine::Schema<FuelStation>& s) {
    s.Field("Character", &FuelStation::Character)
        .Field("Dummies", &FuelStation::Dummies)
        .Field("FillingImage", &FuelStation::FillingImage)
        .Field("filling", &FuelStation::filling)
        .Field("Camera", &FuelStation::Camera)
        .Field("playerPosition", &FuelStation::playerPosition)
        .Field("fillingComplete", &FuelStation::fillingComplete)
        .Method("StartFueling", &FuelStation::StartFueling);
}

void FuelStation::OnEnable() { TriggerObject::OnCarParkForFuel.Subscribe(this, &FuelStation::StartFueling); }

void FuelStation::OnDisable() { TriggerObject::OnCarParkForFuel.Unsubscribe(this, &FuelStation::StartFueling); }

void FuelStation::StartFueling() {
    // Every fuel station of the town hears the same parking event.
    if (!shop::ParkedHere(*this)) return;
    // Empty at every refuelling, whatever the gauge showed last time.
    fill_ = 0;
    if (FillingImage) FillingImage->SetFillAmount(0);
    // Keeps Update idle until FulingProcess has had its one-second wait.
    filling = false;

    fuelledVehicle_ = PrefsManager::GetSelectedPlayerValue();
    // Only an index past the list is reported: a copy destroyed since start-up leaves the pump empty quietly.
    if (fuelledVehicle_ < 0 || fuelledVehicle_ >= static_cast<int>(Dummies.size())) {
        engine::Log::Error("[stations] ", GetGameObject().Path(), ": no display copy for vehicle ", fuelledVehicle_,
                           " (", Dummies.size(), " copies); the pump stands empty");
    }
    // After a bad index the scene still goes on: CopyAt finds nullptr, and the camera, gauge and
    // hand-back follow as usual.
    shop::ShowCopy(Dummies, fuelledVehicle_);
    SetAttendantFilling(true);
    StartRoutine(FulingProcess());
    engine::SetActive(Camera, true);
}

engine::Routine FuelStation::FulingProcess() {
    if (FillingImage) FillingImage->GetGameObject().SetActive(true);
    co_await engine::WaitSeconds{1};
    filling = true;
}

void FuelStation::Update() {
    if (!filling) return;
    // A frame of 0.02 s adds 0.02 / 5 = 0.004, so 250 such frames fill the gauge; the cap absorbs
    // the overshoot of the last one.
    fill_ = std::min(fill_ + GetWorld().Time().Delta() / kFillSeconds, 1.0f);
    if (FillingImage) FillingImage->SetFillAmount(fill_);
    if (fill_ >= 1) {
        // Cleared before the ending starts, or the next frame would start a second one.
        filling = false;
        StartRoutine(FellingEnding());
    }
}

engine::Routine FuelStation::FellingEnding() {
    SetAttendantFilling(false);
    if (FillingImage) FillingImage->GetGameObject().SetActive(false);
    co_await engine::WaitSeconds{1};

    engine::SetActive(Camera, false);
    // Uses the index stored at the start, so the copy that came on goes off even if the selection
    // has changed since.
    shop::PutAwayCopy(Dummies, fuelledVehicle_);
    shop::HandBack(*this, playerPosition.Get(), "a refuelling", shop::MissingExit::Reported);
}

void FuelStation::SetAttendantFilling(bool value) {
    if (!Character) return;
    if (auto* animator = Character->GetComponent<engine::Animator>()) animator->SetBool("Fill", value);
}

}  // namespace game

ENGINE_REGISTER(game::FuelStation)
