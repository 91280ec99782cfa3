/*
 * Puts vehicles on a flat box of ground, sets their controls as fields or as named on-screen
 * buttons, steps the physics and checks how they move. Most checks compare a pose taken after the
 * vehicle has settled with one taken later, in limits wide enough for a simulation. Parameterized
 * fixtures repeat a manoeuvre for several kinds, steering inputs, ways of holding still or camera
 * walls. The later tests cover nitrous, cloning, retuning, the truck's trailer hitch, the global
 * vehicle registry and the camera that follows a car.
 */
#include "platform/vehicle/Vehicle.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/input/InputButton.h"
#include "platform/physics/Physics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace engine {
namespace {

// Degrees the forward axis is turned right of +Z, about Y.
float Heading(const Transform& t) {
    // Facing +Z gives 0 and facing +X gives 90, in a range of -180 to 180. Tests subtract two
    // headings without wrapping, so they must keep away from the 180 seam; they start near 0.
    const Vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Drops the height, so that bobbing on the springs does not count as travel. The result is no
// longer unit length for a tilted axis; normalize it where that matters.
Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

class VehicleTest : public test::SceneFixture {
protected:
    VehicleTest() : SceneFixture(test::kPhysicsOnly) {
        // One frame advances one physics step, so frame counts below convert to seconds at 0.02
        // each.
        dt = 0.02;
        world.Time().SetFixedDelta(0.02);
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        // Long enough for ten seconds at full throttle, and one box as wide as the town's ground.
        ground.AddComponent<BoxCollider>().size = {1000, 1, 1000};
    }
    ~VehicleTest() override {
        // The registry outlives the world and must not keep a vehicle of this test.
        VehicleRegistry::SetActive(nullptr);
    }

    // Creates the vehicle above the ground, so it drops first. Callers step about a second before
    // they measure, or the fall would be part of the result.
    VehicleController& Vehicle(Vec3 position = {0, 1.5f, 0}, float yawDegrees = 0, const std::string& kind = "car") {
        GameObject& object = world.CreateObject("Vehicle");
        object.GetTransform().SetPositionAndRotation(position, Euler(0, yawDegrees, 0));
        auto& vehicle = object.AddComponent<VehicleController>();
        vehicle.ApplyTuning(kind);
        return vehicle;
    }

    // How far apart the two ends of the trailer's hitch are.
    static float HitchGap(const VehicleController& trailer, const VehicleController& truck) {
        // Dereferenced unchecked, so callers assert that the joint exists first. One anchor is in
        // the trailer's space and the other in the truck's; both are turned into world points, and
        // a perfect hitch gives 0.
        const PointJoint& joint = *trailer.GetGameObject().GetComponent<PointJoint>();
        return glm::length(trailer.GetTransform().TransformPoint(joint.anchor) -
                           truck.GetTransform().TransformPoint(joint.connectedAnchor));
    }

    // The vehicle is not handed the button: it has to find it by buttonName. Any vehicle in the
    // world that reads buttons therefore reacts to it.
    InputButton& Button(const std::string& name) {
        auto& button = world.CreateObject("Button " + name).AddComponent<InputButton>();
        button.buttonName = name;
        return button;
    }

    // Full throttle until the vehicle goes KMH, then off the throttle.
    void DriveUpTo(VehicleController& vehicle, float kmh) {
        // Gives up after 1500 frames, or 30 seconds. A failed assert here only leaves this helper,
        // and the calling test runs on.
        vehicle.throttle = 1;
        for (int i = 0; i < 1500 && vehicle.SpeedKmh() < kmh; ++i) Frame();
        vehicle.throttle = 0;
        ASSERT_GE(vehicle.SpeedKmh(), kmh);
    }

    // A static box on the Default layer.
    GameObject& Block(Vec3 position, Vec3 size, const std::string& name = "Block") {
        // The position is the box's centre, so half of its height lies below that point.
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }

};

struct DriveCase {
    std::string kind;
    float yaw;
    // Found by googletest when it prints the parameter of a failing case.
    friend void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.kind << " at " << c.yaw << " degrees"; }
};

class VehicleDriveTest : public VehicleTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(VehicleDriveTest, ThrottleDrivesAlongItsForwardAxisAndBrakingStopsIt) {
    VehicleController& vehicle = Vehicle({0, 2.5f, 0}, GetParam().yaw, GetParam().kind);
    Transform& t = vehicle.GetTransform();
    Step(1.0);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4) << "settled on its wheels";
    const Vec3 start = t.Position();
    // Taken before driving, so later drift is measured against the direction it set out in, not
    // the one it ends up facing.
    const Vec3 forward = Flat(t.Forward());

