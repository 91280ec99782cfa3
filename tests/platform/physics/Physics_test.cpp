#include "platform/physics/Physics.h"

#include "platform/core/Schema.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::UnorderedElementsAre;

class PhysicsTestRecorder : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0;
    std::vector<Collider*> others;  // the collider of every call, in order
    std::vector<Collision> collisions;
    bool throwOnEnter = false;

    void OnTriggerEnter(Collider& other) override {
        ++enters;
        others.push_back(&other);
        if (throwOnEnter) throw std::runtime_error("zone broke");
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        others.push_back(&other);
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        others.push_back(&other);
    }
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
};
ENGINE_REGISTER(PhysicsTestRecorder)

class PhysicsTest : public test::SceneFixture {
protected:
    PhysicsTest() : SceneFixture(test::kPhysicsOnly) {
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
    }

    void UsePhysics(const PhysicsWorld::LayerMatrix& collides) {
        engine.UseLayerMatrix(collides);
        physics = engine.Physics();
    }

    GameObject& Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    GameObject& TriggerZone(Vec3 position, Vec3 size = {4, 4, 4}) {
        GameObject& zone = Box("zone", position, size);
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        return zone;
    }
    GameObject& Kinematic(const std::string& name, Vec3 position) {
        GameObject& object = Box(name, position);
        object.AddComponent<Rigidbody>().isKinematic = true;
        return object;
    }
    static PhysicsTestRecorder& Recorder(GameObject& object) {
        PhysicsTestRecorder* r = object.GetComponent<PhysicsTestRecorder>();
        return r ? *r : object.AddComponent<PhysicsTestRecorder>();
    }
    static float Y(GameObject& object) { return object.GetTransform().Position().y; }

    PhysicsWorld* physics = engine.Physics();
};

// A kinematic body resting in a zone for 60 fixed steps: the entering step gets only Enter, so 60
// steps are one Enter and 59 Stay; leaving is one Exit. Both sides hear of it, each naming the other.
TEST_F(PhysicsTest, TriggerEnterStayExitOnBothSides) {
    GameObject& zone = TriggerZone({0, 0, 0});
    GameObject& car = Kinematic("car", {10, 0, 0});
    PhysicsTestRecorder& zoneLog = Recorder(zone);
    PhysicsTestRecorder& carLog = Recorder(car);
    Frame(3);
    EXPECT_EQ(zoneLog.enters + zoneLog.stays + zoneLog.exits, 0);

    car.GetTransform().SetPosition({0, 0, 0});
    Frame(60);
    for (PhysicsTestRecorder* log : {&zoneLog, &carLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->stays, 59);
        EXPECT_EQ(log->exits, 0);
    }
    EXPECT_EQ(zoneLog.others.front(), car.GetComponent<Collider>());
    EXPECT_EQ(carLog.others.front(), zone.GetComponent<Collider>());

    car.GetTransform().SetPosition({10, 0, 0});
    Frame(5);
    for (PhysicsTestRecorder* log : {&zoneLog, &carLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->stays, 59);
        EXPECT_EQ(log->exits, 1);
    }
    EXPECT_EQ(zoneLog.others.back(), car.GetComponent<Collider>());
}

// Static bodies sleep between the steps that move them; a zone moved onto a car that has fallen
// asleep still meets it, and one moved off it still lets it go.
TEST_F(PhysicsTest, AZoneMovedOntoASleepingCarMeetsIt) {
    Box("ground", {0, 0, 0}, {100, 1, 100});
    GameObject& car = Box("car", {0, 1.2f, 0});
    car.AddComponent<Rigidbody>();
    GameObject& zone = TriggerZone({30, 2, 0});
    PhysicsTestRecorder& bay = Recorder(zone);
    Step(6);  // long enough for Bullet to put the car to sleep
    zone.GetTransform().SetPosition({0, 2, 0});
    Step(1);
    EXPECT_EQ(bay.enters, 1);
    EXPECT_EQ(bay.stays, 49);
    zone.GetTransform().SetPosition({30, 2, 0});
    Step(1);
    EXPECT_EQ(bay.exits, 1);
    EXPECT_EQ(bay.stays, 49);
}

