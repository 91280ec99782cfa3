// The traffic on real physics and a real navigation mesh: the spawner placing pool cars on road
// nodes, the despawner's counts, cars following and stopping, pedestrians walking and struck, and
// the checks washtown validate makes of road nodes.
#include "world/CreateAI.h"
#include "world/DestroyGameObject.h"

#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/traffic/RoadNode.h"
#include "platform/traffic/TrafficCheck.h"
#include "platform/traffic/TrafficController.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "platform/traffic/TrafficVehicle.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace game {

// Counts the pedestrian hits the controller reports.
class HitTally final : public engine::Behaviour {
public:
    // Public, so the pedestrian test can read it; it grows by one for each report that arrives.
    int hits = 0;
    void Hit() { ++hits; }
    // The controller's listener names its target by the strings "HitTally" and "Hit". Renaming the
    // class or the method means changing the listener in the pedestrian test too.
    static void Describe(engine::Schema<HitTally>& s) { s.Method("Hit", &HitTally::Hit); }
};

}  // namespace game

ENGINE_REGISTER(game::HitTally)

namespace game {
namespace {

using engine::GameObject;
using engine::RoadNode;
using engine::TrafficController;
using engine::TrafficVehicle;
using engine::Vec3;

// The test nodes sit alone on this layer, and the spawner gets 1 << 17 as its node mask, so floor
// and cars are not taken for nodes.
constexpr int kNodeLayer = 17;
constexpr int kTrafficLayer = 9;

// Physics as the content has it for traffic: traffic cars never touch each other.
engine::EngineOptions TrafficPhysics() {
    engine::EngineOptions options = engine::test::kPhysicsOnly;
    options.collides = engine::PhysicsWorld::AllLayersCollide();
    // Clears bit 9 in row 9 of the collision table. A layer paired with itself has only this one
    // entry; for two different layers both rows would need the change.
    options.collides[kTrafficLayer] &= ~(1u << kTrafficLayer);
    return options;
}

// Node and Chain lay out a road, Spawner fills a pool of idle cars and starts it, and the tests
// then place cars by calling InstantiateVehicle. Order matters: the templates and the limit must
// be set before Spawner runs its first frame, which clones the pool. The controller is shared by
// all of them and holds the count of cars, the player and the templates.
class TrafficTest : public engine::test::SceneFixture {
protected:
    TrafficTest() : SceneFixture(TrafficPhysics()) {
        dt = 0.02;
        GameObject& floor = world.CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>().size = {800, 1, 800};
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        controller = &world.CreateObject("Traffic").AddComponent<TrafficController>();
        controller->maxVehicles = 3;
    }

    RoadNode& Node(const char* name, Vec3 at, const char* mode = "TwoWay", float width = 3.5f) {
        GameObject& object = world.CreateObject(name);
        object.SetLayer(kNodeLayer);
        // Half a metre above the ground. A car takes its height from its node, which is why the
        // placement test expects y = 0.5.
        object.GetTransform().SetPosition(at + Vec3(0, 0.5f, 0));
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        // A trigger, so that physics queries can find the node while cars drive straight through
        // it.
        sphere.isTrigger = true;
        sphere.radius = 1;
        RoadNode& node = object.AddComponent<RoadNode>();
        node.mode = mode;
        node.width = width;
        return node;
    }
    // Links NODES into a chain, first to last; CLOSED joins the ends into a ring, else each end
    // turns round onto its one neighbour.
    static void Chain(const std::vector<RoadNode*>& nodes, bool closed) {
        // An open chain needs at least two nodes, since each end is linked to its neighbour both
        // ways. With three nodes, node 0 gets node 1 as previous and next, and so does node 2.
        // Closed, node 0 has node 2 before it and node 2 has node 0 after it.
        const std::size_t n = nodes.size();
        for (std::size_t i = 0; i < n; ++i) {
            RoadNode& node = *nodes[i];
            const std::size_t prev = i > 0 ? i - 1 : (closed ? n - 1 : 1);
            const std::size_t next = i + 1 < n ? i + 1 : (closed ? 0 : n - 2);
            node.previousNode = nodes[prev]->GetGameObject().GetTransform();
            node.nextNode = nodes[next]->GetGameObject().GetTransform();
        }
    }
    // A straight road along +Z from the origin, a node every 25 m.
    std::vector<RoadNode*> Straight(int count, const char* mode = "TwoWay") {
        std::vector<RoadNode*> nodes;
        for (int i = 0; i < count; ++i) {
            nodes.push_back(&Node(("N" + std::to_string(i)).c_str(), {0, 0, 25.0f * float(i)}, mode));
        }
        Chain(nodes, false);
        return nodes;
    }