    vehicle.throttle = 1;
    Step(3.0);
    const Vec3 moved = t.Position() - start;
    EXPECT_GT(glm::dot(moved, forward), 5.0f);
    // Takes the part along forward away and keeps the sideways rest. Moving (0.3, 0, 20) with
    // forward (0, 0, 1) leaves 0.3, which passes.
    EXPECT_LT(glm::length(Flat(moved) - forward * glm::dot(moved, forward)), 0.5f) << "kept straight";
    EXPECT_GT(vehicle.SpeedKmh(), 10.0f);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4);

    vehicle.throttle = 0;
    vehicle.brake = 1;
    Step(4.0);
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 0.5f);
    const Vec3 stopped = t.Position();
    // A second more on the brake, to see that it holds and does not creep.
    Step(1.0);
    EXPECT_LT(glm::length(Flat(t.Position() - stopped)), 0.05f);
}

// The headings differ from kind to kind so that driving along a fixed world axis would fail. The
// kind is also the test's name, so it has to be unique in this list.
INSTANTIATE_TEST_SUITE_P(VehicleKinds, VehicleDriveTest,
                         ::testing::Values(DriveCase{"car", 0}, DriveCase{"quad", 90}, DriveCase{"van", 180},
                                           DriveCase{"truck", -45}),
                         [](const auto& info) { return info.param.kind; });

// The town's handling, manoeuvre by manoeuvre, for each kind (the truck with its trailer).
struct HandlingCase {
    std::string kind;
    float topLow, topHigh;  // km/h after ten seconds of full throttle
    float brakeMetres;      // most to stop from 60 km/h
    float coastMetres;      // most to roll on after letting go at 50 km/h
    friend void PrintTo(const HandlingCase& c, std::ostream* os) { *os << c.kind; }
};

class VehicleHandlingTest : public VehicleTest, public ::testing::WithParamInterface<HandlingCase> {
protected:
    VehicleController& Drive() {
        // Starts at z -400 on ground that ends at 500, which leaves 900 metres ahead. Ten seconds
        // at 100 km/h take 278.
        VehicleController& vehicle = Vehicle({0, 2.5f, -400}, 0, GetParam().kind);
        if (GetParam().kind == "truck") vehicle.AttachTrailer();
        Step(1.0);
        return vehicle;
    }
    // The vehicle's lowest up axis over SECONDS: below about 0.5 it would be on its side.
    float LowestUp(VehicleController& vehicle, double seconds) {
        float lowest = 1;
        // Rounded up, so a part of a frame still gets a whole one: 1.5 seconds are 75 frames.
        for (int i = 0; i < int(std::ceil(seconds / dt)); ++i) {
            Frame();
            // The up axis's y is the cosine of the tilt: 1 when level, 0.98 at about 11 degrees,
            // 0.9 at about 26. Keeping the minimum catches a lurch that is over by the end.
            lowest = std::min(lowest, vehicle.GetTransform().Up().y);
        }
        return lowest;
    }
};

TEST_P(VehicleHandlingTest, FullThrottleForTenSecondsEndsWithinItsTopSpeedBand) {
    VehicleController& vehicle = Drive();
    vehicle.throttle = 1;
    Step(10.0);
    // The lower bound catches a vehicle too weak for its kind and the upper one a vehicle that
    // runs away.
    EXPECT_GE(vehicle.SpeedKmh(), GetParam().topLow);
    EXPECT_LE(vehicle.SpeedKmh(), GetParam().topHigh);
}

TEST_P(VehicleHandlingTest, BrakingFrom60StopsStraightAndLevel) {
    VehicleController& vehicle = Drive();
    DriveUpTo(vehicle, 60);
    const float heading = Heading(vehicle.GetTransform());
    const Vec3 start = vehicle.GetTransform().Position();
    vehicle.brake = 1;
    const float lowest = LowestUp(vehicle, 6.0);
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 1.0f);
    EXPECT_LT(std::abs(Heading(vehicle.GetTransform()) - heading), 5.0f);
    // 60 km/h is 16.7 m/s, so stopping within 22 metres takes an average of about 6.3 m/s², and
    // the truck's 25 metres about 5.6.
    EXPECT_LT(glm::length(Flat(vehicle.GetTransform().Position() - start)), GetParam().brakeMetres);
    EXPECT_GT(lowest, 0.98f) << "no nose-dive onto its front";
}

