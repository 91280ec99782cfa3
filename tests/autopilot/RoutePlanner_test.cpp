// Route planning over a small road graph: a ring of four crossings with a spur, and a node off on its own.
#include "autopilot/RoutePlanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace autopilot {
namespace {

//   3 ---- 2 ---- 5 (spur)
//   |      |
//   0 ---- 1          6 -- 7 (a road of its own)
RoadGraph SmallTown() {
    RoadGraph graph;
    graph.Add({0, 0, 0});      // 0
    graph.Add({100, 0, 0});    // 1
    graph.Add({100, 0, 100});  // 2
    graph.Add({0, 0, 100});    // 3
    graph.Add({0, 0, 200});    // 4: a dead end north of 3
    graph.Add({200, 0, 100});  // 5
    graph.Add({500, 0, 500});  // 6
    graph.Add({600, 0, 500});  // 7
    graph.Link(6, 7);
    graph.Link(0, 1);
    graph.Link(1, 2);
    graph.Link(2, 3);
    graph.Link(3, 0);
    graph.Link(3, 4);
    graph.Link(2, 5);
    return graph;
}

struct RouteCase {
    int from;
    int to;
    std::vector<int> route;
};

TEST(RoutePlanner, ShortestWaysBetweenNodes) {
    const RoadGraph graph = SmallTown();
    const RouteCase cases[] = {
        {0, 0, {0}},
        {0, 1, {0, 1}},
        {0, 2, {0, 1, 2}},  // both ways round are as long: either is right, the first found is kept
        {1, 3, {1, 0, 3}},
        {4, 5, {4, 3, 2, 5}},
        {5, 0, {5, 2, 1, 0}},
        {0, 6, {}},  // no road reaches it
        {7, 6, {7, 6}},
        {0, 9, {}},  // no such node
    };
    for (const RouteCase& c : cases) {
        const std::vector<int> route = graph.Route(c.from, c.to);
        if (c.from == 0 && c.to == 2) {
            ASSERT_EQ(route.size(), 3u);
            EXPECT_EQ(route.front(), 0);
            EXPECT_EQ(route.back(), 2);
            continue;
        }
        EXPECT_EQ(route, c.route) << "from " << c.from << " to " << c.to;
    }
}

TEST(RoutePlanner, PlansOnAndOffTheRoads) {
    const RoadGraph graph = SmallTown();
    // From beside road 0-1 to a bay beside road 2-5: onto the road, round by 1 and 2, off at the bay.
    const std::vector<engine::Vec3> plan = graph.Plan({50, 0, -5}, {150, 0, 110});
    ASSERT_GE(plan.size(), 4u);
    EXPECT_NEAR(plan.front().x, 50, 1e-3);
    EXPECT_NEAR(plan.front().z, 0, 1e-3);
    EXPECT_NEAR(plan[1].x, 100, 1e-3);  // node 1
    EXPECT_NEAR(plan[plan.size() - 2].x, 150, 1e-3);
    EXPECT_NEAR(plan[plan.size() - 2].z, 100, 1e-3);
    EXPECT_NEAR(plan.back().z, 110, 1e-3);

    // Two points beside the same road: along it, no detour by a crossing.
    const std::vector<engine::Vec3> along = graph.Plan({10, 0, 3}, {90, 0, -3});
    ASSERT_EQ(along.size(), 2u);
    EXPECT_NEAR(along[0].x, 90, 1e-3);

    // The road of its own cannot be driven to from the ring.
    EXPECT_TRUE(graph.Plan({50, 0, 0}, {550, 0, 505}).empty());

    // No roads at all: straight there.
    EXPECT_EQ(RoadGraph().Plan({0, 0, 0}, {10, 0, 10}).size(), 1u);
}

TEST(RoutePlanner, NearestRoadIsTheNearestSegment) {
    const RoadGraph graph = SmallTown();
    const RoadGraph::RoadPoint onRing = graph.NearestRoad({60, 0, 97});
    EXPECT_NEAR(onRing.point.z, 100, 1e-3);
    EXPECT_NEAR(onRing.point.x, 60, 1e-3);
    EXPECT_NEAR(onRing.distance, 3, 1e-3);
}

}  // namespace
}  // namespace autopilot