    // A traffic car template, inactive, as the content has them: the collider on the root.
    GameObject& CarTemplate(const char* name = "CarTemplate") {
        GameObject& car = world.CreateObject(name);
        car.SetTag("Vehicle");
        car.SetLayer(kTrafficLayer);
        auto& box = car.AddComponent<engine::BoxCollider>();
        box.size = {1.8f, 1.25f, 4.2f};
        // The box's underside is at 0.275 - 0.625 = -0.35. With the root at 0.5 on a node, that
        // leaves 0.15 m of air above the floor.
        box.center = {0, 0.275f, 0};  // clear of the ground, as the content's are
        auto& body = car.AddComponent<engine::Rigidbody>();
        // Kinematic, so neither gravity nor a push moves the car; it goes where its TrafficVehicle
        // puts it.
        body.isKinematic = true;
        body.mass = 1200;
        car.AddComponent<TrafficVehicle>();
        car.AddComponent<DestroyGameObject>().vehicle = true;
        // Switched off last, so that the template never drives or stands in the way itself.
        car.SetActive(false);
        return car;
    }

    CreateAI& Spawner(Vec3 at, int pool) {
        // One template for each car of the pool: a limit of N needs template indices up to N - 1.
        for (int i = 0; i < pool; ++i) controller->templates.emplace_back(CarTemplate());
        controller->maxVehicles = pool;
        GameObject& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition(at);
        CreateAI& spawner = camera.AddComponent<CreateAI>();
        spawner.createHumans = false;
        spawner.createVehicles = false;  // the tests place cars themselves unless they say
        spawner.nodeMask = 1 << kNodeLayer;
        // A fixed seed makes the choices of lane and direction the same in every run; several
        // tests seed again to get the direction they need.
        spawner.Seed(5);
        // The first frame runs the spawner's start, which clones the pool. Templates added after
        // it would come too late.
        Frame();
        return spawner;
    }

    GameObject& Player(Vec3 at) {
        GameObject& player = world.CreateObject("Player");
        // It carries the same tag as the traffic but sits on layer 8, so traffic cars do collide
        // with it. Handing it to the controller below is what makes it the player.
        player.SetTag("Vehicle");
        player.SetLayer(8);
        player.GetTransform().SetPosition(at);
        player.AddComponent<engine::BoxCollider>().size = {1.8f, 1, 4};
        controller->player = player;
        return player;
    }

    int ActivePool(const CreateAI& spawner) const {
        int active = 0;
        // Counts cars that are really on the road. The controller's currentVehicles is kept
        // separately and can differ from it.
        for (const auto& car : spawner.vehiclesList) active += car->ActiveInHierarchy() ? 1 : 0;
        return active;
    }