TEST_P(VehicleHandlingTest, LetGoOfAt50RollsToAStop) {
    VehicleController& vehicle = Drive();
    DriveUpTo(vehicle, 50);
    const Vec3 start = vehicle.GetTransform().Position();
    // DriveUpTo has already let go of the throttle and the brake stays off, so what stops the
    // vehicle here is its own resistance.
    Step(10.0);
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 1.0f);
    EXPECT_LT(glm::length(Flat(vehicle.GetTransform().Position() - start)), GetParam().coastMetres);
}

TEST_P(VehicleHandlingTest, TheBrakePedalAtRestBacksUpAndLettingGoStopsIt) {
    VehicleController& vehicle = Drive();
    const Vec3 start = vehicle.GetTransform().Position();
    const Vec3 forward = Flat(vehicle.GetTransform().Forward());
    // The button and the brake field differ: held at rest, the button goes on to reverse, while
    // the field just holds the vehicle.
    InputButton& pedal = Button("brake");
    pedal.Press();
    Step(3.0);
    EXPECT_TRUE(vehicle.Reversing());
    EXPECT_LT(glm::dot(vehicle.GetTransform().Position() - start, forward), -3.0f);
    EXPECT_LT(vehicle.SpeedKmh(), -5.0f);
    // Speed is negative backwards and the limit is a positive number. With a limit of 20, for
    // instance, anything down to -21 passes.
    EXPECT_GE(vehicle.SpeedKmh(), -vehicle.reverseSpeedKmh - 1);

    pedal.pressed = false;
    Step(3.0);
    EXPECT_FALSE(vehicle.Reversing());
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 1.0f);
}

TEST_P(VehicleHandlingTest, AFullLockTurnAt30StaysOnItsWheels) {
    VehicleController& vehicle = Drive();
    DriveUpTo(vehicle, 30);
    // DriveUpTo ends with the throttle off; some is put back so that the vehicle keeps its speed
    // through the turn.
    vehicle.throttle = 0.4f;
    vehicle.steer = 1;
    const float heading = Heading(vehicle.GetTransform());
    EXPECT_GT(LowestUp(vehicle, 1.5), 0.9f);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4);
    EXPECT_GT(std::abs(Heading(vehicle.GetTransform()) - heading), 20.0f) << "it did turn";
}

// The numbers are the top speed band, the braking distance and the coasting distance, in the order
// of the struct's fields.
INSTANTIATE_TEST_SUITE_P(Kinds, VehicleHandlingTest,
                         ::testing::Values(HandlingCase{"quad", 55, 70, 22, 28}, HandlingCase{"car", 85, 100, 22, 28},
                                           HandlingCase{"van", 80, 95, 22, 28},
                                           HandlingCase{"truck", 60, 75, 25, 30}),
                         [](const auto& info) { return info.param.kind; });

TEST_F(VehicleTest, BrakingInATurnStillTurnsWithoutSpinning) {
    VehicleController& vehicle = Vehicle({0, 1.5f, -400});
    Step(1.0);
    DriveUpTo(vehicle, 50);
    const float heading = Heading(vehicle.GetTransform());
    vehicle.steer = 0.5f;
    vehicle.brake = 1;
    Step(3.0);
    // Kept signed: steering right raises the heading, so a turn to the wrong side fails the first
    // check as well.
    const float turned = Heading(vehicle.GetTransform()) - heading;
    EXPECT_GT(turned, 10.0f) << "the front wheels kept steering";
    EXPECT_LT(turned, 90.0f) << "no spin";
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 1.0f);
}

