/*
 * Gives the stations their common steps: deciding whether a parking is theirs, showing a copy,
 * putting it away and returning the vehicle. ShowCopy and PutAwayCopy form a pair around a job,
 * lending the served vehicle's looks and taking them back, and need the same index. Display keeps
 * that index between Show and Finish.
 */
#include "stations/ShopStation.h"

#include "level/LevelManger.h"
#include "progress/PrefsManager.h"

#include "platform/core/Core.h"
#include "platform/render/MaterialInstances.h"

#include <cstddef>

namespace game::shop {

bool ParkedHere(const engine::Component& station) {
    const engine::GameObject* vehicle = ServedVehicle();
    // With no vehicle to measure from, the station accepts the event instead of ignoring it.
    if (!vehicle) return true;
    return glm::distance(vehicle->GetTransform().Position(), station.GetTransform().Position()) <= kOwnStationReach;
}

// With three copies, 0 to 2 pick an entry, while -1 and 3 give nullptr. The sign is tested before
// the cast, which would turn -1 into a huge index.
engine::GameObject* CopyAt(const std::vector<engine::Ref<engine::GameObject>>& copies, int index) {
    return index >= 0 && index < static_cast<int>(copies.size()) ? copies[static_cast<std::size_t>(index)].Get() : nullptr;
}

engine::GameObject* ServedVehicle() {
    const LevelManger* driver = LevelManger::instance;
    if (!driver || driver->CurrentPlayer < 0 || driver->CurrentPlayer >= static_cast<int>(driver->selectPlayer.size())) return nullptr;
    return driver->selectPlayer[static_cast<std::size_t>(driver->CurrentPlayer)].Get();
}

void ShowCopy(const std::vector<engine::Ref<engine::GameObject>>& copies, int index) {
    // The looks are lent before the copy comes on, so it does not appear in those of an earlier
    // job.
    if (engine::GameObject* served = ServedVehicle()) {
        if (auto* own = engine::MaterialInstances::Of(*served)) own->LendLooks();
    }
    engine::SetActive(CopyAt(copies, index), true);
}

void PutAwayCopy(const std::vector<engine::Ref<engine::GameObject>>& copies, int index) {
    engine::SetActive(CopyAt(copies, index), false);
    if (engine::GameObject* served = ServedVehicle()) {
        if (auto* own = engine::MaterialInstances::Of(*served)) own->TakeBackLooks();
    }
}

void HandBack(const engine::Component& station, engine::GameObject* exit, const char* job, MissingExit missingExit) {
    LevelManger* driver = LevelManger::instance;
    if (!driver) {
        engine::Log::Error("[stations] ", station.GetGameObject().Path(), ": ", job, " ended without a level driver; the vehicle stays hidden");
        return;
    }
    // Reported passes `exit` on even when it is null, which lets the driver notice the missing
    // point; a quiet station without an exit takes the call without an argument.
    if (exit || missingExit == MissingExit::Reported) {
        driver->FinishCarWash(exit);
    } else {
        driver->FinishCarWash();
    }
}

void Display::Show(const engine::Ref<engine::GameObject>& camera, const std::vector<engine::Ref<engine::GameObject>>& copies) {
    engine::SetActive(camera, true);
    servedVehicle = PrefsManager::GetSelectedPlayerValue();
    ShowCopy(copies, servedVehicle);
}

void Display::Finish(const engine::Component& station, const engine::Ref<engine::GameObject>& camera,
                     const std::vector<engine::Ref<engine::GameObject>>& copies, engine::GameObject* exit) const {
    engine::SetActive(camera, false);
    PutAwayCopy(copies, servedVehicle);
    HandBack(station, exit);
}

}  // namespace game::shop