    TrafficController* controller = nullptr;
};

// Drops the height, so offsets are compared in the plane of the road.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

TEST_F(TrafficTest, ThePoolIsClonedOnceAtStartIdleAndNamed) {
    CreateAI& spawner = Spawner({0, 3, 0}, 3);
    ASSERT_EQ(spawner.vehiclesList.size(), 3u);
    for (const auto& car : spawner.vehiclesList) {
        EXPECT_FALSE(car->ActiveSelf());
        EXPECT_EQ(car->Name(), "AIVehicle");
    }
    // The test never links the two; the spawner found the controller by itself.
    EXPECT_EQ(spawner.AICScript.Get(), controller);
    EXPECT_EQ(controller->currentVehicles, 0);
}

// How a car stands on its node: two-way roads put it a full width to its right facing one of the
// neighbours; one-way roads face the next node, within half the width either side.
TEST_F(TrafficTest, PlacementFacesTheRoadAndKeepsItsLane) {
    struct Case {
        const char* mode;
        bool twoWay;
    };
    for (const Case c : {Case{"TwoWay", true}, Case{"OneWay", false}}) {
        SCOPED_TRACE(c.mode);
        // Cars are placed on the middle node, which has a real neighbour on each side; at the ends
        // of the chain both neighbours are the same node.
        std::vector<RoadNode*> road = Straight(3, c.mode);
        CreateAI& spawner = Spawner({0, 3, 400}, 1);
        // Indexed by randomWay, which is 1 or 2, so entry 0 stays unused.
        bool sawWay[3] = {false, false, false};
        for (unsigned seed = 1; seed <= 12; ++seed) {
            spawner.Seed(seed);
            controller->currentVehicles = 0;
            spawner.OffVehicles();
            // Switching a car off lowers the count as well, so it is set once more, and each seed
            // starts from zero with room for a car.
            controller->currentVehicles = 0;
            spawner.InstantiateVehicle(*road[1]);
            GameObject* car = spawner.AiVehicleCreated.Get();
            ASSERT_NE(car, nullptr);
            ASSERT_TRUE(car->ActiveSelf());
            auto* traffic = car->GetComponent<TrafficVehicle>();
            const engine::Transform& t = car->GetTransform();
            const Vec3 node = road[1]->GetGameObject().GetTransform().Position();
            const Vec3 offset = Flat(t.Position() - node);
            EXPECT_NEAR(t.Position().y, 0.5f, 1e-3f);
            EXPECT_EQ(traffic->currentNode.Get(), &road[1]->GetGameObject().GetTransform());
            if (c.twoWay) {
                sawWay[spawner.randomWay] = true;
                // Way 1 turns the car towards road[0], with lane 3, "NextPoint" and road[2] as its
                // nextNode. Way 2 mirrors all of this: it faces road[2], with lane 2,
                // "PreviousPoint" and road[0].
                const RoadNode* faced = spawner.randomWay == 1 ? road[0] : road[2];
                const Vec3 toFaced = Flat(faced->GetGameObject().GetTransform().Position() - node);
                EXPECT_GT(glm::dot(glm::normalize(toFaced), t.Forward()), 0.999f);
                EXPECT_NEAR(glm::dot(offset, t.Right()), 3.5f, 1e-3f);
                // The offset to the right is 3.5 and so is the whole length, so no part of it lies
                // along the road.
                EXPECT_NEAR(glm::length(offset), 3.5f, 1e-3f);
                EXPECT_EQ(traffic->laneSide, spawner.randomWay == 1 ? 3 : 2);
                EXPECT_EQ(traffic->travel, spawner.randomWay == 1 ? "NextPoint" : "PreviousPoint");
                EXPECT_EQ(traffic->nextNode.Get(),
                          &(spawner.randomWay == 1 ? road[2] : road[0])->GetGameObject().GetTransform());
            } else {
                EXPECT_GT(t.Forward().z, 0.999f);
                // At most 3.5 / 2 = 1.75 m to either side, since a one-way road uses its whole
                // width.
                EXPECT_LE(std::abs(glm::dot(offset, t.Right())), 3.5f / 2 + 1e-3f);
                EXPECT_NEAR(glm::dot(offset, t.Forward()), 0, 1e-3f);
                EXPECT_EQ(traffic->laneSide, 2);
                EXPECT_EQ(traffic->travel, "PreviousPoint");
                EXPECT_EQ(traffic->nextNode.Get(), &road[2]->GetGameObject().GetTransform());
            }
        }
        if (c.twoWay) {
            // Without this, twelve seeds that all gave the same way would leave half of the checks
            // above unused.
            EXPECT_TRUE(sawWay[1] && sawWay[2]);
        }
        for (RoadNode* node : road) world.Destroy(node->GetGameObject());
        world.Destroy(spawner.GetGameObject());
        spawner.OffVehicles();
        // Spawner() appends its templates, so the second case would otherwise start with those of
        // the first still in the list.
        controller->templates.clear();
        controller->currentVehicles = 0;
        Frame();
    }
}

TEST_F(TrafficTest, AVehicleWithin70UnitsBlocksTheNode) {
    std::vector<RoadNode*> road = Straight(2);
    CreateAI& spawner = Spawner({0, 3, 0}, 2);
    GameObject& parked = Player({10, 0.5f, 60});  // 60 m from node 0
    Frame();
    // The player is sqrt(10² + 60²) = 60.8 m from the node, inside the 70. After the move it is
    // 90.6 m away, and the same call succeeds.
    spawner.InstantiateVehicle(*road[0]);
    EXPECT_EQ(ActivePool(spawner), 0);
    // A refused node leaves the count alone, unlike an attempt that fails for want of an idle car,
    // as the next test shows.
    EXPECT_EQ(controller->currentVehicles, 0);

    parked.GetTransform().SetPosition({10, 0.5f, 90});  // now beyond the radius
    Frame();
    spawner.InstantiateVehicle(*road[0]);
    EXPECT_EQ(ActivePool(spawner), 1);
    EXPECT_EQ(controller->currentVehicles, 1);
}

TEST_F(TrafficTest, TheCountRisesEvenWithoutAnIdlePoolCarAndFallsOnlyAsCarsGo) {
    RoadNode& a = Node("A", {0, 0, 0});
    RoadNode& b = Node("B", {0, 0, 150});
    RoadNode& c = Node("C", {0, 0, 300});
    Chain({&a, &b, &c}, true);
    CreateAI& spawner = Spawner({0, 3, 0}, 1);
    controller->maxVehicles = 3;  // room in the count, but a pool of one
    spawner.InstantiateVehicle(a);
    EXPECT_EQ(controller->currentVehicles, 1);
    Frame();
    // C is 300 m from A, so the first car does not block it. The attempt gets as far as the count
    // and raises it to 2, but the only pool car is out and nothing is placed.
    spawner.InstantiateVehicle(c);
    EXPECT_EQ(controller->currentVehicles, 2);
    EXPECT_EQ(spawner.AiVehicleCreated.Get(), nullptr);
    EXPECT_EQ(ActivePool(spawner), 1);

    spawner.vehiclesList[0]->SetActive(false);
    // One car went, so the count falls by one, from 2 to 1. It does not return to 0, although no
    // car is on the road.
    EXPECT_EQ(controller->currentVehicles, 1);
}

TEST_F(TrafficTest, ACarSentBackByItsDespawnerIsPlacedAgainElsewhere) {
    RoadNode& a = Node("A", {0, 0, 0});
    RoadNode& b = Node("B", {0, 0, 25});
    RoadNode& c = Node("C", {0, 0, 300});
    RoadNode& d = Node("D", {0, 0, 325});
    Chain({&a, &b, &c, &d}, true);
    CreateAI& spawner = Spawner({0, 3, 0}, 1);
    // 100 m to the side of A: too far to block the node and too near for the car to be sent back.
    GameObject& player = Player({100, 0.5f, 0});
    spawner.InstantiateVehicle(a);
    GameObject* car = spawner.AiVehicleCreated.Get();
    ASSERT_NE(car, nullptr);
    Frame(5);
    ASSERT_TRUE(car->ActiveSelf());

    // The car has had only about 0.1 s to move, so it is still close to A and less than 150 m
    // away.
    player.GetTransform().SetPosition({0, 0.5f, 140});  // not yet 150 m from the car
    Frame();
    EXPECT_TRUE(car->ActiveSelf());
    // Now more than 400 m from the car, so its despawner switches it off, and the count falls with
    // it.
    player.GetTransform().SetPosition({300, 0.5f, 300});
    Frame();
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_EQ(controller->currentVehicles, 0);

    spawner.InstantiateVehicle(d);
    EXPECT_EQ(spawner.AiVehicleCreated.Get(), car);
    EXPECT_TRUE(car->ActiveSelf());
    // A placed car stands 3.5 m to the side of its node, so 4 m takes in the lane and leaves a
    // little for rounding.
    EXPECT_LT(glm::length(Flat(car->GetTransform().Position() - d.GetGameObject().GetTransform().Position())), 4);
    EXPECT_EQ(controller->currentVehicles, 1);
}

TEST_F(TrafficTest, SpawningAndDespawningNeverCloneDuringPlay) {
    std::vector<RoadNode*> road;
    for (int i = 0; i < 8; ++i) road.push_back(&Node(("R" + std::to_string(i)).c_str(), {0, 0, 100.0f * float(i)}));
    Chain(road, false);
    CreateAI& spawner = Spawner({0, 3, 0}, 3);
    GameObject& player = Player({60, 0.5f, 0});
    spawner.createVehicles = true;
    spawner.InstantiateTime = 0.05f;
    Frame(30);
    // Taken only after 30 frames, when start-up is over; any clone made during play would raise
    // the number from here on.
    const std::size_t objects = world.ObjectCount();
    int placed = 0;
    for (int lap = 0; lap < 8; ++lap) {
        // Each lap moves the player 100 m along the road, so cars fall behind and others are
        // wanted ahead, which keeps the pool turning over.
        player.GetTransform().SetPosition({60, 0.5f, 100.0f * float(lap % 8)});
        Frame(60);
        placed += ActivePool(spawner);
    }
    // An object count that stays the same proves something only if cars were really placed in the
    // meantime.
    EXPECT_GT(placed, 0);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_LE(controller->peakVehicles, 3);
}

// A car on a ring of roads drives round for five minutes: always on the road, never held up by
// nothing, never slower than through a crossing once it is going.
TEST_F(TrafficTest, ACarFollowsALoopForFiveMinutes) {
    std::vector<RoadNode*> ring;
    const float side = 200;
    for (int i = 0; i < 32; ++i) {
        const float s = float(i % 8) * side / 8;
        const int edge = i / 8;
        // Eight nodes to a side, 25 m apart, round a square of 200 m. Node 10, for example, is on
        // edge 1 with s = 50, which gives (200, 0, 50).
        const Vec3 at = edge == 0 ? Vec3(s, 0, 0) : edge == 1 ? Vec3(side, 0, s) : edge == 2 ? Vec3(side - s, 0, side) : Vec3(0, 0, side - s);
        ring.push_back(&Node(("L" + std::to_string(i)).c_str(), at));
    }
    Chain(ring, true);
    CreateAI& spawner = Spawner({0, 3, -300}, 1);
    spawner.InstantiateVehicle(*ring[3]);
    GameObject* car = spawner.AiVehicleCreated.Get();
    ASSERT_NE(car, nullptr);
    auto* traffic = car->GetComponent<TrafficVehicle>();
    float slowest = 1e9f, farthest = 0;
    // About 15,000 steps of 0.02 s.
    const int steps = int(300 / dt);
    for (int i = 0; i < steps; ++i) {
        Frame();
        ASSERT_TRUE(car->ActiveSelf()) << "at step " << i;
        const Vec3 p = car->GetTransform().Position();
        // Distance to the square's outline.
        const float dx = std::min(std::abs(p.x), std::abs(p.x - side));
        const float dz = std::min(std::abs(p.z), std::abs(p.z - side));
        const bool insideX = p.x > -1 && p.x < side + 1, insideZ = p.z > -1 && p.z < side + 1;
        // Inside the square the nearest side counts: at (100, 3.5) dx is 100 and dz 3.5, so the
        // car is 3.5 m off. Outside, only the axis that overshoots counts: at (203, 50) that gives
        // 3.
        const float off = insideX && insideZ ? std::min(dx, dz) : std::max(insideX ? 0 : dx, insideZ ? 0 : dz);
        farthest = std::max(farthest, off);
        EXPECT_FALSE(traffic->blocked) << "at step " << i;
        // The first five seconds are left out, since the car is still gathering speed.
        if (i * dt > 5) slowest = std::min(slowest, traffic->speed);
    }
    EXPECT_LT(farthest, 7.0f);  // inside its own half of a 14 m road
    EXPECT_GE(slowest, traffic->turnSpeed - 0.5f);
    // In other words, the average over the five minutes is above the speed for turns.
    EXPECT_GT(traffic->travelled, 300 * traffic->turnSpeed);
}

// Near the player a car steps every fixed step; past its farDistance, every other step, twice as
// far. Without a player the distance is the controller's viewer's.
enum class Watcher { None, FarPlayer, FarViewer };
// A suite of its own, so that this one test runs for each watcher while the other traffic tests
// run only once.
class TrafficDistanceTest : public TrafficTest, public ::testing::WithParamInterface<Watcher> {};

TEST_P(TrafficDistanceTest, ACarStopsBehindAParkedVehicleAndGoesOnWhenItMoves) {
    std::vector<RoadNode*> road = Straight(12);
    CreateAI& spawner = Spawner({0, 3, -300}, 1);
    spawner.Seed(2);
    // Beside the road, 100 to 110 m from the car all the way: far, yet short of its despawner's 150.
    if (GetParam() == Watcher::FarPlayer) Player({100, 0.5f, 60});
    if (GetParam() == Watcher::FarViewer) {
        GameObject& camera = world.CreateObject("Viewer");
        camera.GetTransform().SetPosition({100, 3, 60});
        controller->viewer = camera.GetTransform();
    }
    // Right lane, heading north, from node 0.
    road[0]->previousNode = road[1]->GetGameObject().GetTransform();
    GameObject& parked = world.CreateObject("Parked");
    parked.SetLayer(8);
    // In the right-hand lane, 3.5 m from the centre line. It is 4 m long, so its rear is at z =
    // 118, and at 95 m from the starting node it does not block the placing.
    parked.GetTransform().SetPosition({3.5f, 0.7f, 120});
    parked.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4};
    Frame();
    GameObject* car = nullptr;
    // Tries seeds until the car faces up the road, which is way 2. The pool has a single car, so
    // each turn first takes it back and zeroes the count.
    for (unsigned seed = 1; seed < 20 && !car; ++seed) {
        spawner.Seed(seed);
        spawner.OffVehicles();
        controller->currentVehicles = 0;
        spawner.InstantiateVehicle(*road[1]);
        if (spawner.randomWay == 2) car = spawner.AiVehicleCreated.Get();
    }
    ASSERT_NE(car, nullptr);
    auto* traffic = car->GetComponent<TrafficVehicle>();
    traffic->hornAfter = 3;
    Step(25);
    EXPECT_TRUE(traffic->blocked);
    EXPECT_NEAR(traffic->speed, 0, 0.05f);
    // From the parked vehicle's rear at 118 to the car's nose, 2.1 m ahead of its root. A car
    // standing at z = 113 would leave 2.9 m.
    const float gap = 120 - 2 - (car->GetTransform().Position().z + 2.1f);
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, traffic->stopGap + 2);
    EXPECT_GE(traffic->hornCount, 1);