// Bullet puts a static body to sleep as it is added; a zone that comes into being over a car
// already asleep is awake for its first step all the same, so it meets the car.
TEST_F(PhysicsTest, AZoneThatAppearsOverASleepingCarMeetsIt) {
    struct Appearance {
        const char* name;
        std::function<void(GameObject& zone)> before;  // done when the zone is made, early
        std::function<void(GameObject& zone)> appear;  // done once the car sleeps
    };
    const std::vector<Appearance> cases = {
        {"made", nullptr, nullptr},
        {"activated", [](GameObject& z) { z.SetActive(false); }, [](GameObject& z) { z.SetActive(true); }},
        {"enabled", [](GameObject& z) { z.GetComponent<Collider>()->enabled = false; },
         [](GameObject& z) { z.GetComponent<Collider>()->enabled = true; }},
    };
    for (const Appearance& c : cases) {
        SCOPED_TRACE(c.name);
        Engine freshEngine(test::kPhysicsOnly);
        World& fresh = freshEngine.GetWorld();
        fresh.Time().SetFixedDelta(0.02);
        GameObject& ground = fresh.CreateObject("ground");
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        GameObject& car = fresh.CreateObject("car");
        car.GetTransform().SetPosition({0, 1.2f, 0});
        car.AddComponent<BoxCollider>();
        car.AddComponent<Rigidbody>();
        auto makeZone = [&]() -> GameObject& {
            GameObject& zone = fresh.CreateObject("zone");
            zone.GetTransform().SetPosition({0, 2, 0});
            BoxCollider& box = zone.AddComponent<BoxCollider>();
            box.size = {4, 4, 4};
            box.isTrigger = true;
            Recorder(zone);
            return zone;
        };
        GameObject* zone = c.before ? &makeZone() : nullptr;
        if (c.before) c.before(*zone);
        for (int i = 0; i < 300; ++i) fresh.RunFrame(0.02);  // long enough for Bullet to put the car to sleep
        if (c.appear) c.appear(*zone);
        else zone = &makeZone();
        for (int i = 0; i < 50; ++i) fresh.RunFrame(0.02);
        EXPECT_EQ(Recorder(*zone).enters, 1);
        EXPECT_EQ(Recorder(*zone).stays, 49);
    }
}

// A car parked in a bay falls asleep in Bullet after a while; it is still inside the zone.
TEST_F(PhysicsTest, ADynamicBodyAtRestInAZoneStaysInIt) {
    Box("ground", {0, 0, 0}, {100, 1, 100});
    PhysicsTestRecorder& bay = Recorder(TriggerZone({0, 2, 0}));
    GameObject& car = Box("car", {0, 1.2f, 0});
    car.AddComponent<Rigidbody>();
    Step(6);
    EXPECT_EQ(bay.enters, 1);
    EXPECT_EQ(bay.exits, 0);
    EXPECT_EQ(bay.stays, 299);
}

struct Absence {
    const char* name;
    std::function<void(GameObject& car)> leave;
    std::function<void(GameObject& car)> back;
};

// Taking a body out of the simulation inside a zone sends no exit; bringing it back enters again.
TEST_F(PhysicsTest, LeavingTheSimulationSendsNoExitAndComingBackEntersAgain) {
    const std::vector<Absence> cases = {
        {"deactivate the object", [](GameObject& car) { car.SetActive(false); },
         [](GameObject& car) { car.SetActive(true); }},
        {"deactivate its parent",
         [](GameObject& car) { car.GetTransform().Parent()->GetGameObject().SetActive(false); },
         [](GameObject& car) { car.GetTransform().Parent()->GetGameObject().SetActive(true); }},
        {"disable the collider", [](GameObject& car) { car.GetComponent<Collider>()->enabled = false; },
         [](GameObject& car) { car.GetComponent<Collider>()->enabled = true; }},
    };
    for (const Absence& c : cases) {
        SCOPED_TRACE(c.name);
        Engine freshEngine(test::kPhysicsOnly);
        World& fresh = freshEngine.GetWorld();
        fresh.Time().SetFixedDelta(0.02);
        GameObject& zone = fresh.CreateObject("zone");
        BoxCollider& zoneShape = zone.AddComponent<BoxCollider>();
        zoneShape.isTrigger = true;
        zoneShape.size = {4, 4, 4};
        GameObject& parent = fresh.CreateObject("parent");
        GameObject& car = fresh.CreateObject("car", &parent.GetTransform());
        car.AddComponent<BoxCollider>();
        car.AddComponent<Rigidbody>().isKinematic = true;
        PhysicsTestRecorder& zoneLog = zone.AddComponent<PhysicsTestRecorder>();
        // A deactivated object's behaviours do not run, so the zone's side is the one to watch.
        fresh.RunFrame(0.02);
        fresh.RunFrame(0.02);
        ASSERT_EQ(zoneLog.enters, 1);

        c.leave(car);
        for (int i = 0; i < 3; ++i) fresh.RunFrame(0.02);
        EXPECT_EQ(zoneLog.exits, 0);
        const int staysWhileAway = zoneLog.stays;
        fresh.RunFrame(0.02);
        EXPECT_EQ(zoneLog.stays, staysWhileAway);

        c.back(car);
        fresh.RunFrame(0.02);
        EXPECT_EQ(zoneLog.enters, 2);
        EXPECT_EQ(zoneLog.exits, 0);
    }
}

