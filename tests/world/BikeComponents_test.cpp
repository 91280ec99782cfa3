// A traffic motorbike's rider: thrown off as a ragdoll when the bike crashes (pushed back, a cry
// unless the bike was empty, gone 10 s later), taken off quietly by deadRider; a character
// ragdolled by PlayerRagDoll. The traffic motorbike of the game's content throws its rider when
// knocked.
#include "world/BikeComponents.h"

#include "support/GameContentFixture.h"
#include "support/SceneFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/traffic/TrafficVehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A hand-built bike whose tests can watch each part by itself. Bike holds Rider, which holds
// Torso: the torso carries the one body and collider to be set loose, the rider carries the voice,
// and the bike carries TrafficVehicle and BikeComponents. The constructor ends with a frame, so a
// test begins after start-up. From there a test sets driving to false, calls deadRider or hands
// the vehicle a collision, and then looks at the rider.
class BikeComponentsTest : public engine::test::SceneFixture {
protected:
    BikeComponentsTest() : SceneFixture(engine::test::kPhysicsOnly) {
        engine::GameObject& bike = world.CreateObject("Bike");
        bike.GetTransform().SetPosition({0, 50, 0});
        engine::GameObject& rider = world.CreateObject("Rider", &bike.GetTransform());
        engine::GameObject& torso = world.CreateObject("Torso", &rider.GetTransform());
        body = &torso.AddComponent<engine::Rigidbody>();
        // While he rides, the torso is moved by the bike and not by physics: kinematic, with its
        // collider off. Both flags turn over when the ragdoll starts, so the tests read them as
        // the sign of a fall.
        body->isKinematic = true;
        body->useGravity = false;
        collider = &torso.AddComponent<engine::BoxCollider>();
        collider->enabled = false;
        voice = &rider.AddComponent<engine::AudioSource>();
        // Without this the source could start by itself, and IsPlaying would no longer tell that
        // the crash caused the cry.
        voice->playOnAwake = false;
        traffic = &bike.AddComponent<engine::TrafficVehicle>();
        components = &bike.AddComponent<BikeComponents>();
        // The references are filled in before the first frame below. aiVechicle is left unset on
        // purpose, as a test checks that the component finds the vehicle itself.
        components->driver = rider.GetTransform();
        components->forcePoint = *body;
        // The locals rider and bike hide the members of the same names, hence this->.
        this->rider = rider;
        this->bike = bike;
        Frame();
    }

    // Held as Ref because the rider is destroyed in the course of some tests; a Ref then turns
    // false, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> bike;
    engine::Ref<engine::GameObject> rider;
    // Plain pointers into objects the world owns. body, collider and voice sit on or below the
    // rider, so they must not be read once he is gone.
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::AudioSource* voice = nullptr;
    engine::TrafficVehicle* traffic = nullptr;
    BikeComponents* components = nullptr;
};

// Sets driving to false by hand, which stands for the crash without any collision. The component
// notices it in the next frame, and that one frame must do everything: free the body, push it,
// start the cry, unparent the rider and clear driver.
TEST_F(BikeComponentsTest, ACrashThrowsTheRiderOffBackwards) {
    engine::AudioClip cry("cry");
    cry.samples.assign(4410, 1000);
    components->deathSoundClips = {&cry};
    Frame(3);
    EXPECT_TRUE(rider) << "nothing happens while the bike drives";
    EXPECT_TRUE(body->isKinematic);

    components->driving = false;
    Frame();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(collider->enabled);
    // The bike is not rotated, so its forward axis is +z and a push back shows as negative z.
    // Gravity acts along y and leaves this value alone.
    EXPECT_NEAR(body->Velocity().z, -BikeComponents::kPushBack, 1e-3) << "back along its forward axis";
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_FALSE(components->driver);
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->GetTransform().Parent(), nullptr) << "the rider leaves the bike";
    // The two steps bracket the 10 s limit: he must still exist at about 9.5 s and be gone at
    // about 10.5 s.
    Step(9.5);
    EXPECT_TRUE(rider);
    Step(1);
    EXPECT_FALSE(rider) << "gone 10 s after the fall";
}

// The status alone silences the cry: a clip is supplied, so a missing sound cannot be put down to
// an empty list. The body is still set loose.
TEST_F(BikeComponentsTest, AnEmptyBikesCrashIsSilentAndNoClipsIsNoCrash) {
    // An ASSERT, since the status written to traffic below matters only if the component reads
    // this same vehicle.
    ASSERT_EQ(components->aiVechicle.Get(), traffic) << "taken at start-up";
    traffic->status = BikeComponents::kEmptyEngineOn;
    engine::AudioClip cry("cry");
    cry.samples.assign(4410, 1000);
    components->deathSoundClips = {&cry};
    components->driving = false;
    Frame();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(body->isKinematic);
}

