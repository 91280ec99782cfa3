#pragma once
// What `washtown validate` checks in a built scene beyond what the loader can: every scenario level
// index and the free-mode map have an objective list, every associated object is set, and every
// thief's route is a closed ring of waypoints. Plain code over an inert world, so nothing wakes.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class ScenarioCheck {
public:
    // One line per problem, each "FILE: PLACE: what is wrong", PLACE being the object's path and
    // the field as a scenario script would write it.
    static std::vector<std::string> Problems(const engine::World& world, const std::string& file);
};

}  // namespace game