TEST_F(VehicleTest, TheHandbrakeLetsTheRearSlide) {
    // The same turn twice, the second with the handbrake: the rear steps out, so the car points
    // further round than the way it goes.
    float slip[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        // The second run starts 40 metres to the side of the first, on fresh ground.
        VehicleController& vehicle = Vehicle({run * 40.0f, 1.5f, -400});
        Step(1.0);
        DriveUpTo(vehicle, 45);
        vehicle.steer = 0.6f;
        vehicle.handbrake = run == 1;
        Step(0.6);
        // Slip is the angle between the way the car moves and the way it points. Both are
        // flattened and made unit length, so their dot product is the cosine of that angle.
        const Vec3 velocity = Flat(vehicle.GetGameObject().GetComponent<Rigidbody>()->Velocity());
        const Vec3 forward = glm::normalize(Flat(vehicle.GetTransform().Forward()));
        // Rounding can bring the dot product to just over 1, for which acos gives NaN; the clamp
        // prevents that.
        slip[run] = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(velocity), forward), -1.0f, 1.0f)));
        world.Destroy(vehicle.GetGameObject());
        // The frame lets the destruction take effect before the next car is made.
        Frame();
    }
    // Compared with the plain run, not with a fixed angle, because a steered car slips a little
    // anyway.
    EXPECT_GT(slip[1], slip[0] + 5) << "slip " << slip[0] << " then " << slip[1] << " degrees";
}

TEST_F(VehicleTest, AKerbAtTownSpeedIsNoRamp) {
    VehicleController& vehicle = Vehicle({0, 1.5f, -400});
    Step(1.0);
    DriveUpTo(vehicle, 45);
    vehicle.throttle = 0.3f;
    // A 15 cm kerb across the way at a slant, the whole width of the yard.
    GameObject& kerb = Block(vehicle.GetTransform().Position() + Vec3(0, -0.9f, 12), {40, 0.3f, 0.3f}, "Kerb");
    // At a slant the wheels meet the kerb one after another, which rocks the car more than a
    // square hit.
    kerb.GetTransform().SetRotation(Euler(0, 30, 0));
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {
        Frame();
        lowest = std::min(lowest, vehicle.GetTransform().Up().y);
    }
    EXPECT_GT(vehicle.GetTransform().Position().z, -380.0f) << "it went over";
    EXPECT_GT(lowest, 0.85f);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4);
}

TEST_F(VehicleTest, OnItsRoofForThreeSecondsItIsPutBackOnItsWheels) {
    // Must exist before the world steps, to catch the message when it is logged.
    LogCapture log;
    GameObject& object = world.CreateObject("Vehicle");
    // The roll of 180 turns it upside down and the yaw of 40 gives it a heading to keep. The
    // Vehicle helper takes only a yaw, so the object is built by hand.
    object.GetTransform().SetPositionAndRotation({0, 1.5f, 0}, Euler(0, 40, 180));
    auto& vehicle = object.AddComponent<VehicleController>();
    vehicle.ApplyTuning("car");
    // Short of the three seconds it waits. The second step brings the total to 5 and leaves time
    // to settle after it is righted.
    Step(2.5);
    EXPECT_LT(vehicle.GetTransform().Up().y, -0.9f) << "still on its roof";
    const float heading = Heading(vehicle.GetTransform());
    Step(2.5);
    EXPECT_GT(vehicle.GetTransform().Up().y, 0.99f);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4);
    EXPECT_NEAR(Heading(vehicle.GetTransform()), heading, 2.0f) << "facing the way its nose pointed";
    EXPECT_TRUE(log.Contains("put back on its wheels"));
}

TEST_F(VehicleTest, ACarNoseFirstAgainstALampPostBacksAwayOnTheBrakePedal) {
    VehicleController& vehicle = Vehicle();
    // The post is 0.25 thick at z 4, so its near face is at 3.875. It stands 0.3 off the car's
    // centre line.
    Block({0.3f, 2.5f, 4}, {0.25f, 5, 0.25f}, "LampPost");
    Step(1.0);
    InputButton& race = Button("race");
    race.Press();
    Step(3.0);
    const float stuck = vehicle.GetTransform().Position().z;
    // Guards the rest: a car that slipped past the post would make backing away meaningless.
    ASSERT_LT(stuck, 2.5f) << "against the post";
    Step(1.0);
    EXPECT_NEAR(vehicle.GetTransform().Position().z, stuck, 0.1f) << "throttle alone does not get it free";

    // Released first, because both pedals together brake and the car would stay where it is.
    race.pressed = false;
    Button("brake").Press();
    Step(3.0);
    EXPECT_LT(vehicle.GetTransform().Position().z, stuck - 4);
    EXPECT_GT(vehicle.GetTransform().Up().y, 0.99f);
}