// No clip is set here, so picking one must cope with an empty list and must not stop the rest of
// the fall.
TEST_F(BikeComponentsTest, WithoutDeathSoundsTheRiderStillFalls) {
    components->driving = false;
    Frame();
    EXPECT_FALSE(components->driver);
    EXPECT_FALSE(body->isKinematic);
}

// deadRider works within the call, so the first checks need no frame. It leaves driving as it was;
// the body is freed as in a crash, but its z speed stays at 0 and not at -kPushBack.
TEST_F(BikeComponentsTest, DeadRiderEmptiesTheBikeWithoutAPush) {
    components->deadRider();
    EXPECT_EQ(traffic->status, BikeComponents::kEmptyEngineOn);
    EXPECT_FALSE(components->driver);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(collider->enabled);
    EXPECT_NEAR(body->Velocity().z, 0, 1e-3);
    components->driving = false;
    Frame();
    EXPECT_FALSE(voice->IsPlaying()) << "nobody is left to cry";
    // driver is already empty here, so the call must do without it.
    components->deadRider();  // a second time finds no rider
    // Counted from the second call, 10.1 s is past the limit whichever call is taken as the start.
    // The bike itself stays.
    Step(10.1);
    EXPECT_FALSE(rider);
    EXPECT_TRUE(bike);
}

// Covers the whole chain from the vehicle's collision handler through driving to the rider. Both
// speeds are taken from crashSpeed, half of it and three times it, so the test still holds if the
// threshold is tuned: at a threshold of 10 they would be 5 and 30.
TEST_F(BikeComponentsTest, AKnockThatTurnsTheBikeLooseThrowsTheRider) {
    engine::Collision soft;
    soft.relativeSpeed = traffic->crashSpeed * 0.5f;
    traffic->OnCollisionEnter(soft);
    Frame();
    EXPECT_TRUE(components->driver) << "a touch is no crash";
    engine::Collision hard;
    hard.relativeSpeed = traffic->crashSpeed * 3;
    traffic->OnCollisionEnter(hard);
    // The handler marks the bike as loose; the rider is thrown when the component has had its
    // frame.
    Frame();
    EXPECT_FALSE(components->driving);
    EXPECT_FALSE(components->driver);
    EXPECT_FALSE(body->isKinematic);
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->GetTransform().Parent(), nullptr);
}

// PlayerRagDoll works on player, a character apart from the bike, and leaves driver alone. The
// body and collider sit on a child, so the search has to go below the character's root. All of it
// takes effect in the call, without a frame.
TEST_F(BikeComponentsTest, PlayerRagDollStopsTheAnimationAndFreesTheBody) {
    engine::GameObject& walker = world.CreateObject("Walker");
    auto& animation = walker.AddComponent<engine::Animator>();
    engine::GameObject& leg = world.CreateObject("Leg", &walker.GetTransform());
    auto& legBody = leg.AddComponent<engine::Rigidbody>();
    legBody.isKinematic = true;
    auto& legCollider = leg.AddComponent<engine::CapsuleCollider>();
    legCollider.enabled = false;
    components->player = walker;
    components->PlayerRagDoll();
    EXPECT_FALSE(animation.Enabled());
    EXPECT_FALSE(legBody.isKinematic);
    EXPECT_TRUE(legCollider.enabled);
    EXPECT_TRUE(components->driver) << "the bike's own rider stays on";
}

// The motorbike template the traffic pool clones: its rider sits on it, falls off when a car knocks
// the bike loose and falls to the ground.
class TrafficMotorbikeTest : public engine::test::GameContentFixture {
protected:
    TrafficMotorbikeTest() : GameContentFixture(engine::test::kPhysicsOnly) { GameContent().Install(world); }
};

TEST_F(TrafficMotorbikeTest, AKnockThrowsTheRider) {
    engine::GameObject* original = GameContent().FindTemplate("traffic/TrafficMotorbike");
    ASSERT_NE(original, nullptr);
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = {50, 1, 50};
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    engine::GameObject& bike = world.Instantiate(*original, {0, 0.5f, 0}, engine::Quat(1, 0, 0, 0));
    auto* components = bike.GetComponent<BikeComponents>();
    auto* traffic = bike.GetComponent<engine::TrafficVehicle>();
    ASSERT_TRUE(components && traffic);
    Frame(3);
    ASSERT_EQ(components->aiVechicle.Get(), traffic);
    ASSERT_TRUE(components->driver);
    // Taken before the knock, because the crash clears driver and with it the way to the rider.
    engine::Ref<engine::GameObject> rider = components->driver->GetGameObject();
    auto* riderBody = rider->GetComponent<engine::Rigidbody>();
    ASSERT_NE(riderBody, nullptr);
    EXPECT_TRUE(riderBody->isKinematic) << "riding";
    const float seat = rider->GetTransform().Position().y;

    engine::Collision knock;
    knock.relativeSpeed = traffic->crashSpeed * 3;
    // The knock comes along x, across the forward axis of the unrotated bike.
    knock.normal = {1, 0, 0};
    traffic->OnCollisionEnter(knock);
    Frame();
    EXPECT_FALSE(components->driver);
    EXPECT_EQ(rider->GetTransform().Parent(), nullptr) << "off the bike";
    EXPECT_FALSE(riderBody->isKinematic);
    Step(2);
    ASSERT_TRUE(rider);
    EXPECT_LT(rider->GetTransform().Position().y, seat) << "fallen";
    EXPECT_GT(glm::length(rider->GetTransform().Position() - bike.GetTransform().Position()), 1.0f) << "thrown clear";
    // With the 2 s above this makes 11 s, past the limit of 10. Unlike the hand-built rider, this
    // one is switched off and not destroyed, so the Ref must stay true.
    Step(9);
    ASSERT_TRUE(rider) << "a pool bike keeps its rider for its next ride";
    EXPECT_FALSE(rider->ActiveInHierarchy()) << "gone 10 s after the fall";
}