// Without a Rigidbody on either side nothing moves by physics, so nothing is reported.
TEST_F(PhysicsTest, TwoStaticCollidersReportNothing) {
    PhysicsTestRecorder& zoneLog = Recorder(TriggerZone({0, 0, 0}));
    PhysicsTestRecorder& wallLog = Recorder(Box("wall", {0, 0, 0}));
    Frame(3);
    EXPECT_EQ(zoneLog.enters + zoneLog.stays, 0);
    EXPECT_EQ(wallLog.enters + wallLog.stays, 0);
}

TEST_F(PhysicsTest, AThrowingBehaviourIsLoggedAndTheOtherSideStillHears) {
    LogCapture log;
    GameObject& zone = TriggerZone({0, 0, 0});
    Recorder(zone).throwOnEnter = true;
    PhysicsTestRecorder& carLog = Recorder(Kinematic("car", {0, 0, 0}));
    Frame();
    EXPECT_TRUE(log.Contains("threw in OnTriggerEnter: zone broke"));
    EXPECT_EQ(carLog.enters, 1);
}

struct LayerCase {
    int zoneLayer;
    int carLayer;
    bool reported;
};

TEST_F(PhysicsTest, TheLayerMatrixFiltersPairs) {
    PhysicsWorld::LayerMatrix collides = PhysicsWorld::AllLayersCollide();
    collides[8] &= ~(1u << 9);
    collides[9] &= ~(1u << 8);
    UsePhysics(collides);
    const std::vector<LayerCase> cases = {{8, 9, false}, {9, 8, false}, {8, 8, true}, {0, 9, true}};
    float x = 0;
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoneLayer) + " and " + std::to_string(c.carLayer));
        GameObject& zone = TriggerZone({x, 0, 0});
        zone.SetLayer(c.zoneLayer);
        GameObject& car = Kinematic("car", {x, 0, 0});
        car.SetLayer(c.carLayer);
        PhysicsTestRecorder& zoneLog = Recorder(zone);
        PhysicsTestRecorder& carLog = Recorder(car);
        Frame(2);
        EXPECT_EQ(zoneLog.enters, c.reported ? 1 : 0);
        EXPECT_EQ(carLog.enters, c.reported ? 1 : 0);
        x += 20;
    }
}

TEST_F(PhysicsTest, TheLayerMatrixLetsSolidsPassThrough) {
    PhysicsWorld::LayerMatrix collides = PhysicsWorld::AllLayersCollide();
    collides[3] &= ~(1u << 4);
    collides[4] &= ~(1u << 3);
    UsePhysics(collides);
    GameObject& ground = Box("ground", {0, 0, 0}, {100, 1, 100});
    ground.SetLayer(3);
    GameObject& ghost = Box("ghost", {0, 3, 0});
    ghost.SetLayer(4);
    ghost.AddComponent<Rigidbody>();
    GameObject& car = Box("car", {5, 3, 0});
    car.AddComponent<Rigidbody>();
    Step(2);
    EXPECT_LT(Y(ghost), -5);
    EXPECT_NEAR(Y(car), 1.0f, 0.05f);
}

