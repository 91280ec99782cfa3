#pragma once
// What the town's stations share (the wash bays, the fuel station, the tyre shop, the workshop):
// every station of a kind hears the same parking event, so one answers only the vehicle parked at it; the
// display copies are the garage vehicles for show (content places them "forShow": their meshes only,
// so showing one never touches the player's vehicle, its dirt or the HUD); and a finished job hands
// the player's vehicle back through the level driver.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <vector>

namespace game::shop {

// A station's zone lies well inside this of its root; the next station is a block away.
inline constexpr float kOwnStationReach = 40;

// False when the level driver knows the vehicle that has just parked and it stands farther than
// kOwnStationReach from STATION's root.
bool ParkedHere(const engine::Component& station);

// The copy at INDEX (the selected vehicle), or nullptr when there is none there.
engine::GameObject* CopyAt(const std::vector<engine::Ref<engine::GameObject>>& copies, int index);

// The vehicle in the level driver's hands, the one a station serves, or nullptr.
engine::GameObject* ServedVehicle();

// The display copy at INDEX comes on looking like the served vehicle: the shared dirt and soap it
// wears take that vehicle's own first.
void ShowCopy(const std::vector<engine::Ref<engine::GameObject>>& copies, int index);
// The copy goes off, and the served vehicle takes back what the job did to the shared layers (a
// washed car leaves clean).
void PutAwayCopy(const std::vector<engine::Ref<engine::GameObject>>& copies, int index);

// What a station without an exit point gets: the shops quietly give the vehicle back where it
// stood; for the fuel station and the wash bays the level driver reports the missing point.
enum class MissingExit { Quiet, Reported };

// Gives the vehicle back at EXIT when the station has one, else where it stood; with no level
// driver it says that JOB ("a wash") ended without one, as the vehicle then stays hidden.
void HandBack(const engine::Component& station, engine::GameObject* exit, const char* job = "a job",
              MissingExit missingExit = MissingExit::Quiet);

// What a shop shows while it works on the player's vehicle: its camera and the display copy of the
// served vehicle. The tyre shop and the workshop open and close it alike.
struct Display {
    // The camera and the copy of the selected vehicle come on.
    void Show(const engine::Ref<engine::GameObject>& camera, const std::vector<engine::Ref<engine::GameObject>>& copies);
    // Both go off again, and the vehicle is handed back at EXIT, or where it stood without one.
    void Finish(const engine::Component& station, const engine::Ref<engine::GameObject>& camera,
                const std::vector<engine::Ref<engine::GameObject>>& copies, engine::GameObject* exit) const;

    int servedVehicle = -1;  // index into the copies of the one on show
};

}  // namespace game::shop
