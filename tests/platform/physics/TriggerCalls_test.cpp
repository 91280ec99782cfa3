/*
 * Drives a body in and out of a trigger box and counts how often the box's TriggerCalls reaches a
 * method on another object. The fixture builds the scene with the body outside; each test then
 * sets the tag, moves the body with Into and Away, and reads the target's hits.
 */
#include "platform/physics/TriggerCalls.h"

#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class TriggerCallsTarget : public Behaviour {
public:
    static void Describe(Schema<TriggerCallsTarget>& s) { s.Method("Hit", &TriggerCallsTarget::Hit); }
    int hits = 0;
    void Hit() { ++hits; }
};

// A zone on the road, and a body on a child of the object that carries the tag.
class TriggerCallsTest : public test::SceneFixture {
protected:
    TriggerCallsTest() : SceneFixture(test::kPhysicsOnly) {
        // Frame length and fixed step are equal, so frames and physics steps keep pace.
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
        GameObject& receiver = world.CreateObject("Receiver");
        target = &receiver.AddComponent<TriggerCallsTarget>();
        zone = &world.CreateObject("Zone");
        zone->AddComponent<BoxCollider>().isTrigger = true;
        zone->GetComponent<BoxCollider>()->size = {3, 2, 3};
        calls = &zone->AddComponent<TriggerCalls>();
        calls->tag = "Vehicle";
        // The call finds its method by text: "Hit" has to match the name given in Describe.
        calls->onEnter.push_back(MethodCall{&receiver, "TriggerCallsTarget", "Hit", {}});
        body = &world.CreateObject("Car");
        GameObject& part = world.CreateObject("Body");
        part.GetTransform().SetParent(&body->GetTransform());
        part.AddComponent<BoxCollider>();
        part.AddComponent<Rigidbody>().isKinematic = true;
        // Start outside, so that a test's first Into is a real entry.
        Away();
    }
    void Away() {
        body->GetTransform().SetPosition({20, 0, 0});
        Frame(2);
    }
    void Into() {
        body->GetTransform().SetPosition({0, 0, 0});
        Frame(2);
    }

    TriggerCallsTarget* target = nullptr;
    GameObject* zone = nullptr;
    TriggerCalls* calls = nullptr;
    GameObject* body = nullptr;
};

TEST_F(TriggerCallsTest, ABodyTaggedOnItsRootRunsTheCallsOnce) {
    body->SetTag("Vehicle");
    Into();
    EXPECT_EQ(target->hits, 1);
    Away();
    Into();
    EXPECT_EQ(target->hits, 1) << "once: coming back counts no more";
    // Until here once has its default, which held the count at 1; cleared after firing, it lets
    // the next entry make it 2.
    calls->once = false;
    Away();
    Into();
    EXPECT_EQ(target->hits, 2);
}

TEST_F(TriggerCallsTest, AnythingElseRunsNothing) {
    body->SetTag("Pedestrian");
    Into();
    EXPECT_EQ(target->hits, 0);
    // An entry with the wrong tag leaves fired at 0 too, so it doesn't use up the once.
    EXPECT_EQ(calls->fired, 0);
}

TEST_F(TriggerCallsTest, AZoneThatDeactivatesGoesAfterItsCalls) {
    body->SetTag("Vehicle");
    calls->deactivate = true;
    Into();
    EXPECT_EQ(target->hits, 1);
    EXPECT_FALSE(zone->ActiveSelf());
}

}  // namespace
}  // namespace engine

ENGINE_REGISTER(engine::TriggerCallsTarget)
