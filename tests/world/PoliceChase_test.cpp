// The chase's walkers and arrows on a real navigation mesh and real trigger zones: an open floor,
// a thief on a ring of four waypoints, officers walking to their meeting point, arrows turning.
#include "world/ArrowPointer.h"
#include "world/ArrowThiefPointer.h"
#include "world/GangThief.h"
#include "world/PoliceCatchManager.h"
#include "world/PoliceManReached.h"
#include "world/TestingScript.h"
#include "world/WaypointReached.h"

#include "platform/anim/Animator.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace game {
namespace {

using engine::GameObject;
using engine::NavAgent;
using engine::Vec3;

// The tests place walkers, markers and zones on an open floor and let the components find one
// another in the scene; apart from the waypoints' links, no reference is handed over. The tags
// given to Walker and Marker therefore decide who is thief, officer or meeting point. Time runs in
// steps of 0.02 s.
class ChaseTest : public engine::test::SceneFixture {
protected:
    ChaseTest() : SceneFixture(engine::test::kPhysicsOnly) {
        dt = 0.02;
        GameObject& floor = world.CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>().size = {80, 1, 80};
        // The slab is 1 m thick, so with its centre half a metre down its top lies at y = 0, the
        // height at which the walkers are placed.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        world.CreateObject("Surface").AddComponent<engine::NavMeshSurface>();
        Frame();
    }

    // A walker as the scenes have them: a capsule on a kinematic body, so zones see him.
    GameObject& Walker(const char* name, const char* tag, Vec3 at) {
        GameObject& walker = world.CreateObject(name);
        walker.SetTag(tag);
        walker.GetTransform().SetPosition(at);
        walker.AddComponent<engine::CapsuleCollider>().height = 1.8f;
        walker.AddComponent<engine::Rigidbody>().isKinematic = true;
        // The walking times in the tests rest on this speed: 5 m/s covers 20 m in about four
        // seconds.
        walker.AddComponent<NavAgent>().speed = 5;
        walker.AddComponent<engine::Animator>();
        return walker;
    }
    GameObject& Marker(const char* name, const char* tag, Vec3 at) {
        GameObject& marker = world.CreateObject(name);
        marker.SetTag(tag);
        marker.GetTransform().SetPosition(at);
        return marker;
    }
    // A trigger cube of 3 m. Placed at y = 1, as the tests do, it reaches from -0.5 to 2.5 and so
    // takes in a walker standing on the floor.
    GameObject& Zone(const char* name, Vec3 at) {
        GameObject& zone = world.CreateObject(name);
        zone.GetTransform().SetPosition(at);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 3, 3};
        return zone;
    }
    // Distance in plan. Height is left out, because markers, zones and agents need not sit at the
    // same level.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    static Vec3 At(const GameObject& o) { return o.GetTransform().Position(); }
};

// PoliceCatchManager

TEST_F(ChaseTest, AnOfficerWalksToTheMeetingPointNotToTheThief) {
    // The thief and the meeting point lie in opposite corners, so an officer making for the thief
    // would end up far from the point. The way to the point is 28.3 m, under six seconds at 5 m/s,
    // and 15 s leave ample room.
    Walker("Thief", "Enemy", {-20, 0, 20});
    GameObject& point = Marker("Meet", "PlayerPoint", {20, 0, -20});
    GameObject& officer = Walker("Officer", "Police", {0, 0, 0});
    auto& police = officer.AddComponent<PoliceCatchManager>();
    Step(15);
    EXPECT_LT(Flat(At(officer), At(point)), 1.0f);
    EXPECT_FALSE(police.isCatch);
    // While he walks to the point, the distance he keeps is still the one to the thief, about 56.6
    // m at the end of the walk.
    EXPECT_NEAR(police.distance, Flat(At(officer), {-20, 0, 20}), 1.5f);
}