TEST_F(PhysicsTest, ADynamicBoxFallsAndLandsOnStaticGround) {
    Box("ground", {0, 0, 0}, {100, 1, 100});
    GameObject& box = Box("box", {0, 5, 0});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    Frame();
    EXPECT_LT(Y(box), 5.0f);
    EXPECT_LT(body.Velocity().y, 0.0f);
    Step(3);
    EXPECT_NEAR(Y(box), 1.0f, 0.05f);  // the ground's top is at 0.5, the box's half height 0.5
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, GravityCanBeTurnedOffAndVelocitySet) {
    GameObject& box = Box("box", {0, 5, 0});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({2, 0, 0});
    Step(1);
    EXPECT_NEAR(box.GetTransform().Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(Y(box), 5.0f, 1e-4f);
}

// A spin set on a body turns it and reads back; setting it to nothing stops the turning, even after
// the body was moved by its transform (what a put-back does).
TEST_F(PhysicsTest, AngularVelocityIsSetReadAndStopped) {
    GameObject& box = Box("box", {0, 5, 0});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetAngularVelocity({0, 2, 0});
    Step(0.5);
    EXPECT_NEAR(body.AngularVelocity().y, 2.0f, 0.05f);
    EXPECT_GT(EulerAngles(box.GetTransform().Rotation()).y, 50.0f) << "about a radian turned";
    box.GetTransform().SetPositionAndRotation({3, 5, 0}, Quat(1, 0, 0, 0));
    body.SetAngularVelocity({0, 0, 0});
    Frame();
    const Quat after = box.GetTransform().Rotation();
    Step(0.5);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(after, box.GetTransform().Rotation())), 0.9999f);
    EXPECT_NEAR(box.GetTransform().Position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, AForceActsForOneStepOnly) {
    GameObject& box = Box("box", {0, 5, 0});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 2;
    Frame();
    body.AddForce({10, 0, 0});
    Frame();
    EXPECT_NEAR(body.Velocity().x, 0.1f, 1e-4f);  // 10 N / 2 kg for 0.02 s
    Frame(5);
    EXPECT_NEAR(body.Velocity().x, 0.1f, 1e-4f);
}

struct Reshape {
    const char* name;
    std::function<void(GameObject& wall)> change;
};

// A collider changed after its body was made gets a new shape at the next step: a ray from x = 2
// only reaches the wall once it is wider.
TEST_F(PhysicsTest, ChangingAShapeRebuildsItsBody) {
    const std::vector<Reshape> cases = {
        {"scale", [](GameObject& wall) { wall.GetTransform().SetLocalScale({6, 1, 1}); }},
        {"size", [](GameObject& wall) { wall.GetComponent<BoxCollider>()->size = {6, 1, 1}; }},
        {"centre", [](GameObject& wall) { wall.GetComponent<BoxCollider>()->center = {2, 0, 0}; }},
    };
    float z = 5;
    for (const Reshape& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Box("wall", {0, 0, z});
        Frame();
        RaycastHit hit;
        const Vec3 origin{2, 0, z - 3};
        EXPECT_FALSE(physics->Raycast(origin, {0, 0, 1}, 5, hit));
        c.change(wall);
        Frame();
        EXPECT_TRUE(physics->Raycast(origin, {0, 0, 1}, 5, hit));
        z += 10;
    }
}

// A static body keeps up with its object's world scale however it came about: from a parent
// scaled steps after the body was made, with a query (which puts moved bodies in place) in
// between or not, and with its collider's own size written in the same step.
TEST_F(PhysicsTest, AStaticBodyTakesTheScaleItsParentGivesIt) {
    struct Rescale {
        const char* name;
        std::function<void(GameObject& holder, PhysicsWorld& physics)> change;
    };
    const std::vector<Rescale> cases = {
        {"parent", [](GameObject& holder, PhysicsWorld&) { holder.GetTransform().SetLocalScale({6, 1, 1}); }},
        {"parent, then a query", [](GameObject& holder, PhysicsWorld& physics) {
             holder.GetTransform().SetLocalScale({6, 1, 1});
             RaycastHit ignored;
             physics.Raycast({0, 10, 0}, {0, -1, 0}, 1, ignored);
         }},
        {"parent and its size", [](GameObject& holder, PhysicsWorld&) {
             holder.GetTransform().SetLocalScale({3, 1, 1});
             holder.GetTransform().GetChild(0).GetGameObject().GetComponent<BoxCollider>()->size = {2, 1, 1};
         }},
    };
    float z = 5;
    for (const Rescale& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = world.CreateObject("holder");
        holder.GetTransform().SetPosition({0, 0, z});
        GameObject& wall = Box("wall", {0, 0, z});
        wall.GetTransform().SetParent(&holder.GetTransform());
        Frame(3);
        RaycastHit hit;
        const Vec3 origin{2, 0, z - 3};
        EXPECT_FALSE(physics->Raycast(origin, {0, 0, 1}, 5, hit));
        c.change(holder, *physics);
        Frame();
        EXPECT_TRUE(physics->Raycast(origin, {0, 0, 1}, 5, hit));
        z += 10;
    }
}