    parked.GetTransform().SetPosition({30, 0.7f, 120});
    Step(5);
    EXPECT_FALSE(traffic->blocked);
    EXPECT_GT(traffic->speed, 5);
    // Past 125 the car has driven over the place where the other one stood.
    EXPECT_GT(car->GetTransform().Position().z, 125);
    EXPECT_TRUE(car->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Watchers, TrafficDistanceTest, ::testing::Values(Watcher::None, Watcher::FarPlayer, Watcher::FarViewer),
                         [](const ::testing::TestParamInfo<Watcher>& info) {
                             return info.param == Watcher::None ? "None" : info.param == Watcher::FarPlayer ? "FarPlayer" : "FarViewer";
                         });

// Held up by another traffic car that does not move, a car waits, then drives on through it;
// behind anything else (the test above) it waits for ever.
TEST_F(TrafficTest, ACarHeldUpByTrafficAloneDrivesThroughAtLast) {
    std::vector<RoadNode*> road = Straight(12);
    CreateAI& spawner = Spawner({0, 3, -300}, 2);
    // The second pool car is put on the road by hand as the obstacle, which leaves one idle car
    // for the spawner. At z = 100 it is 75 m from the starting node, just outside the 70 that
    // would block it.
    GameObject& stuck = *spawner.vehiclesList[1];
    stuck.GetTransform().SetPosition({3.5f, 0.5f, 100});
    stuck.SetActive(true);
    auto* stuckCar = stuck.GetComponent<TrafficVehicle>();
    stuckCar->status = TrafficVehicle::kChasing;  // chasing nothing: it stands where it is
    Frame();
    GameObject* car = nullptr;
    for (unsigned seed = 1; seed < 20 && !car; ++seed) {
        spawner.Seed(seed);
        spawner.InstantiateVehicle(*road[1]);
        car = spawner.AiVehicleCreated.Get();
        if (car && spawner.randomWay != 2) {
            // Only the car facing the wrong way is switched off, which puts it back in the pool.
            // OffVehicles() is no use here, as it would clear away the stuck car too.
            car->SetActive(false);
            car = nullptr;
        }
    }
    ASSERT_NE(car, nullptr);
    auto* traffic = car->GetComponent<TrafficVehicle>();
    Step(15);
    EXPECT_TRUE(traffic->blocked);
    // After 15 s it is still waiting behind the other car; ten seconds later it has passed
    // through.
    EXPECT_LT(car->GetTransform().Position().z, 100);
    Step(10);
    EXPECT_GT(car->GetTransform().Position().z, 105);
    // Two traffic cars share layer 9, which does not collide with itself, so driving through
    // counts as no crash.
    EXPECT_FALSE(traffic->crashed);
}

TEST_F(TrafficTest, ABrokenNodeEndsTheRouteWithOneWarning) {
    engine::test::QuietStderr quiet;
    engine::LogCapture log;
    RoadNode& a = Node("A", {0, 0, 0});
    RoadNode& b = Node("B", {0, 0, 25});
    RoadNode& broken = Node("Broken", {0, 0, 50});
    // Both neighbours of A are B, so a car placed here sets off towards B whichever way is drawn.
    // The loop below therefore picks by travel and not by facing.
    a.previousNode = b.GetGameObject().GetTransform();
    a.nextNode = b.GetGameObject().GetTransform();
    b.previousNode = a.GetGameObject().GetTransform();
    b.nextNode = broken.GetGameObject().GetTransform();
    broken.previousNode = b.GetGameObject().GetTransform();  // and no next
    CreateAI& spawner = Spawner({0, 3, -300}, 2);
    for (int round = 0; round < 2; ++round) {
        GameObject* car = nullptr;
        for (unsigned seed = 1; seed < 20 && !car; ++seed) {
            spawner.Seed(seed);
            spawner.InstantiateVehicle(a);
            car = spawner.AiVehicleCreated.Get();
            if (car && car->GetComponent<TrafficVehicle>()->travel != "PreviousPoint") {
                car->SetActive(false);
                car = nullptr;
            }
        }
        ASSERT_NE(car, nullptr);
        Step(12);
        // The car reaches the node without a way on and is switched off, which frees it for the
        // pool and lowers the count.
        EXPECT_FALSE(car->ActiveSelf()) << "round " << round;
    }
    // Two cars ended at the same node, yet it is reported only once.
    EXPECT_EQ(log.Count("[traffic] road node 'Broken' has no nextNode"), 1);
    EXPECT_EQ(controller->currentVehicles, 0);
}

// Pedestrians on a small walkable floor: a spawn point too far from it makes none.
TEST_F(TrafficTest, APedestrianNeedsWalkableGroundWithin100Units) {
    world.CreateObject("Surface").AddComponent<engine::NavMeshSurface>().cellSize = 2;
    GameObject& human = world.CreateObject("Human");
    human.AddComponent<DestroyGameObject>().human = true;
    human.SetActive(false);
    controller->humanTemplates.emplace_back(human);
    // A pool of none, and the spawner makes no people by itself, so only the direct calls below
    // can change the count of humans.
    CreateAI& spawner = Spawner({0, 3, 0}, 0);
    spawner.humanInstantiateRaduis = 0;  // the spawn point is the spawner's own position
    struct Case {
        Vec3 at;
        bool made;
    };
    // The floor ends at 400 m from the centre.
    for (const Case c : {Case{{0, 3, 0}, true}, Case{{470, 3, 0}, true}, Case{{520, 3, 0}, false}, Case{{0, 3, 650}, false}}) {
        // The floor's edge is at 400, so 470 is 70 m away from walkable ground and still works,
        // while 520 is 120 m away and 650 is 250 m away.
        spawner.GetGameObject().GetTransform().SetPosition(c.at);
        const int before = controller->currentHumans;
        spawner.CeateAIHuman(human);
        // The people made for earlier cases stay in the count, so only the difference tells what
        // this call did.
        EXPECT_EQ(controller->currentHumans - before, c.made ? 1 : 0) << c.at.x << ", " << c.at.z;
    }
}

TEST_F(TrafficTest, PedestriansWalkToPavementsAndAPlayerStrikeCountsOnce) {
    world.CreateObject("Surface").AddComponent<engine::NavMeshSurface>().cellSize = 2;
    std::vector<RoadNode*> road = Straight(5);
    auto& tally = world.CreateObject("Tally").AddComponent<HitTally>();
    // The listener is given by object, component name and method name, and these must match what
    // HitTally registers.
    controller->onPedestrianHit.push_back({tally.GetGameObject(), "HitTally", "Hit", {}});
    GameObject& walker = world.CreateObject("Walker");
    walker.SetLayer(10);
    walker.GetTransform().SetPosition({9, 0, 40});
    auto& capsule = walker.AddComponent<engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.center = {0, 1.0f, 0};
    capsule.height = 1.6f;  // a static trigger, as the content's pedestrians: what strikes it has the body
    walker.AddComponent<engine::NavAgent>().speed = 1.5f;
    auto& pedestrian = walker.AddComponent<engine::TrafficPedestrian>();
    Frame(2);
    // Its goal is on a pavement beside the road: 8.5 m from the centre line.
    EXPECT_NEAR(std::abs(pedestrian.goal.x), 8.5f, 1e-3f);
    Step(3);
    EXPECT_GT(glm::length(walker.GetComponent<engine::NavAgent>()->Velocity()), 0.5f);

    // The player drives into it.
    const Vec3 at = walker.GetTransform().Position();
    // The player appears only now, 8 m behind the walker, so nothing earlier in the test can count
    // as its strike.
    GameObject& player = Player(at + Vec3(0, 0.6f, -8));
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.mass = 1200;
    // Without gravity the body keeps its height and speed. At 12 m/s it closes the 8 m in under
    // 0.7 s, well within the time stepped.
    body.useGravity = false;
    body.SetVelocity({0, 0, 12});
    Step(1.5);
    EXPECT_TRUE(pedestrian.knockedDown);
    EXPECT_TRUE(pedestrian.hitByPlayer);
    EXPECT_EQ(tally.hits, 1);
    EXPECT_FALSE(walker.GetComponent<engine::NavAgent>()->Enabled());
    // The walker's up axis is almost level once it has been knocked over.
    EXPECT_LT(std::abs(walker.GetTransform().Up().y), 0.1f);  // lying flat
    Step(1);
    EXPECT_EQ(tally.hits, 1);
}

// What washtown validate says of broken road nodes and a pool larger than its templates.
TEST_F(TrafficTest, ValidateNamesBrokenNodesNodesOffTheRoadAndMissingTemplates) {
    engine::test::QuietStderr quiet;
    auto road = std::make_shared<engine::Material>("Road");
    // These shared pointers own the material and the mesh. The renderer and the controller are
    // given bare pointers, so both must last until the final check.
    auto mesh = std::make_shared<engine::Mesh>("box");
    mesh->positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    GameObject& surface = world.CreateObject("Avenue");
    surface.GetTransform().SetPosition({0, 0.01f, 50});
    // The unit box becomes a road 14 m wide and 120 m long, from x = -7 to 7 and z = -10 to 110.
    // Good and Next lie on it; Off, at x = 30, does not.
    surface.GetTransform().SetLocalScale({14, 0.02f, 120});
    auto& renderer = surface.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Ref<engine::Mesh>(mesh.get());
    renderer.materials.emplace_back(road.get());
    controller->roadMaterial = road.get();
    // Two cars but a single template, so index 1 is missing, which gives the first of the expected
    // messages.
    controller->maxVehicles = 2;
    controller->templates.emplace_back(CarTemplate());

    RoadNode& good = Node("Good", {0, 0, 0});
    RoadNode& next = Node("Next", {0, 0, 25});
    RoadNode& off = Node("Off", {30, 0, 25});
    GameObject& stone = world.CreateObject("Stone");
    good.previousNode = next.GetGameObject().GetTransform();
    good.nextNode = next.GetGameObject().GetTransform();
    next.previousNode = good.GetGameObject().GetTransform();
    // Stone has a transform but no RoadNode, so the link is set and still leads to no node.
    next.nextNode = stone.GetTransform();
    off.previousNode = next.GetGameObject().GetTransform();
    off.nextNode = good.GetGameObject().GetTransform();

    const std::vector<std::string> problems = engine::TrafficCheck::Problems(world, "scene.json");
    const std::vector<std::string> expected = {
        "scene.json: Traffic (TrafficController).maxVehicles: 2 cars need template indices up to 1, beyond the templates array (it holds 1)",
        "scene.json: Next (RoadNode).nextNode: 'Stone' is no road node",
        "scene.json: Off (RoadNode).position: the node at (30, 25) lies off the road",
    };
    // The lists are compared whole, so the order counts and any further message would fail the
    // test.
    EXPECT_EQ(problems, expected);

    // An empty link is reported in other words than a link to the wrong kind of object.
    next.nextNode = {};
    const std::vector<std::string> again = engine::TrafficCheck::Problems(world, "scene.json");
    EXPECT_NE(std::find(again.begin(), again.end(), "scene.json: Next (RoadNode).nextNode: the next node is missing"), again.end());
}

}  // namespace
}  // namespace game