TEST_F(ChaseTest, AnOfficerStartingHalfAMetreFromTheThiefCatchesHimAtOnceAndStopsUpdating) {
    Walker("Thief", "Enemy", {0, 0, 0.5f});
    GameObject& point = Marker("Meet", "PlayerPoint", {20, 0, 0});
    GameObject& officer = Walker("Officer", "Police", {0, 0, 0});
    auto& police = officer.AddComponent<PoliceCatchManager>();
    Frame();
    EXPECT_TRUE(police.isCatch);
    EXPECT_NEAR(police.distance, 0.5f, 0.05f);
    auto& agent = *officer.GetComponent<NavAgent>();
    EXPECT_NEAR(agent.destination.x, 20, 0.01f);  // the first repetition still set it
    // The point jumps to the other side. An officer still updating would take -20 as his new
    // destination, so a destination that stays at 20 shows that the repetition has ended.
    point.GetTransform().SetPosition({-20, 0, 0});
    Step(1);
    EXPECT_NEAR(agent.destination.x, 20, 0.01f);
}

TEST_F(ChaseTest, WithoutAThiefTheOfficerStandsAndSaysSo) {
    engine::test::QuietStderr quiet;
    Marker("Meet", "PlayerPoint", {20, 0, 0});
    GameObject& officer = Walker("Officer", "Police", {0, 0, 0});
    auto& police = officer.AddComponent<PoliceCatchManager>();
    Step(2);
    EXPECT_FALSE(police.isCatch);
    // The meeting point exists, but without a thief the officer is not even sent there.
    EXPECT_FALSE(officer.GetComponent<NavAgent>()->hasDestination);
    EXPECT_NEAR(At(officer).x, 0, 0.01f);
}

// PoliceManReached

TEST_F(ChaseTest, AnOfficerEnteringTheStopZoneStopsAndStands) {
    GameObject& officer = Walker("Officer", "Police", {-10, 0, 0});
    GameObject& passer = Walker("Passer", "Untagged", {-10, 0, 4});
    GameObject& stop = Zone("Stop", {0, 1, 2});
    // Widened along z to reach from -2.5 to 6.5, so the zone lies across both paths, at z = 0 and
    // z = 4. Both men enter it, and only the tag tells them apart.
    stop.GetComponent<engine::BoxCollider>()->size = {3, 3, 9};
    stop.AddComponent<PoliceManReached>();
    for (GameObject* o : {&officer, &passer}) o->GetComponent<NavAgent>()->SetDestination({10, 0, At(*o).z});
    // Six seconds at 5 m/s are enough for 30 m, so the passer can finish his 20 m while the
    // officer is held at the zone.
    Step(6);
    EXPECT_FALSE(officer.GetComponent<NavAgent>()->Enabled());
    EXPECT_EQ(officer.GetComponent<engine::Animator>()->GetInteger("val"), 1);
    EXPECT_LT(At(officer).x, 3.0f);
    EXPECT_TRUE(passer.GetComponent<NavAgent>()->Enabled());
    EXPECT_EQ(passer.GetComponent<engine::Animator>()->GetInteger("val"), 0);
    EXPECT_GT(At(passer).x, 9.0f);
}

// WaypointReached

TEST_F(ChaseTest, TheThiefRunsRoundTheRingOfWaypoints) {
    const std::array<Vec3, 4> corners{Vec3{-15, 0, -15}, Vec3{15, 0, -15}, Vec3{15, 0, 15}, Vec3{-15, 0, 15}};
    std::array<WaypointReached*, 4> points{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        points[i] = &Zone("Waypoint", corners[i] + Vec3{0, 1, 0}).AddComponent<WaypointReached>();
    }
    // A second loop, since each point needs the next one to exist already. The remainder closes
    // the ring: after point 3 comes point 0.
    for (std::size_t i = 0; i < corners.size(); ++i) points[i]->nextDestination = points[(i + 1) % 4]->GetGameObject();
    // He starts inside the first zone, and the test gives him no destination: the run has to come
    // from the components.
    GameObject& thief = Walker("Thief", "Enemy", corners[0]);
    thief.AddComponent<GangThief>();
    bool visited[4] = {};
    // 3000 frames of 0.02 s are 60 s, or 300 m at full speed. The ring measures 120 m, so there is
    // time for two laps and more.
    for (int frame = 0; frame < 3000; ++frame) {
        Frame();
        // A corner once reached stays marked, since the thief is near it for a few frames only.
        for (std::size_t i = 0; i < corners.size(); ++i) visited[i] |= Flat(At(thief), corners[i]) < 1.5f;
    }
    for (bool v : visited) EXPECT_TRUE(v);
    EXPECT_TRUE(thief.GetComponent<NavAgent>()->hasDestination);
    EXPECT_FALSE(thief.GetComponent<engine::Animator>()->Enabled());  // GangThief froze his pose
}

