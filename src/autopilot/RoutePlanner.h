#pragma once
// Where to drive: the town's roads as a graph of the traffic's road nodes (a node and its chain
// and crossing neighbours), searched with A* for the shortest way between two points. A point off
// the roads (a station's bay, a parking slot) is reached from the nearest point of the nearest
// road, so a route is: the road entry nearest the start, nodes, the road exit nearest the target,
// the target. Any road is driven both ways. The graph is plain data, so it is built from the
// scene's RoadNodes once per scene, or by hand in a test.
#include "platform/core/Math.h"

#include <vector>

namespace engine {
class World;
}

namespace autopilot {

class RoadGraph {
public:
    // Adds a node at POSITION and returns its index.
    int Add(engine::Vec3 position);
    // A road between two nodes, both ways.
    void Link(int a, int b);
    // The graph of every road node active in the scene (RoadNode::All()).
    static RoadGraph FromRoadNodes();

    int Size() const { return static_cast<int>(nodes_.size()); }
    engine::Vec3 Position(int node) const { return nodes_[static_cast<std::size_t>(node)].position; }
    bool Empty() const { return nodes_.empty(); }

    // The nodes of the shortest way from node FROM to node TO, both included; empty when none joins them.
    std::vector<int> Route(int from, int to) const;

    // The road (a pair of linked nodes) nearest POINT on the ground plane, and the point on it.
    struct RoadPoint {
        int a = -1;
        int b = -1;
        engine::Vec3 point{0, 0, 0};
        float distance = 0;  // from POINT, across the ground
    };
    RoadPoint NearestRoad(engine::Vec3 point) const;
    // The nearest points of the roads round POINT, nearest first: one a road segment, leaving out
    // points within SPREAD metres of one already listed, at most COUNT of them.
    std::vector<RoadPoint> NearestRoads(engine::Vec3 point, int count, float spread = 15) const;

    // The points to drive through from FROM to TO (TO last): the way onto the nearest road,
    // along the roads, off at the road point nearest TO. Empty when no road joins them; a straight
    // line when both are nearer each other than to any road or the graph is empty.
    // HEADING (across the ground; zero for none) is the way the vehicle faces: setting off the
    // other way costs TURNPENALTY metres more, so a way ahead wins unless it is much longer.
    std::vector<engine::Vec3> Plan(engine::Vec3 from, engine::Vec3 to, engine::Vec3 heading = {0, 0, 0},
                                   float turnPenalty = 0) const;

private:
    struct Node {
        engine::Vec3 position;
        std::vector<int> links;
    };
    std::vector<Node> nodes_;
};

// Ground-plane distance (x and z only).
float Flat(engine::Vec3 a, engine::Vec3 b);

}  // namespace autopilot