// A pool bike that lost its rider (thrown, or emptied by deadRider) gets him back, sat as at first,
// when the pool places it again: whether his 10 s were up, or the bike was put away sooner.
TEST_F(TrafficMotorbikeTest, ThePoolPlacesTheBikeAgainWithItsRider) {
    engine::GameObject* original = GameContent().FindTemplate("traffic/TrafficMotorbike");
    ASSERT_NE(original, nullptr);
    struct Case {
        const char* what;
        bool knocked;        // else deadRider
        float secondsAfter;  // before the bike is put away
    };
    // The first case lets the 10 s run out before the bike is put away. In the other two they are
    // still running, with 9 s and 8 s left, so a leftover timer could strike during the next ride.
    for (const Case c : {Case{"thrown, put away after 11 s", true, 11}, Case{"thrown, put away after 1 s", true, 1},
                         Case{"emptied by deadRider", false, 2}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& bike = world.Instantiate(*original, {0, 0.5f, 0}, engine::Quat(1, 0, 0, 0));
        auto* components = bike.GetComponent<BikeComponents>();
        auto* traffic = bike.GetComponent<engine::TrafficVehicle>();
        ASSERT_TRUE(components && traffic);
        Frame(3);
        ASSERT_TRUE(components->driver);
        engine::Ref<engine::GameObject> rider = components->driver->GetGameObject();
        // The seat is kept in the bike's own space, since the bike comes back 30 units away and
        // world positions would not compare.
        const engine::Vec3 seat = rider->GetTransform().LocalPosition();
        auto* riderBody = rider->GetComponent<engine::Rigidbody>();
        ASSERT_NE(riderBody, nullptr);
        if (c.knocked) {
            engine::Collision knock;
            knock.relativeSpeed = traffic->crashSpeed * 3;
            traffic->OnCollisionEnter(knock);
        } else {
            components->deadRider();
        }
        Frame();
        ASSERT_FALSE(components->driver);
        Step(c.secondsAfter);
        // The rider has no parent by now, so switching the bike off does not reach him through the
        // hierarchy; the component has to put him away itself, and at once, as no frame runs
        // before the check.
        bike.SetActive(false);  // the despawner hands it back
        ASSERT_TRUE(rider);
        EXPECT_FALSE(rider->ActiveInHierarchy()) << "he goes with the bike";

        bike.GetTransform().SetPosition({30, 0.5f, 0});
        bike.SetActive(true);  // placed again
        Frame();
        ASSERT_TRUE(components->driver) << "not riderless";
        EXPECT_EQ(&components->driver->GetGameObject(), rider.Get());
        EXPECT_TRUE(rider->ActiveInHierarchy());
        EXPECT_EQ(rider->GetTransform().Parent(), &bike.GetTransform());
        EXPECT_LT(glm::length(rider->GetTransform().LocalPosition() - seat), 1e-4f);
        EXPECT_TRUE(riderBody->isKinematic) << "riding, no longer a ragdoll";
        EXPECT_TRUE(components->driving);
        // A status left at kEmptyEngineOn would make the next crash silent.
        EXPECT_EQ(traffic->status, 0) << "no longer an empty bike";
        // Long enough for any old timer to run out: after the 1 s case it would strike about 9 s
        // into this ride.
        Step(12);
        EXPECT_TRUE(components->driver) << "his old 10 s do not take him off the bike";
        EXPECT_TRUE(rider->ActiveInHierarchy());

        engine::Collision knock;  // and he can be thrown anew
        knock.relativeSpeed = traffic->crashSpeed * 3;
        traffic->OnCollisionEnter(knock);
        Frame();
        EXPECT_FALSE(components->driver);
        EXPECT_FALSE(riderBody->isKinematic);
        // Each case clones its own bike, so the old one goes before the next is placed on the same
        // spot; the frame lets the destruction happen.
        world.Destroy(bike);
        Frame();
    }
}

}  // namespace
}  // namespace game
