/*
 * Turns the scene's road nodes into an undirected graph and finds point lists to drive over it.
 * FromRoadNodes fills the graph through Add and Link, and the searches afterwards only read it.
 * Plan ties them together: NearestRoad puts both ends of the trip on a road, Route runs between
 * the end nodes of those two roads, and the cheapest pairing becomes the list. Distances leave out
 * height, so roads above one another look equally near.
 */
#include "autopilot/RoutePlanner.h"

#include "platform/core/GameObject.h"
#include "platform/traffic/RoadNode.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

namespace autopilot {
namespace {

// The point of segment A-B nearest P, across the ground, and how far along (0..1).
engine::Vec3 OnSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p, float& along) {
    const engine::Vec2 ab(b.x - a.x, b.z - a.z);
    const engine::Vec2 ap(p.x - a.x, p.z - a.z);
    const float length2 = glm::dot(ab, ab);
    // Clamping makes a point past an end give that end: with A (0, 0), B (10, 0) and P (13, 4) the
    // raw 1.3 becomes 1 and the result is B. A segment of almost no length skips the division and
    // gives A.
    along = length2 > 1e-6f ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * along;
}

}  // namespace

float Flat(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

int RoadGraph::Add(engine::Vec3 position) {
    nodes_.push_back({position, {}});
    return Size() - 1;
}

void RoadGraph::Link(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= Size() || b >= Size()) return;
    auto& from = nodes_[static_cast<std::size_t>(a)].links;
    // FromRoadNodes can meet one road from both ends, as next and as previous, so a link already
    // there is not stored again.
    if (std::find(from.begin(), from.end(), b) == from.end()) from.push_back(b);
    auto& to = nodes_[static_cast<std::size_t>(b)].links;
    if (std::find(to.begin(), to.end(), a) == to.end()) to.push_back(a);
}

RoadGraph RoadGraph::FromRoadNodes() {
    RoadGraph graph;
    std::unordered_map<const engine::RoadNode*, int> index;
    const std::vector<engine::RoadNode*>& all = engine::RoadNode::All();
    // Every node gets its index before any link is made, since a link may name a node later in the
    // list.
    for (const engine::RoadNode* node : all) index[node] = graph.Add(node->GetGameObject().GetTransform().Position());
    const auto link = [&](int from, const engine::Ref<engine::Transform>& other) {
        const engine::RoadNode* to = engine::NodeOf(other);
        // A neighbour that is null or not among RoadNode::All() has no index and adds no road.
        const auto found = to ? index.find(to) : index.end();
        if (found != index.end()) graph.Link(from, found->second);
    };
    for (const engine::RoadNode* node : all) {
        const int from = index[node];
        link(from, node->nextNode);
        link(from, node->previousNode);
        for (const engine::Ref<engine::Transform>& branch : node->branches) link(from, branch);
    }
    return graph;
}

std::vector<int> RoadGraph::Route(int from, int to) const {
    if (from < 0 || to < 0 || from >= Size() || to >= Size()) return {};
    const float kNone = std::numeric_limits<float>::infinity();
    std::vector<float> cost(nodes_.size(), kNone);
    std::vector<int> came(nodes_.size(), -1);
    using Entry = std::pair<float, int>;  // estimate, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const engine::Vec3 goal = Position(to);
    cost[static_cast<std::size_t>(from)] = 0;
    open.push({Flat(Position(from), goal), from});
    while (!open.empty()) {
        const auto [estimate, node] = open.top();
        open.pop();
        // The straight distance to the goal never exceeds the way over the links, so the goal's
        // cost is final when it first leaves the queue.
        if (node == to) break;
        const float here = cost[static_cast<std::size_t>(node)];
        // An improved node is pushed again, not updated in place. Taking the straight distance
        // back out of the estimate gives the cost at the time of the push: an entry pushed at 50
        // is skipped once the node costs 40.
        if (estimate - Flat(Position(node), goal) > here + 1e-3f) continue;  // a stale entry
        for (const int next : nodes_[static_cast<std::size_t>(node)].links) {
            const float through = here + Flat(Position(node), Position(next));
            if (through + 1e-4f >= cost[static_cast<std::size_t>(next)]) continue;
            cost[static_cast<std::size_t>(next)] = through;
            came[static_cast<std::size_t>(next)] = node;
            open.push({through + Flat(Position(next), goal), next});
        }
    }
    if (cost[static_cast<std::size_t>(to)] == kNone) return {};
    std::vector<int> route;
    // Ends at the start node, whose predecessor stays -1; when FROM equals TO the route is that
    // one node.
    for (int node = to; node != -1; node = came[static_cast<std::size_t>(node)]) route.push_back(node);
    std::reverse(route.begin(), route.end());
    return route;
}