TEST_F(PhysicsTest, AKinematicBodyIsNotPushedByADynamicOneFallingOnIt) {
    GameObject& lift = Box("lift", {0, 1, 0}, {2, 2, 2});
    lift.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& crate = Box("crate", {0, 6, 0});
    crate.AddComponent<Rigidbody>().mass = 1000;
    Step(3);
    EXPECT_EQ(lift.GetTransform().Position(), Vec3(0, 1, 0));
    EXPECT_NEAR(Y(crate), 2.5f, 0.05f);
}

// A kinematic body moved by its transform gets the velocity of its motion, so it shoves what it
// drives into instead of just overlapping it.
TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    Box("ground", {0, 0, 0}, {100, 1, 100});
    GameObject& plough = Box("plough", {-3, 1.5f, 0}, {1, 2, 4});
    plough.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& crate = Box("crate", {0, 1, 0});
    crate.AddComponent<Rigidbody>();
    Frame(10);
    for (int i = 0; i < 100; ++i) {
        plough.GetTransform().Translate({0.05f, 0, 0}, true);  // 2.5 m/s
        Frame();
    }
    EXPECT_NEAR(plough.GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_GT(crate.GetTransform().Position().x, 2.4f);  // ahead of the plough's front face
    EXPECT_GT(crate.GetComponent<Rigidbody>()->Velocity().x, 1.0f);
}

// Bullet orders a pair by when the bodies were added (object creation order) while the package
// keys pairs by collider; giving the car its collider last makes the two orders disagree.
TEST_F(PhysicsTest, CollisionEnterReportsTheOtherLayerAndTagOnceToBothSides) {
    struct Pair {
        GameObject* ground;
        GameObject* car;
    };
    std::vector<Pair> pairs;
    for (const bool carColliderLast : {false, true}) {
        const float x = carColliderLast ? 50.0f : 0.0f;
        GameObject& car = world.CreateObject("car");
        car.GetTransform().SetPosition({x, 3, 0});
        car.SetLayer(5);
        car.SetTag("Car");
        if (!carColliderLast) car.AddComponent<BoxCollider>();
        GameObject& ground = Box("ground", {x, 0, 0}, {10, 1, 10});
        ground.SetLayer(3);
        ground.SetTag("Road");
        if (carColliderLast) car.AddComponent<BoxCollider>();
        car.AddComponent<Rigidbody>();
        Recorder(ground);
        Recorder(car);
        pairs.push_back({&ground, &car});
    }
    Step(3);

    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.ground == pairs[0].ground ? "in order" : "car's collider added last");
        PhysicsTestRecorder& carLog = Recorder(*pair.car);
        PhysicsTestRecorder& groundLog = Recorder(*pair.ground);
        ASSERT_EQ(carLog.collisions.size(), 1u);
        const Collision& hit = carLog.collisions[0];
        EXPECT_EQ(hit.other, pair.ground);
        EXPECT_EQ(hit.otherCollider, pair.ground->GetComponent<Collider>());
        EXPECT_EQ(hit.otherLayer, 3);
        EXPECT_EQ(hit.otherTag, "Road");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);  // from the ground towards the car
        EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
        EXPECT_GT(hit.relativeSpeed, 5.0f);  // fell about two metres

        ASSERT_EQ(groundLog.collisions.size(), 1u);
        EXPECT_EQ(groundLog.collisions[0].other, pair.car);
        EXPECT_EQ(groundLog.collisions[0].otherLayer, 5);
        EXPECT_EQ(groundLog.collisions[0].otherTag, "Car");
        EXPECT_NEAR(groundLog.collisions[0].normal.y, -1.0f, 1e-3f);
        EXPECT_EQ(carLog.enters, 0);
    }
}