TEST_F(VehicleTest, TheReverseLightsShowOnlyWhileReversing) {
    VehicleController& vehicle = Vehicle();
    GameObject& light = world.CreateObject("ReverseLight");
    light.GetTransform().SetParent(&vehicle.GetTransform());
    // Starts dark, so the first check shows that reversing switched it on.
    light.SetActive(false);
    vehicle.reverseLights = {&light};
    Step(1.0);
    InputButton& pedal = Button("brake");
    pedal.Press();
    Step(0.5);
    EXPECT_TRUE(light.ActiveSelf());
    pedal.pressed = false;
    Step(0.1);
    EXPECT_FALSE(light.ActiveSelf());

    vehicle.throttle = -1;  // code backs up with a negative throttle
    Step(0.5);
    EXPECT_TRUE(light.ActiveSelf());
}

TEST_F(VehicleTest, TheBrakeFieldHoldsAVehicleWithoutBackingItUp) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    const Vec3 start = vehicle.GetTransform().Position();
    vehicle.brake = 1;
    Step(3.0);
    EXPECT_LT(glm::length(Flat(vehicle.GetTransform().Position() - start)), 0.05f);
    // The pedal button would have put it into reverse by now, as the handling tests expect of it.
    EXPECT_FALSE(vehicle.Reversing());
}

TEST_F(VehicleTest, BothPedalsAtOnceBrake) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    const Vec3 start = vehicle.GetTransform().Position();
    Button("race").Press();
    Button("brake").Press();
    Step(2.0);
    // Neither driving off nor reversing: the two pedals together hold it in place.
    EXPECT_LT(glm::length(Flat(vehicle.GetTransform().Position() - start)), 0.05f);
}

struct SteerCase {
    const char* name;
    float steer;         // the field
    const char* button;  // or a pressed button
    float turn;          // the sign the heading should change by
    friend void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleSteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteerTest, TurnsItsHeadingThatWay) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    vehicle.throttle = 0.6f;
    Step(1.5);
    const float before = Heading(vehicle.GetTransform());
    vehicle.steer = GetParam().steer;
    // Looks at the first character, so "" means no button. The pointer itself must not be null.
    if (*GetParam().button) Button(GetParam().button).Press();
    Step(1.5);
    const float turned = Heading(vehicle.GetTransform()) - before;
    // Multiplying by the expected sign makes both directions one check: a left turn of -30 times
    // -1 is 30, while a turn to the wrong side comes out negative.
    EXPECT_GT(turned * GetParam().turn, 10.0f) << "turned " << turned << " degrees";
    EXPECT_EQ(vehicle.WheelsOnGround(), 4) << "stayed upright";
}

