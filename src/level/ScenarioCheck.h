#pragma once
// What `washtown validate` checks in a built scene beyond what the loader can: every scenario level
// index and the free-mode map have an objective list, every associated object is set, and every
// thief's route is a closed ring of waypoints. Plain code over an inert world, so nothing wakes.
#include <string>
#include <vector>

namespace engine {
class NavMesh;
class World;
}  // namespace engine

namespace game {

class ScenarioCheck {
public:
    // One line per problem, each "FILE: PLACE: what is wrong", PLACE being the object's path and
    // the field as a scenario script would write it. Routes are walked on MESH, the scene's stored
    // mesh; without one the check bakes the mesh of the scene's starting objects.
    static std::vector<std::string> Problems(const engine::World& world, const std::string& file,
                                             const engine::NavMesh* mesh = nullptr);
};

}  // namespace game