struct RayCase {
    const char* name;
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(PhysicsTest, ARayReturnsTheNearestHitOnItsMask) {
    Box("near", {0, 0, 5}).SetLayer(1);
    Box("middle", {0, 0, 10}).SetLayer(2);
    Box("far", {0, 0, 15}).SetLayer(1);
    TriggerZone({0, 0, 2}, {1, 1, 1}).SetLayer(1);
    Frame();
    const std::vector<RayCase> cases = {
        {"everything", ~0u, false, "near", 4.5f},
        {"with triggers", ~0u, true, "zone", 1.5f},
        {"layer 2 only", 1u << 2, false, "middle", 9.5f},
        {"a layer nobody is on", 1u << 7, false, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physics->Raycast({0, 0, 0}, {0, 0, 2}, 100, hit, c.mask, c.hitTriggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 4, hit));  // stops short of the near box
}

// A sphere stops where it first touches: a box's near face minus its radius, and a box off to the
// side that a ray would pass is hit by a sphere wide enough.
TEST_F(PhysicsTest, ASphereCastStopsAtTheFirstSolidColliderOnItsMask) {
    Box("near", {0, 0, 5}).SetLayer(1);
    Box("middle", {0, 0, 10}).SetLayer(2);
    Box("beside", {0.9f, 0, 3}, {1, 1, 1}).SetLayer(3);  // 0.4 m off the line
    TriggerZone({0, 0, 2}, {1, 1, 1}).SetLayer(1);
    Frame();
    const std::vector<RayCase> cases = {
        {"everything, triggers never", ~0u, false, "beside", 2.5f - 0.3f},
        {"layer 1", 1u << 1, false, "near", 4.5f - 0.5f},
        {"layer 2 only", 1u << 2, false, "middle", 9.5f - 0.5f},
        {"a layer nobody is on", 1u << 7, false, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physics->SphereCast({0, 0, 0}, 0.5f, {0, 0, 3}, 100, hit, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);  // Bullet's convex sweep is this close
    }
    RaycastHit hit;
    EXPECT_FALSE(physics->SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.5f, hit, 1u << 1)) << "stops short of the near box";
    EXPECT_FALSE(physics->SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 100, hit, 1u << 3)) << "too thin to touch the box beside";
}

// Queries between steps must not find what has just left the scene, even though its body waits for
// the next step to be removed.
TEST_F(PhysicsTest, ARayIgnoresAColliderTakenOutSinceTheLastStep) {
    GameObject& wall = Box("wall", {0, 0, 5});
    Frame();
    RaycastHit hit;
    wall.SetActive(false);
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_TRUE(physics->OverlapSphere({0, 0, 5}, 1).empty());
    wall.SetActive(true);
    wall.GetComponent<Collider>()->enabled = false;
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    wall.GetComponent<Collider>()->enabled = true;
    EXPECT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
}

class PhysicsMeshTest : public PhysicsTest {
protected:
    PhysicsMeshTest() {
        quad.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad.indices = {0, 1, 2, 0, 2, 3};
    }
    Mesh quad{"quad"};
};

struct UvCase {
    Vec2 at;  // where the ray crosses the plane z = 5
    Vec2 uv;
};

// The quad spans 4×4 m once scaled by 2, so world (x, y) maps to uv ((x+2)/4, (y+2)/4).
TEST_F(PhysicsMeshTest, ARayOnAMeshColliderReportsTheTextureCoordinate) {
    GameObject& screen = world.CreateObject("screen");
    screen.GetTransform().SetPosition({0, 0, 5});
    screen.GetTransform().SetLocalScale({2, 2, 2});
    screen.AddComponent<MeshCollider>().mesh = &quad;
    Frame();
    const std::vector<UvCase> cases = {
        {{0, 0}, {0.5f, 0.5f}},       {{1, -1}, {0.75f, 0.25f}},  // first triangle
        {{-1.5f, 1}, {0.125f, 0.75f}}, {{1.9f, 1.9f}, {0.975f, 0.975f}},
    };
    for (const UvCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        RaycastHit hit;
        ASSERT_TRUE(physics->Raycast({c.at.x, c.at.y, 0}, {0, 0, 1}, 20, hit));
        EXPECT_EQ(hit.object, &screen);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({2.5f, 0, 0}, {0, 0, 1}, 20, hit));
}

struct MoveCase {
    const char* name;
    std::function<void(GameObject& wall, GameObject& stand)> move;
};

// However a static collider is moved, a ray finds it at its new place (and not at the old one).
TEST_F(PhysicsTest, MovingAStaticColliderMovesItsBody) {
    const std::vector<MoveCase> cases = {
        {"set its position", [](GameObject& wall, GameObject&) { wall.GetTransform().SetPosition({10, 0, 5}); }},
        {"move its parent", [](GameObject&, GameObject& stand) { stand.GetTransform().SetPosition({10, 0, 0}); }},
        {"re-parent it", [](GameObject& wall, GameObject&) {
             wall.GetTransform().SetParent(nullptr, true);
             wall.GetTransform().SetPosition({10, 0, 5});
         }},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine freshEngine(test::kPhysicsOnly);
        World& fresh = freshEngine.GetWorld();
        fresh.Time().SetFixedDelta(0.02);
        PhysicsWorld& local = *freshEngine.Physics();
        GameObject& stand = fresh.CreateObject("stand");
        GameObject& wall = fresh.CreateObject("wall", &stand.GetTransform());
        wall.GetTransform().SetPosition({0, 0, 5});
        wall.AddComponent<BoxCollider>();
        fresh.RunFrame(0.02);
        RaycastHit hit;
        ASSERT_TRUE(local.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));

        c.move(wall, stand);
        EXPECT_FALSE(local.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit)) << "before a step";
        ASSERT_TRUE(local.Raycast({10, 0, 0}, {0, 0, 1}, 20, hit)) << "before a step";
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        fresh.RunFrame(0.02);
        EXPECT_FALSE(local.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit)) << "after a step";
        EXPECT_TRUE(local.Raycast({10, 0, 0}, {0, 0, 1}, 20, hit)) << "after a step";
    }
}