INSTANTIATE_TEST_SUITE_P(VehicleWays, VehicleSteerTest,
                         ::testing::Values(SteerCase{"FieldLeft", -1, "", -1}, SteerCase{"FieldRight", 1, "", 1},
                                           SteerCase{"ButtonLeft", 0, "left", -1},
                                           SteerCase{"ButtonRight", 0, "right", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeldCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*hold)(VehicleController&);
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleHeldTest : public VehicleTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(VehicleHeldTest, StaysPutUnderThrottleAndTheRaceButton) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    const Vec3 start = vehicle.GetTransform().Position();
    // Applied after the vehicle has settled, so the drop onto its wheels is not counted as
    // movement.
    GetParam().hold(vehicle);
    vehicle.throttle = 1;
    vehicle.nitro = true;
    Button("race").Press();
    Step(3.0);
    EXPECT_LT(glm::length(Flat(vehicle.GetTransform().Position() - start)), 0.1f);
    // Nitro is asked for throughout, yet a vehicle that is held must not spend any of its reserve.
    EXPECT_FLOAT_EQ(vehicle.nitrous, VehicleController::kNitrousMax);
}

INSTANTIATE_TEST_SUITE_P(
    VehicleWays, VehicleHeldTest,
    ::testing::Values(HeldCase{"NoControl", [](VehicleController& v) { v.canControl = false; }},
                      HeldCase{"EngineOff", [](VehicleController& v) { v.engineRunning = false; }},
                      HeldCase{"Disabled", [](VehicleController& v) { v.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, NoControlBrakesAMovingVehicleToAStop) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    vehicle.throttle = 1;
    Step(3.0);
    ASSERT_GT(vehicle.SpeedKmh(), 10.0f);
    // The throttle field is still 1, so losing control has to override it and not just stop
    // reading the buttons.
    vehicle.canControl = false;
    Step(4.0);
    EXPECT_LT(std::abs(vehicle.SpeedKmh()), 0.5f);
}

TEST_F(VehicleTest, NitrousDrainsWhileBoostingAndAddsSpeed) {
    VehicleController& plain = Vehicle({-20, 1.5f, 0});
    VehicleController& boosted = Vehicle({20, 1.5f, 0});
    Step(1.0);
    plain.throttle = boosted.throttle = 1;
    InputButton& nitro = Button("nitro");
    nitro.Press();
    // Both cars would otherwise answer the one nitro button; this one keeps only its throttle
    // field and serves as the measure.
    plain.readButtons = false;
    Step(2.0);
    EXPECT_NEAR(boosted.nitrous, VehicleController::kNitrousMax - 2 * VehicleController::kNitrousPerSecond, 1.0f);
    EXPECT_FLOAT_EQ(plain.nitrous, VehicleController::kNitrousMax);
    EXPECT_GT(boosted.SpeedKmh(), plain.SpeedKmh() + 10);
    EXPECT_TRUE(boosted.Boosting());

    // Five seconds of boost in all, enough to use up the reserve. It must stop at exactly 0 and
    // not go below.
    Step(3.0);
    EXPECT_EQ(boosted.nitrous, 0.0f);
    EXPECT_FALSE(boosted.Boosting()) << "an empty reserve gives no boost";

    nitro.Release();
    Step(2.0);
    // Two seconds of refilling from empty. The slack allows for the frames around the release.
    EXPECT_NEAR(boosted.nitrous, 2 * VehicleController::kNitrousRefillPerSecond, 0.5f) << "let go of, the reserve refills";
    EXPECT_FALSE(boosted.Boosting());
}

TEST_F(VehicleTest, RetuningMidDriveRebuildsOnTheNewBody) {
    VehicleController& vehicle = Vehicle();
    Step(1.0);
    vehicle.throttle = 1;
    Step(1.0);
    // Called by name through the type registry, with the kind as a string argument, while the car
    // is moving.
    TypeRegistry::Find("VehicleController")->Call(vehicle, "ApplyTuning", std::string("van"));
    EXPECT_FLOAT_EQ(vehicle.GetGameObject().GetComponent<Rigidbody>()->mass, 2000.0f);
    const float z = vehicle.GetTransform().Position().z;
    // The throttle is not set again, so it has to carry over to the rebuilt vehicle.
    Step(2.0);
    EXPECT_EQ(vehicle.WheelsOnGround(), 4);
    EXPECT_GT(vehicle.GetTransform().Position().z, z + 3);
}

TEST_F(VehicleTest, ACloneDrivesOnItsOwnBody) {
    VehicleController& original = Vehicle({-10, 1.5f, 0});
    Step(1.0);
    const Vec3 originalAt = original.GetTransform().Position();
    // Quat takes w first, so this is no rotation and the clone drives along +Z like the original.
    GameObject& copy = world.Instantiate(original.GetGameObject(), {10, 1.5f, 0}, Quat(1, 0, 0, 0));
    VehicleController* clone = copy.GetComponent<VehicleController>();
    ASSERT_NE(clone, nullptr);
    Step(1.0);
    clone->throttle = 1;
    Step(2.0);
    EXPECT_GT(clone->GetTransform().Position().z, 3.0f);
    EXPECT_EQ(clone->WheelsOnGround(), 4);
    // If the two shared a body or their controls, driving the clone would have moved the original
    // too.
    EXPECT_LT(glm::length(original.GetTransform().Position() - originalAt), 0.1f);
}

TEST_F(VehicleTest, ATruckPullsItsTrailerOnTheHitch) {
    VehicleController& truck = Vehicle({0, 2.5f, 0}, 0, "truck");
    // The trailer is a vehicle controller of its own, with two wheels, and the joint sits on its
    // object.
    VehicleController& trailer = truck.AttachTrailer();
    ASSERT_NE(trailer.GetGameObject().GetComponent<PointJoint>(), nullptr);
    const auto hitchGap = [&] { return HitchGap(trailer, truck); };
    Step(1.0);
    EXPECT_EQ(trailer.WheelsOnGround(), 2);
    const Vec3 start = trailer.GetTransform().Position();
    truck.throttle = 1;
    Step(4.0);
    EXPECT_GT(trailer.GetTransform().Position().z - start.z, 5.0f);
    EXPECT_LT(hitchGap(), 0.1f);
    // Still well behind the truck, so it was pulled and not folded into it or pushed past.
    EXPECT_LT(trailer.GetTransform().Position().z, truck.GetTransform().Position().z - 5);
    EXPECT_GT(trailer.GetTransform().Up().y, 0.95f) << "upright";

    truck.mass = 7000;  // rebuilds the truck's body under the hitch
    Step(1.0);
    EXPECT_LT(hitchGap(), 0.1f) << "the hitch moved to the new body";
    EXPECT_EQ(truck.WheelsOnGround(), 4);

    // The joint's other end goes with the truck; the trailer has to stay up without it.
    world.Destroy(truck.GetGameObject());
    Step(1.0);
    EXPECT_EQ(trailer.WheelsOnGround(), 2) << "a trailer whose truck is gone rests on its own";
}

// A template has one root, so a truck's trailer rides as the truck's child: the physics must write
// the truck's pose before the trailer's, or the trailer looks moved by hand and leaves its hitch.
TEST_F(VehicleTest, ATrailerRidingAsTheTrucksChildHoldsItsHitch) {
    VehicleController& truck = Vehicle({0, 2.5f, 0}, 0, "truck");
    VehicleController& trailer = truck.AttachTrailer();
    trailer.GetTransform().SetParent(&truck.GetTransform());
    ASSERT_NE(trailer.GetGameObject().GetComponent<PointJoint>(), nullptr);
    const auto hitchGap = [&] { return HitchGap(trailer, truck); };
    Step(1.0);
    const Vec3 start = trailer.GetTransform().Position();
    truck.throttle = 1;
    // Steering as well as driving turns the parent, so a stale parent pose would show up in the
    // child's rotation and position.
    truck.steer = 0.3f;
    Step(4.0);
    // Full distance rather than z, because the truck is turning.
    EXPECT_GT(glm::length(trailer.GetTransform().Position() - start), 5.0f);
    EXPECT_LT(hitchGap(), 0.1f);
    EXPECT_GT(trailer.GetTransform().Up().y, 0.95f) << "upright";
}

TEST_F(VehicleTest, RegistryReadsNoneOnceTheActiveVehicleIsDestroyed) {
    VehicleController& vehicle = Vehicle();
    VehicleRegistry::SetActive(&vehicle);
    EXPECT_EQ(VehicleRegistry::Active(), &vehicle);
    world.Destroy(vehicle.GetGameObject());
    // The registry is not cleared by hand; destroying the vehicle has to do it by the end of this
    // frame.
    Frame();
    EXPECT_EQ(VehicleRegistry::Active(), nullptr);
}

struct WallCase {
    const char* name;
    // The layer alone decides the outcome, since the wall is the same in each case.
    int layer;
    bool pulls;  // whether the camera comes in front of it
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
};

class VehicleCameraWallTest : public VehicleTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(VehicleCameraWallTest, ComesInFrontOfWhatBlocksItsViewAndBackOutOnceItIsGone) {
    VehicleController& car = Vehicle();
    GameObject& object = world.CreateObject("Camera");
    auto& camera = object.AddComponent<DrivingCamera>();
    camera.SetTarget(&car);
    Step(1.0);
    // Skips the easing, so that freeZ is taken from a camera already at its normal distance.
    camera.SnapToTarget();
    Step(0.5);
    const float carZ = car.GetTransform().Position().z;
    const float freeZ = object.GetTransform().Position().z;
    ASSERT_NEAR(freeZ, carZ - camera.distance, 0.2f);

    GameObject& wall = Block({0, 2, carZ - 3}, {10, 6, 0.4f}, "Wall");
    wall.SetLayer(GetParam().layer);
    Frame();
    // The wall's centre is 3 behind the car and it is 0.4 thick, so the face towards the car is
    // 2.8 behind it.
    const float wallFront = carZ - 3 + 0.2f;
    if (!GetParam().pulls) {
        EXPECT_NEAR(object.GetTransform().Position().z, freeZ, 0.05f);
        return;
    }
    // Checked after a single frame: coming closer must not be eased, or the view would be inside
    // the wall meanwhile. The factor of 0.9 is slack on the radius kept from the wall.
    EXPECT_GT(object.GetTransform().Position().z, wallFront + camera.collisionRadius * 0.9f) << "in front of the wall at once";
    EXPECT_LT(object.GetTransform().Position().z, carZ);
    Step(1.0);
    EXPECT_GT(object.GetTransform().Position().z, wallFront) << "stays in front";

    world.Destroy(wall);
    Frame();
    const float first = object.GetTransform().Position().z;
    // Going back is eased: one frame after the wall is gone, the camera is still more than a metre
    // short of its free place.
    EXPECT_GT(first, freeZ + 1) << "no jump back";
    Step(3.0);
    EXPECT_NEAR(object.GetTransform().Position().z, freeZ, 0.1f) << "back out";
}

INSTANTIATE_TEST_SUITE_P(Layers, VehicleCameraWallTest,
                         ::testing::Values(WallCase{"Default", 0, true}, WallCase{"Obstacle", 18, true},
                                           WallCase{"Trees", 19, true}, WallCase{"Traffic", 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class VehicleCameraTest : public VehicleTest {
protected:
    // The base fixture is built first, so the world and ground exist when this creates the car.
    // The yaw of 30 keeps the tests from passing along a world axis.
    VehicleCameraTest() : car(Vehicle({0, 1.5f, 0}, 30)) {
        GameObject& object = world.CreateObject("Camera");
        // Far from the car, so the camera has to reach its place by following.
        object.GetTransform().SetPosition({50, 20, -40});
        camera = &object.AddComponent<DrivingCamera>();
        camera->SetTarget(&car);
    }
    // Refers to an object owned by the world and must not be used once that is destroyed.
    VehicleController& car;
    DrivingCamera* camera = nullptr;
};

TEST_F(VehicleCameraTest, FollowsBehindAndAboveLookingAtItsTarget) {
    Step(1.0);
    car.throttle = 1;
    Step(3.0);
    const Transform& cam = camera->GetTransform();
    const Transform& t = car.GetTransform();
    const Vec3 offset = cam.Position() - t.Position();
    const Vec3 forward = glm::normalize(Flat(t.Forward()));
    // A car speeding away pulls the camera out to a little more than its distance.
    EXPECT_LT(glm::dot(offset, forward), -camera->distance * 0.9f);
    EXPECT_GT(glm::dot(offset, forward), -camera->distance * 2.0f);
    EXPECT_NEAR(offset.y, camera->height, 0.5f);
    // What is left of the offset after the part along the heading: the camera's sideways error.
    EXPECT_LT(glm::length(Flat(offset) - forward * glm::dot(offset, forward)), 1.0f);
    // A cosine of 0.999 is about 2.6 degrees, so the camera looks almost straight at the car.
    EXPECT_GT(glm::dot(cam.Forward(), glm::normalize(-offset)), 0.999f);
}

TEST_F(VehicleCameraTest, StaysWhereItIsWhileFollowingIsOff) {
    car.throttle = 1;
    Step(1.0);
    camera->followEnabled = false;
    const Vec3 position = camera->GetTransform().Position();
    const Vec3 carAt = car.GetTransform().Position();
    Step(2.0);
    // Shows that the car went on; otherwise a camera that stood still would prove nothing.
    ASSERT_GT(glm::length(car.GetTransform().Position() - carAt), 2.0f);
    EXPECT_EQ(camera->GetTransform().Position(), position);

    camera->followEnabled = true;
    Step(0.5);
    EXPECT_NE(camera->GetTransform().Position(), position);
}

TEST_F(VehicleCameraTest, IdlesWithoutATarget) {
    world.Destroy(car.GetGameObject());
    // The position is taken after this frame, once the car is gone, so a last follow step cannot
    // count as movement.
    Frame();
    const Vec3 position = camera->GetTransform().Position();
    Step(0.5);
    EXPECT_EQ(camera->GetTransform().Position(), position);
}

}  // namespace
}  // namespace engine