TEST_F(ChaseTest, SomeoneElseInAWaypointChangesNothing) {
    GameObject& next = Marker("Next", "Untagged", {15, 0, 0});
    Zone("Waypoint", {0, 1, 0}).AddComponent<WaypointReached>().nextDestination = next;
    GameObject& thief = Walker("Thief", "Enemy", {-15, 0, -15});
    GameObject& passer = Walker("Passer", "Untagged", {0, 0, 0});
    Step(1);
    // The thief is checked as well as the passer: an entry by someone else must not send the thief
    // on either.
    EXPECT_FALSE(thief.GetComponent<NavAgent>()->hasDestination);
    EXPECT_FALSE(passer.GetComponent<NavAgent>()->hasDestination);
}

// ArrowPointer, ArrowThiefPointer, TestingScript

TEST_F(ChaseTest, OnAnInvestigatedLevelTheArrowTurnsToTheProofAfterTwoSeconds) {
    // The thief stands at -z and the proof at +x, so the arrow's final direction tells which of
    // the two it picked.
    Walker("Thief", "Enemy", {0, 0, -20});
    Marker("Bag", "Proof", {20, 0, 0});
    GameObject& arrow = Marker("Arrow", "Untagged", {0, 1, 0});
    auto& pointer = arrow.AddComponent<ArrowPointer>();
    pointer.isInvestigatedLevel = true;
    // Just short of the two seconds; the 0.4 s further down carry the clock past them to 2.2 s.
    Step(1.8);
    EXPECT_FALSE(pointer.enemy);
    const Vec3 before = arrow.GetTransform().Forward();
    EXPECT_NEAR(before.z, 1, 1e-4f);
    Step(0.4);
    ASSERT_TRUE(pointer.enemy);
    EXPECT_EQ(pointer.enemy->Name(), "Bag");
    const Vec3 forward = arrow.GetTransform().Forward();
    EXPECT_GT(forward.x, 0.99f);
}

TEST_F(ChaseTest, ArrowsFollowTheThiefAndKeepStillOnceHeIsGone) {
    GameObject& thief = Marker("Thief", "Enemy", {-20, 0, 0});
    GameObject& arrow = Marker("Arrow", "Untagged", {0, 0, 0});
    arrow.AddComponent<ArrowThiefPointer>();
    GameObject& other = Marker("Arrow2", "Untagged", {0, 0, 5});
    auto& pointer = other.AddComponent<ArrowPointer>();
    // Long enough for ArrowPointer to be past its two seconds, so both kinds of arrow have the
    // thief by now.
    Step(2.2);
    EXPECT_LT(arrow.GetTransform().Forward().x, -0.99f);
    EXPECT_EQ(pointer.enemy.Get(), &thief);
    thief.GetTransform().SetPosition({0, 0, 20});
    Step(0.1);
    EXPECT_GT(arrow.GetTransform().Forward().z, 0.99f);
    world.Destroy(thief);
    Step(0.5);
    // The thief was last seen at +z. The arrow keeps that direction after he is destroyed, and the
    // other arrow's reference reads as empty.
    EXPECT_GT(arrow.GetTransform().Forward().z, 0.99f);
    EXPECT_FALSE(pointer.enemy);
}

TEST_F(ChaseTest, TheTestWalkerGoesWhereTheThiefStoodAtTheStart) {
    GameObject& thief = Walker("Thief", "Enemy", {10, 0, 10});
    GameObject& walker = Walker("Walker", "Untagged", {-10, 0, -10});
    walker.AddComponent<TestingScript>();
    Frame();
    // He moves away after a single frame. The walker still arrives at (10, 10), which shows that
    // the goal was taken once at the start and not followed.
    thief.GetTransform().SetPosition({-20, 0, 20});
    Step(10);
    EXPECT_LT(Flat(At(walker), {10, 0, 10}), 1.0f);
}

}  // namespace
}  // namespace game