// Scale applies to the shape and to its centre.
TEST_F(PhysicsTest, ScaleAppliesToShapesAndCentres) {
    GameObject& beam = Box("beam", {0, 0, 5});
    beam.GetTransform().SetLocalScale({4, 1, 1});
    beam.GetComponent<BoxCollider>()->center = {0.5f, 0, 0};  // 2 m to the right once scaled
    GameObject& ball = world.CreateObject("ball");
    ball.GetTransform().SetPosition({0, 10, 5});
    ball.GetTransform().SetLocalScale({3, 3, 3});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    Frame();
    RaycastHit hit;
    EXPECT_TRUE(physics->Raycast({3.9f, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_FALSE(physics->Raycast({-0.1f, 0, 0}, {0, 0, 1}, 20, hit));
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsTheCollidersItTouchesOnItsMask) {
    GameObject& a = Box("a", {1, 0, 0});
    GameObject& zone = TriggerZone({0, 0, -2}, {1, 1, 1});
    GameObject& b = world.CreateObject("b");
    b.GetTransform().SetPosition({0, 0, 3.5f});
    CapsuleCollider& capsule = b.AddComponent<CapsuleCollider>();
    capsule.height = 4;
    capsule.direction = 2;  // along Z it reaches z = 1.5; standing up it would stay beyond z = 3
    b.SetLayer(6);
    Box("far", {10, 0, 0});
    Frame();
    EXPECT_THAT(physics->OverlapSphere({0, 0, 0}, 1.8f),
                UnorderedElementsAre(a.GetComponent<Collider>(), zone.GetComponent<Collider>(),
                                     b.GetComponent<Collider>()));
    EXPECT_THAT(physics->OverlapSphere({0, 0, 0}, 1.8f, 1u << 6), UnorderedElementsAre(b.GetComponent<Collider>()));
    EXPECT_TRUE(physics->OverlapSphere({0, 0, 0}, 0.2f).empty());
}

// Content sets these fields by name, so they have to be reflected.
TEST_F(PhysicsTest, ColliderAndRigidbodyFieldsAreReflected) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"BoxCollider", {"isTrigger", "enabled", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "mesh"}},
        {"Rigidbody", {"mass", "isKinematic", "useGravity"}},
    };
    for (const auto& [type, fields] : types) {
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr) << type;
        ASSERT_TRUE(info->create) << type;
        for (const char* field : fields) EXPECT_NE(info->record.FindField(field), nullptr) << type << "." << field;
    }
}

// What a trigger callback does to the collider of TARGET, for the bookkeeping table below.
class PhysicsTestMeddler : public Behaviour {
public:
    Ref<GameObject> target;
    bool destroyCollider = false;
    bool addCollider = false;
    void OnTriggerEnter(Collider&) override {
        GameObject* t = target.Get();
        if (!t) return;
        if (destroyCollider) GetWorld().Destroy(*t->GetComponent<Collider>());
        if (addCollider) t->AddComponent<BoxCollider>();
    }
};
ENGINE_REGISTER(PhysicsTestMeddler)

struct BookkeepingCase {
    const char* name;
    // Done to the wall (and to the zone the kinematic car drives into) between two frames.
    std::function<void(GameObject& wall, GameObject& shelf, PhysicsTestMeddler& zone)> change;
    bool inTheWorld;  // the wall blocks the ray after the next frames
};

// A wall at z = 5 is hit by a ray from the origin exactly while its collider takes part: whatever
// took it in or out (its flag, its object, its parent, a callback inside the step) is followed.
class PhysicsBookkeepingTest : public PhysicsTest, public ::testing::WithParamInterface<BookkeepingCase> {};

