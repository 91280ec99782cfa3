/*
 * Collects authoring mistakes from a loaded world as lines of text, without changing the world.
 * Problems first checks the objective lists of each ObjectiveHandler, then follows the route from
 * each WaypointReached. Only waypoints whose route returns to them go on to the second stage,
 * where the leg to the next waypoint is tried on a navigation mesh. The helpers append to one
 * shared list, which is stripped of repeated lines at the end.
 */
#include "level/ScenarioCheck.h"

#include "level/LevelNumbering.h"
#include "level/ObjectiveHandler.h"
#include "world/WaypointReached.h"

#include "platform/core/Core.h"
#include "platform/nav/Nav.h"

#include <memory>

#include <set>
#include <sstream>

namespace game {
namespace {

std::string Place(const engine::Component& component, const char* type, const std::string& field) {
    return component.GetGameObject().Path() + " (" + type + ")." + field;
}

void CheckObjectives(const ObjectiveHandler& scenario, const std::string& file, std::vector<std::string>& problems) {
    const auto& levels = scenario.AllObjectives;
    // The bound is inclusive because the free-mode map has the last index. Messages count scenario
    // levels from 1 while the field keeps the raw index, so AllObjectives[0] is reported as
    // scenario level 1.
    for (int index = 0; index <= LevelNumbering::kFreeModeIndex; ++index) {
        const std::string field = "AllObjectives[" + std::to_string(index) + "]";
        const std::string which = index == LevelNumbering::kFreeModeIndex
                                      ? "the free-mode map"
                                      : "scenario level " + std::to_string(index + 1);
        // A short list gives one line for each missing index, not one in total. The continue also
        // keeps the lookup below within the vector.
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
                // Both indices go into the reported field, so an unset object reads like
                // AllObjectives[3].All[0].AsociatedObjects[2].AObject.
                if (associated[a].AObject) continue;
                problems.push_back(file + ": " + Place(scenario, "ObjectiveHandler", field + ".All[" + std::to_string(o) +
                                                                                      "].AsociatedObjects[" + std::to_string(a) + "].AObject") +
                                   ": the associated object is not set");
            }
        }
    }
}

// Each leg of a closed route must be a walk on the scene's navigation mesh, or the thief stops
// at the waypoint before it.
void CheckLeg(const WaypointReached& from, const engine::NavMesh& mesh, const std::string& file,
              std::vector<std::string>& problems) {
    const engine::GameObject* next = from.nextDestination.Get();
    if (!next) return;
    std::vector<engine::Vec3> corners;
    bool complete = false;
    // Finding a path is not enough: the complete flag must be set as well, or the leg is reported.
    // The corners are required by the call but not used here.
    if (mesh.FindPath(from.GetGameObject().GetTransform().Position(), next->GetTransform().Position(), corners, &complete) &&
        complete) {
        return;
    }
    problems.push_back(file + ": " + Place(from, "WaypointReached", "nextDestination") +
                       ": the thief's route is not closed on the navigation mesh: no walk from here to '" + next->Path() + "'");
}

// Follows nextDestination from START: a route is closed when it comes back to START through
// waypoints only.
bool CheckRoute(const WaypointReached& start, const std::string& file, std::vector<std::string>& problems) {
    // The start is in the set from the beginning, and each further pass adds a waypoint not met
    // before or returns, so the walk ends even on a ring that misses the start.
    std::set<const WaypointReached*> seen{&start};
    const WaypointReached* at = &start;
    std::ostringstream walk;
    walk << start.GetGameObject().Name();
    for (;;) {
        engine::GameObject* next = at->nextDestination.Get();
        if (!next) {
            // The line names the waypoint where the chain breaks, not the start, so walks from
            // different starts produce identical text that Problems can merge.
            problems.push_back(file + ": " + Place(*at, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: this waypoint names no next one");
            return false;
        }
        const auto* waypoint = next->GetComponent<WaypointReached>();
        if (!waypoint) {
            problems.push_back(file + ": " + Place(*at, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: '" + next->Path() + "' is no waypoint");
            return false;
        }
        walk << " -> " << next->Name();
        // This test must come before the insert below: the start is already in the set, so a
        // properly closed ring would otherwise be reported as a wrong one. A waypoint that names
        // itself passes here at once.
        if (waypoint == &start) return true;
        // With A to B, B to C and C back to B, the walk from A fails to insert B a second time and
        // reports "A -> B -> C -> B". The walks from B and C return true.
        if (!seen.insert(waypoint).second) {
            problems.push_back(file + ": " + Place(start, "WaypointReached", "nextDestination") +
                               ": the thief's route is not closed: it runs into a ring that does not come back here (" +
                               walk.str() + ")");
            return false;
        }
        at = waypoint;
    }
}

}  // namespace

std::vector<std::string> ScenarioCheck::Problems(const engine::World& world, const std::string& file,
                                                const engine::NavMesh* stored) {
    std::vector<std::string> problems;
    for (const ObjectiveHandler* scenario : world.FindObjectsOfType<ObjectiveHandler>(true)) {
        CheckObjectives(*scenario, file, problems);
    }
    const std::vector<WaypointReached*> waypoints = world.FindObjectsOfType<WaypointReached>(true);
    std::vector<const WaypointReached*> closed;
    for (const WaypointReached* waypoint : waypoints) {
        // Every waypoint serves as a start, so each member of a closed ring lands in the list once
        // and checking one leg for each covers the whole ring. A waypoint that merely leads into a
        // ring is left out.
        if (CheckRoute(*waypoint, file, problems)) closed.push_back(waypoint);
    }
    // The walks are checked on the mesh of what stands in the scene from the start (the town), as
    // the scene's stored surface holds it; only scenes with a route and no stored mesh pay for a bake.
    if (!closed.empty() && stored) {
        for (const WaypointReached* waypoint : closed) CheckLeg(*waypoint, *stored, file, problems);
    } else if (!closed.empty()) {
        std::vector<engine::Vec3> vertices;
        std::vector<int> indices;
        engine::NavWorld::CollectStatic(world, ~0u, vertices, indices);
        std::string error;
        const std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(vertices, indices, engine::NavSettings{}, &error);
        // A failed build gives one line, placed at the first closed waypoint, since no leg can be
        // tried without a mesh.
        if (!mesh) {
            problems.push_back(file + ": " + Place(*closed.front(), "WaypointReached", "nextDestination") +
                               ": the thief's route cannot be walked: the scene has no navigation mesh (" + error + ")");
        } else {
            for (const WaypointReached* waypoint : closed) CheckLeg(*waypoint, *mesh, file, problems);
        }
    }
    // A broken route is found from each of its waypoints; say each place once.
    std::vector<std::string> once;
    std::set<std::string> said;
    for (std::string& problem : problems) {
        // The insert copies the text before the move empties it, so this order matters. First
        // occurrences keep their order: if A leads to B, B to C, and C names no next, three walks
        // report the same line about C and one remains.
        if (said.insert(problem).second) once.push_back(std::move(problem));
    }
    return once;
}

}  // namespace game
