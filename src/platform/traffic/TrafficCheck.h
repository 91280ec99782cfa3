#pragma once
// Traffic: what `washtown validate` checks of a scene's traffic beyond what the loader can. Every
// road node names a previous and a next node that are road nodes, its branches are road nodes, and
// it stands over a road surface (a renderer drawn in the controller's `roadMaterial`); each
// controller has a template for every car its maximum lets the spawner clone. Plain code over an
// inert world, so nothing wakes.
#include <string>
#include <vector>

namespace engine {

class World;

class TrafficCheck {
public:
    // One line per problem, each "FILE: PLACE: what is wrong", PLACE the object's path and field.
    static std::vector<std::string> Problems(const World& world, const std::string& file);
};

}  // namespace engine