TEST_P(PhysicsBookkeepingTest, AColliderIsInTheWorldExactlyWhenItTakesPart) {
    GameObject& wall = Box("wall", {0, 0, 5});
    GameObject& shelf = world.CreateObject("shelf");
    shelf.SetActive(false);
    GameObject& zone = TriggerZone({20, 0, 0});
    auto& meddler = zone.AddComponent<PhysicsTestMeddler>();
    meddler.target = &wall;
    GameObject& car = Kinematic("car", {40, 0, 0});
    Frame(2);
    const std::size_t before = physics->BodyCount();
    GetParam().change(wall, shelf, meddler);
    car.GetTransform().SetPosition({20, 0, 0});  // sets the zone's callback off
    Frame(3);
    RaycastHit hit;
    const bool blocked = physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit) && hit.object == &wall;
    EXPECT_EQ(blocked, GetParam().inTheWorld);
    // The wall's one body goes, and one comes back for it if it takes part.
    EXPECT_EQ(physics->BodyCount(), before - (GetParam().inTheWorld ? 0 : 1));
}

const BookkeepingCase kBookkeeping[] = {
    {"Untouched", [](GameObject&, GameObject&, PhysicsTestMeddler&) {}, true},
    {"Disabled", [](GameObject& w, GameObject&, PhysicsTestMeddler&) { w.GetComponent<Collider>()->enabled = false; }, false},
    {"DisabledAndEnabledAgain",
     [](GameObject& w, GameObject&, PhysicsTestMeddler&) {
         w.GetComponent<Collider>()->enabled = false;
         w.GetWorld().RunFrame(0.02);
         w.GetComponent<Collider>()->enabled = true;
     },
     true},
    // As a scenario script writes it: through the field's address, not the collider's own field.
    {"DisabledThroughItsSchema",
     [](GameObject& w, GameObject&, PhysicsTestMeddler&) {
         const TypeInfo* type = TypeRegistry::Find("BoxCollider");
         void* self = type->self(w.GetComponent<BoxCollider>());
         *static_cast<bool*>(type->record.FindField("enabled")->address(self)) = false;
     },
     false},
    {"Deactivated", [](GameObject& w, GameObject&, PhysicsTestMeddler&) { w.SetActive(false); }, false},
    {"UnderAnInactiveParent", [](GameObject& w, GameObject& s, PhysicsTestMeddler&) { w.GetTransform().SetParent(&s.GetTransform()); }, false},
    {"UnderAnInactiveParentAndBack",
     [](GameObject& w, GameObject& s, PhysicsTestMeddler&) {
         w.GetTransform().SetParent(&s.GetTransform());
         w.GetWorld().RunFrame(0.02);
         w.GetTransform().SetParent(nullptr);
     },
     true},
    {"Destroyed", [](GameObject& w, GameObject&, PhysicsTestMeddler&) { w.GetWorld().Destroy(w); }, false},
    {"DestroyedByACallbackInTheStep", [](GameObject&, GameObject&, PhysicsTestMeddler& z) { z.destroyCollider = true; }, false},
    {"DisabledThenAnotherAddedByACallback",
     [](GameObject& w, GameObject&, PhysicsTestMeddler& z) {
         w.GetComponent<Collider>()->enabled = false;
         z.addCollider = true;
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(Changes, PhysicsBookkeepingTest, ::testing::ValuesIn(kBookkeeping),
                         [](const ::testing::TestParamInfo<BookkeepingCase>& info) { return std::string(info.param.name); });

// Queries between steps see a body where its transform now is, whoever moved it: itself or an
// ancestor two levels up.
TEST_F(PhysicsTest, ARayRightAfterAMoveHitsTheBodyWhereItNowIs) {
    GameObject& grandparent = world.CreateObject("grandparent");
    GameObject& parent = world.CreateObject("parent", &grandparent.GetTransform());
    GameObject& wall = Box("wall", {0, 0, 5});
    wall.GetTransform().SetParent(&parent.GetTransform());
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    wall.GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    grandparent.GetTransform().SetPosition({10, 0, 0});
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    ASSERT_TRUE(physics->Raycast({10, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_THAT(physics->OverlapSphere({10, 0, 8}, 1), UnorderedElementsAre(wall.GetComponent<Collider>()));
}

}  // namespace
}  // namespace engine
