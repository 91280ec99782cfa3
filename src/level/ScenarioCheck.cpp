#include "level/ScenarioCheck.h"

#include "level/LevelNumbering.h"
#include "level/ObjectiveHandler.h"
#include "world/WaypointReached.h"

#include "platform/core/Core.h"

#include <set>
#include <sstream>

namespace game {
namespace {

std::string Place(const engine::Component& component, const char* type, const std::string& field) {
    return component.GetGameObject().Path() + " (" + type + ")." + field;
}

void CheckObjectives(const ObjectiveHandler& scenario, const std::string& file, std::vector<std::string>& problems) {
    const auto& levels = scenario.AllObjectives;
    for (int index = 0; index <= LevelNumbering::kFreeModeIndex; ++index) {
        const std::string field = "AllObjectives[" + std::to_string(index) + "]";
        const std::string which = index == LevelNumbering::kFreeModeIndex
                                      ? "the free-mode map"
                                      : "scenario level " + std::to_string(index + 1);
        if (index >= static_cast<int>(levels.size())) {
            problems.push_back(file + ": " + Place(scenario, "ObjectiveHandler", "AllObjectives") + ": no objective list for " +
                               which + " (index " + std::to_string(index) + "; the list holds " +
                               std::to_string(levels.size()) + ")");
            continue;
        }
        // The free-mode map may go without objectives; a scenario level without any never ends.
        const auto& objectives = levels[static_cast<std::size_t>(index)].All;
        if (objectives.empty() && index != LevelNumbering::kFreeModeIndex) {
            problems.push_back(file + ": " + Place(scenario, "ObjectiveHandler", field + ".All") + ": " + which +
                               " has no objectives");
        }
        for (std::size_t o = 0; o < objectives.size(); ++o) {
            const auto& associated = objectives[o].AsociatedObjects;
            for (std::size_t a = 0; a < associated.size(); ++a) {
                if (associated[a].AObject) continue;
                problems.push_back(file + ": " + Place(scenario, "ObjectiveHandler", field + ".All[" + std::to_string(o) +
                                                                                      "].AsociatedObjects[" + std::to_string(a) + "].AObject") +
                                   ": the associated object is not set");
            }
        }
    }
}

// Follows nextDestination from START: a route is closed when it comes back to START through
// waypoints only.
void CheckRoute(const WaypointReached& start, const std::string& file, std::vector<std::string>& problems) {
    std::set<const WaypointReached*> seen{&start};
    const WaypointReached* at = &start;
    std::ostringstream walk;
    walk << start.GetGameObject().Name();
    for (;;) {
        engine::GameObject* next = at->nextDestination.Get();
        if (!next) {
            problems.push_back(file + ": " + Place(*at, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: this waypoint names no next one");
            return;
        }
        const auto* waypoint = next->GetComponent<WaypointReached>();
        if (!waypoint) {
            problems.push_back(file + ": " + Place(*at, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: '" + next->Path() + "' is no waypoint");
            return;
        }
        walk << " -> " << next->Name();
        if (waypoint == &start) return;
        if (!seen.insert(waypoint).second) {
            problems.push_back(file + ": " + Place(start, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: it runs into a ring that does not come back here (" +
                               walk.str() + ")");
            return;
        }
        at = waypoint;
    }
}

}  // namespace

std::vector<std::string> ScenarioCheck::Problems(const engine::World& world, const std::string& file) {
    std::vector<std::string> problems;
    for (const ObjectiveHandler* scenario : world.FindObjectsOfType<ObjectiveHandler>(true)) {
        CheckObjectives(*scenario, file, problems);
    }
    for (const WaypointReached* waypoint : world.FindObjectsOfType<WaypointReached>(true)) {
        CheckRoute(*waypoint, file, problems);
    }
    // A broken route is found from each of its waypoints; say each place once.
    std::vector<std::string> once;
    std::set<std::string> said;
    for (std::string& problem : problems) {
        if (said.insert(problem).second) once.push_back(std::move(problem));
    }
    return once;
}

}  // namespace game