RoadGraph::RoadPoint RoadGraph::NearestRoad(engine::Vec3 point) const {
    RoadPoint best;
    best.distance = std::numeric_limits<float>::infinity();
    for (int a = 0; a < Size(); ++a) {
        for (const int b : nodes_[static_cast<std::size_t>(a)].links) {
            if (b < a) continue;
            float along = 0;
            const engine::Vec3 on = OnSegment(Position(a), Position(b), point, along);
            const float distance = Flat(on, point);
            if (distance < best.distance) best = {a, b, on, distance};
        }
    }
    if (best.a < 0 && !Empty()) {  // nodes without roads: the nearest node
        for (int a = 0; a < Size(); ++a) {
            const float distance = Flat(Position(a), point);
            if (distance < best.distance) best = {a, a, Position(a), distance};
        }
    }
    return best;
}

std::vector<RoadGraph::RoadPoint> RoadGraph::NearestRoads(engine::Vec3 point, int count, float spread) const {
    std::vector<RoadPoint> all;
    for (int a = 0; a < Size(); ++a) {
        for (const int b : nodes_[static_cast<std::size_t>(a)].links) {
            if (b < a) continue;
            float along = 0;
            const engine::Vec3 on = OnSegment(Position(a), Position(b), point, along);
            all.push_back({a, b, on, Flat(on, point)});
        }
    }
    std::sort(all.begin(), all.end(), [](const RoadPoint& x, const RoadPoint& y) { return x.distance < y.distance; });
    std::vector<RoadPoint> nearest;
    for (const RoadPoint& candidate : all) {
        if (static_cast<int>(nearest.size()) >= count) break;
        // Candidates come nearest first, so the closest of a cluster is the one kept. With a
        // spread of 15, a point 10 m from a kept one is dropped even if it is on another road.
        const bool apart = std::all_of(nearest.begin(), nearest.end(), [&](const RoadPoint& kept) { return Flat(kept.point, candidate.point) > spread; });
        if (apart) nearest.push_back(candidate);
    }
    return nearest;
}

std::vector<engine::Vec3> RoadGraph::Plan(engine::Vec3 from, engine::Vec3 to, engine::Vec3 heading, float turnPenalty) const {
    if (Empty()) return {to};
    const RoadPoint start = NearestRoad(from);
    const RoadPoint end = NearestRoad(to);
    // No search is needed when the trip is no longer than the way to the farther of the two roads,
    // or when both ends are on the same road. Points 10 m apart, 4 m and 12 m from their roads,
    // pass as 10 <= 12.
    if (Flat(from, to) <= std::max(start.distance, end.distance) || (start.a == end.a && start.b == end.b)) {
        return {end.point, to};
    }
    // Of the four ways between the two roads' ends, the shortest, counting the legs along each road.
    float bestLength = std::numeric_limits<float>::infinity();
    std::vector<int> best;
    for (const int first : {start.a, start.b}) {
        for (const int last : {end.a, end.b}) {
            const std::vector<int> route = Route(first, last);
            if (route.empty()) continue;
            float length = Flat(start.point, Position(first)) + Flat(Position(last), end.point);
            const engine::Vec3 away = Position(first) - from;
            // A negative dot product means the node lies behind the vehicle. With a penalty of 40,
            // 100 m backwards counts as 140 and loses to 130 m ahead; a zero heading is never
            // charged.
            if (heading.x * away.x + heading.z * away.z < 0) length += turnPenalty;
            for (std::size_t i = 1; i < route.size(); ++i) length += Flat(Position(route[i - 1]), Position(route[i]));
            if (length < bestLength) {
                bestLength = length;
                best = route;
            }
        }
    }
    if (best.empty()) return {};
    std::vector<engine::Vec3> points;
    points.push_back(start.point);
    for (const int node : best) points.push_back(Position(node));
    points.push_back(end.point);
    points.push_back(to);
    // A first road point the route doubles back over is dropped: the node beyond it is on the way.
    if (points.size() > 2 && Flat(points[0], points[2]) < Flat(points[1], points[2])) points.erase(points.begin() + 1);
    return points;
}

}  // namespace autopilot
