// What LevelManger counts in any kind of run (coins, the coin goal, pedestrian and vehicle hits)
// and the service stations' hand-over: a station takes the vehicle and the driving controls on
// arrival and gives them back when its process ends.
#include "level/LevelManger.h"

#include "level/ObjectiveHandler.h"

#include "level/DamageManager.h"
#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Log.h"
#include "platform/vehicle/Vehicle.h"

#include <string>

namespace game {
namespace {

// Added to the pedestrian allowance by one UpdateHumanHits call.
constexpr int kHumanHitsPerVideo = 5;

// Null for an index outside the list or an empty entry; callers test just the pointer.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
}

}  // namespace

// The run's counter decides the coin goal. In free mode the same amount also goes straight to the
// stored balance, so it does not wait for the end of a run.
void LevelManger::AddCoins(int coinstoAdd) {
    coinsCounter += coinstoAdd;
    if (coinAdd) coinAdd->text = std::to_string(coinsCounter);
    if (PrefsManager::IsFreeMode()) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coinstoAdd);
}

void LevelManger::CallLevelComplete() {
    UIManagerObject* ui = Ui("the coin goal");
    if (!ui) return;
    // A level without an entry gets goal 0, which a counter of 0 already meets. With goals {50,
    // 80}, currentLevel 1 asks for 80 and currentLevel 2 asks for nothing.
    const int goal = currentLevel >= 0 && currentLevel < static_cast<int>(LevelWiseCoins.size())
                         ? LevelWiseCoins[static_cast<std::size_t>(currentLevel)]
                         : 0;
    // The goal was already set to 0 above; this only tells that the list is too short for the
    // level.
    if (currentLevel >= static_cast<int>(LevelWiseCoins.size())) {
        engine::Log::Warning("[level] LevelManger: LevelWiseCoins has no goal for ", LevelName(currentLevel), "; none is asked");
    }
    // Meeting the goal exactly is enough: with a goal of 80, 79 coins fail and 80 complete the
    // level.
    if (coinsCounter < goal) {
        ui->ShowLevelFailAfter(1, "Collect Required Coins in given time.", 4);
    } else {
        ui->ShowLevelCompleteAfter(5);
    }
}

// TotalHuman is an allowance that counts down. The hit that takes it from 1 to 0 asks for the fail
// panel. The count drops even without a UI to show it.
void LevelManger::KillHuman() {
    TotalHuman -= 1;
    UIManagerObject* ui = Ui("the pedestrian counter");
    if (ui) ui->UpdateHumanHitText(TotalHuman, true);
    engine::Log::Info("Kill ho gya ha ");
    if (TotalHuman <= 0 && ui) ui->ShowLevelFailAfter(2, "Beware ! you killed Civillian People.", 3);
}

// The refill is done by the DamageManager on the current vehicle; the timer sound is ended whether
// or not one is found.
void LevelManger::UpdateHits() {
    engine::GameObject* vehicle = At(selectPlayer, CurrentPlayer);
    if (auto* damage = vehicle ? vehicle->GetComponent<DamageManager>() : nullptr) {
        damage->UpdateHealthBar();
    } else {
        engine::Log::Error("[level] LevelManger: UpdateHits finds no DamageManager on selectPlayer[", CurrentPlayer,
                           "]; no hits are added");
    }
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
}

// The counterpart of KillHuman: an allowance of 0 becomes 5, and the counter is redrawn from the
// new value.
void LevelManger::UpdateHumanHits() {
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
    TotalHuman += kHumanHitsPerVideo;
    if (UIManagerObject* ui = Ui("the pedestrian counter")) ui->UpdateHumanHitText(TotalHuman, false);
}

// Works on the registry's active vehicle and not on selectPlayer, and does nothing when none is
// active.
void LevelManger::MakeNocZero() {
    if (engine::VehicleController* vehicle = engine::VehicleRegistry::Active()) vehicle->nitrous = 0;
}

void LevelManger::ReadyCarWash(int) {
    // The station shows its own process; the body kind is its business.
    engine::SetActive(rccCamera, false);
    // Camera and controls go off together here and in the three calls below; GiveBackVehicle is
    // what turns both on again.
    engine::SetActive(RccControls, false);
}

void LevelManger::StartTyreProcess() {
    engine::SetActive(rccCamera, false);
    engine::SetActive(RccControls, false);
}

void LevelManger::ReadyCarWashforfuel() {
    engine::SetActive(rccCamera, false);
    engine::SetActive(RccControls, false);
}

void LevelManger::ReadyForPaint() {
    engine::SetActive(rccCamera, false);
    engine::SetActive(RccControls, false);
}

// Without a position the vehicle reappears where the station left it.
void LevelManger::FinishCarWash() { GiveBackVehicle(nullptr); }

void LevelManger::FinishCarWash(engine::GameObject* position) {
    if (!position) engine::Log::Error("[level] LevelManger: FinishCarWash without a position; the vehicle stays where it was");
    GiveBackVehicle(position);
}

// Undoes a station's take-over. Camera and controls come back before the vehicle is looked up, so
// a missing vehicle does not leave the player without a view.
void LevelManger::GiveBackVehicle(engine::GameObject* position) {
    engine::SetActive(rccCamera, true);
    engine::SetActive(RccControls, true);
    engine::GameObject* vehicle = At(selectPlayer, CurrentPlayer);
    if (!vehicle) {
        engine::Log::Error("[level] LevelManger: a station hands back selectPlayer[", CurrentPlayer, "], which is not there");
        return;
    }
    // Switched off before the vehicle is shown again, so the effect does not appear with it.
    if (const auto* zones = vehicle->GetComponent<TriggerObject>()) engine::SetActive(zones->coinEffect, false);
    vehicle->SetActive(true);
    if (position) SetPose(*vehicle, position->GetTransform());
    // Reached only when a vehicle was handed back, so a failed hand-over does not count as
    // progress in the scenario.
    if (ObjectiveHandler* scenario = ObjectiveHandler::instance) scenario->Progressed();
}

}  // namespace game
