// The task-level vehicle's side of the zones, with real physics in the zone scene: parking by
// driving into the level's zone, the mud and soap fades, its start, and which collisions cost it
// hit points, before its start too.
#include "level/CarController.h"

#include "level/DamageManager.h"
#include "progress/PrefsManager.h"

#include "level/ZoneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;
using test::HitProbe;

class CarControllerTest : public test::ZoneFixture {
protected:
    // The component is dereferenced unchecked, so the vehicle passed in must carry a
    // CarController.
    CarController& Rig(const GameObject& vehicle) const { return *vehicle.GetComponent<CarController>(); }
    // The heading is in degrees about the y axis. The clone comes back before its start has run,
    // so a caller that reads what the start sets must run a frame first.
    GameObject& Clone(const std::string& path, engine::Vec3 at, float heading = 0) {
        return world.Instantiate(*Template(path), at, engine::Euler(0, heading, 0));
    }
};

// The van is really driven here: throttle until the bay first registers it, then brakes, then a
// frame-by-frame count until the report is logged. No zone is placed on the van by hand.
TEST_F(CarControllerTest, TheVanDrivenIntoItsBayParksOnTheHundredthStay) {
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    GameObject& van = Vehicle();
    engine::Image& gauge = *Driver().FillparkImage;
    Frame();
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0) << "a vehicle's start empties the parking gauge";
    EXPECT_EQ(Rig(van).FillparkImage.Get(), &gauge);
    Step(1);
    GameObject& bay = *Driver().levelObjective->taskHandler.tasks[0].taskObj;
    ASSERT_TRUE(bay.ActiveInHierarchy());

    Controller(van).throttle = 1;
    // Until returns a value above zero once its condition holds, so the assertion also catches a
    // van that never arrives within the 8 seconds.
    ASSERT_GT(Until([&] { return gauge.FillAmount() > 0; }, 8), 0) << "the van reaches the bay";
    // Cutting the throttle and braking at the first stay keeps the van inside the bay. If it
    // rolled through, the count would break off.
    Controller(van).throttle = 0;
    Controller(van).brake = 1;
    // The frame that first moved the gauge was already one stay, so the count starts at 1 and 99
    // more frames make 100. The cap of 200 ends the loop when the report never comes.
    int stays = 1;
    while (!log.Contains("CarParked") && stays < 200) {
        Frame();
        ++stays;
    }
    EXPECT_EQ(stays, 100);
    EXPECT_FALSE(bay.ActiveSelf());
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0);
    EXPECT_TRUE(van.GetComponent<engine::Rigidbody>()->isKinematic) << "the level driver heard VehicleParked";
    ASSERT_GT(Until([&] { return Driver().currentTask == 1; }, 2), 0);
    // By the time the second task is current, the van must stand at the first task's end pose to
    // within a millimetre, not just where it braked.
    EXPECT_NEAR(glm::length(van.GetTransform().Position() - Driver().levelObjective->taskHandler.tasks[0].endPos->Position()), 0, 1e-3f);
}

// Level 38's second task is Fuel: the parked van rolls again, and standing a hundred steps in a
// fuel station's entrance serves it and, as the last task, ends the level. The same entrance
// during the parking does nothing.
TEST_F(CarControllerTest, AFuelTaskIsServedAtAFuelStationsEntrance) {
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    GameObject& van = Vehicle();
    engine::Image& gauge = *Driver().FillparkImage;
    GameObject& entrance = MakeZone("FuelStation", {6, 3, 8});
    Settle();
    // The entrance covers the van for a full second while the task is still parking. An empty
    // gauge shows that the zone alone is not enough and that the current task decides.
    PutOn(entrance, van);
    Step(1);
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0) << "no Fuel task yet: the entrance is not a bay";
    TakeAway(entrance);

    // Parked as the bay's own report parks it: the bay goes first.
    Driver().levelObjective->taskHandler.tasks[0].taskObj->SetActive(false);
    // Calling VehicleParked directly skips the drive of the previous test and goes straight to the
    // hand-over to task 1, which must also release the van from its kinematic hold.
    Driver().VehicleParked();
    ASSERT_GT(Until([&] { return Driver().currentTask == 1; }, 2), 0);
    EXPECT_FALSE(van.GetComponent<engine::Rigidbody>()->isKinematic) << "driven on to the station";
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0);
    EXPECT_TRUE(Driver().WaitsForFuel());
    Step(0.5);
    PutOn(entrance, van);
    // This count starts when the entrance is placed, not at the first movement of the gauge as in
    // the bay test, so a few frames of slack are allowed: 100 to 102.
    int stays = 0;
    while (!log.Contains("CarFuelled") && stays < 200) {
        Frame();
        ++stays;
    }
    EXPECT_GE(stays, 100);
    EXPECT_LE(stays, 102);
    EXPECT_FALSE(Driver().WaitsForFuel());
    EXPECT_FALSE(Controller(van).canControl);
    EXPECT_TRUE(van.GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(entrance.ActiveSelf()) << "the town's entrance stays";
    EXPECT_TRUE(Ui().isAnyPanel) << "the last task's report asks for the complete panel";
    // The entrance is still over the van for these three seconds, so a station that went on
    // serving would log a second time.
    Step(3);
    EXPECT_EQ(log.Count("CarFuelled"), 1) << "served once";
}

TEST_F(CarControllerTest, MudFadesTheDirtInWhileInsideAndSoapFadesToFull) {
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    Step(1);
    GameObject& van = Vehicle();
    CarController& rig = Rig(van);
    const engine::Material& dirt = *Driver().CarDirtMaterial;
    const engine::Material& soap = *Driver().soapMat;
    GameObject& mud = MakeZone("Dirt", {10, 3, 10});

    PutOn(mud, van);
    // This first frame inside the mud already fades, so with the 39 below it makes 40 steps, and
    // 40 x 0.005 = 0.2. The sum holds only if the dirt starts fully clear.
    Frame();
    EXPECT_TRUE(rig.isDirt);
    Frame(39);
    EXPECT_NEAR(dirt.GetColor("_Color").a, 0.2f, 1e-4f) << "0.005 a frame";
    TakeAway(mud);
    Frame();
    EXPECT_FALSE(rig.isDirt);
    // Twenty more frames of fading would bring the alpha to 0.3, so an unchanged 0.2 proves that
    // leaving the mud stops it.
    Frame(20);
    EXPECT_NEAR(dirt.GetColor("_Color").a, 0.2f, 1e-4f) << "it stays as dirty as it got";

    // The flag is set directly, without a soap zone, so this part checks the fade alone. Full
    // alpha is reached on the 100th frame with the flag still up, and the flag drops on the frame
    // after.
    rig.isSoap = true;
    Frame(100);
    EXPECT_NEAR(soap.GetColor("_Color").a, 1, 1e-4f);
    EXPECT_TRUE(rig.isSoap);
    Frame();
    EXPECT_FALSE(rig.isSoap) << "full soap ends the fade";
    EXPECT_NEAR(soap.GetColor("_Color").a, 1, 1e-4f);
}

TEST_F(CarControllerTest, StartTakesTheCarsReflectionAndRecordsTheTrailer) {
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    GameObject& car = Clone("vehicles/taskcar", {20, 0.6f, 0});
    GameObject& truck = Clone("vehicles/truck", {-20, 2.5f, 0});
    engine::Transform& trailer = *Rig(truck).truckTrailer;
    // The trailer gets an uneven offset and a 5 degree turn before the frame that runs the start.
    // A start that recorded a default pose would then fail the checks.
    trailer.SetLocalPosition({0.5f, 0, -9});
    trailer.SetLocalRotation(engine::Euler(0, 5, 0));
    Frame();
    EXPECT_EQ(Rig(car).bodyMat->GetColor("_ReflectColor"), (engine::Color{0, 0, 0, 1}));
    EXPECT_NEAR(glm::length(Rig(truck).trailerStartPos - engine::Vec3(0.5f, 0, -9)), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means equal.
    EXPECT_GT(std::abs(glm::dot(Rig(truck).trailerStartRot, engine::Euler(0, 5, 0))), 1 - 1e-5f);
}

// One kind of obstacle for CarHitTest: the mode played, the layer and tag of the thing hit, and
// what two touches must leave behind.
struct LayerCase {
    const char* name;
    std::string_view mode;
    int layer;
    const char* tag;
    // Points left after both touches: 100 - 20 = 80 where a hit counts, since the second is
    // ignored. 60 would mean both counted.
    int hpAfter;
    // Set when the touch must end the run outright, whatever points are left.
    bool drowns;
};

class CarHitTest : public CarControllerTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(CarHitTest, WhatItHitsDecidesTheDamage) {
    const LayerCase& c = GetParam();
    PlayZones(c.mode, 38, 2);
    GameObject& car = Clone("vehicles/taskcar", {20, 0.6f, 300});
    Step(1);
    const DamageManager& damage = *car.GetComponent<DamageManager>();
    // With 100 points confirmed after the drop, any later loss can be put down to the thing alone.
    ASSERT_EQ(damage.hp, 100) << "the ground is harmless";
    GameObject& thing = world.CreateObject("Thing");
    thing.SetLayer(c.layer);
    thing.SetTag(c.tag);
    thing.AddComponent<engine::BoxCollider>().size = {3, 1.5f, 0.5f};
    HitProbe& probe = thing.AddComponent<HitProbe>();
    // Twice within two seconds: the second touch never counts.
    for (int bump = 0; bump < 2; ++bump) {
        // The box is 0.5 deep and its centre is 2.23 ahead, so its near face lies at 1.98, just
        // 0.02 inside the 2.0 taken as the car's reach. That slight overlap makes contact without
        // driving.
        thing.GetTransform().SetPositionAndRotation(Ahead(car, 2.0f + 0.25f - 0.02f), car.GetTransform().Rotation());
        const int before = probe.hits;
        // Contact may take a few frames to be reported, so up to five are allowed. The loop stops
        // at the first hit, and exactly one per bump is required.
        for (int i = 0; i < 5 && probe.hits == before; ++i) Frame();
        ASSERT_EQ(probe.hits, before + 1);
        TakeAway(thing);
        Frame(20);
    }
    EXPECT_EQ(damage.hp, c.hpAfter);
    EXPECT_EQ(log.Contains("Level failed"), c.drowns);
    // Drowning does not go through the hit points: the case ends with all 100 left, yet the
    // controls are off and the menu shows its own reason and text.
    if (c.drowns) {
        EXPECT_FALSE(Controller(car).Enabled());
        ASSERT_GT(Until([&] { return Ui().levelFailMenu->ActiveSelf(); }, 1), 0);
        EXPECT_EQ(Ui().LevelFailReason, 4);
        EXPECT_EQ(Ui().LevelfailSetment->text, kDrowned);
    }
}

// Two cases are built as contrasts. FreeMode repeats Scenery with another mode, and
// SolidSeaOnTheHarmlessLayer repeats Harmless with another tag, so a difference in outcome comes
// from that one field.
INSTANTIATE_TEST_SUITE_P(Layers, CarHitTest,
                         testing::Values(LayerCase{"Scenery", PrefsManager::kChallengeMode, 0, "Untagged", 80, false},
                                         LayerCase{"Obstacle", PrefsManager::kChallengeMode, 18, "Untagged", 80, false},
                                         LayerCase{"AnotherVehicle", PrefsManager::kChallengeMode, 8, "Untagged", 100, false},
                                         LayerCase{"Harmless", PrefsManager::kChallengeMode, 20, "Untagged", 100, false},
                                         LayerCase{"FreeMode", "free", 0, "Untagged", 100, false},
                                         LayerCase{"SolidSeaOnTheHarmlessLayer", PrefsManager::kChallengeMode, 20, "Failed", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
    const char* name;
    bool held;  // kinematic, as at its end pose
    int hpAfter;
    // The HUD counts hits, not points: 80 / 20 = 4 and 100 / 20 = 5.
    const char* hitsShown;
};

class VanWallTest : public CarControllerTest, public testing::WithParamInterface<WallCase> {};

// The level's own van: dropped onto the ground it loses nothing, and a wall in its way costs one
// hit, shown on the HUD, unless the van is held at a pose.
TEST_P(VanWallTest, AWallCostsTheDrivenVanOneHitAndTheGroundNone) {
    const WallCase& c = GetParam();
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    Step(1);
    GameObject& van = Vehicle();
    const DamageManager& damage = *van.GetComponent<DamageManager>();
    ASSERT_EQ(damage.hp, 100) << "dropped onto the ground";
    ASSERT_EQ(Ui().hittext->text, "5");
    GameObject& wall = world.CreateObject("Wall");
    wall.SetLayer(kObstacleLayer);
    wall.GetTransform().SetPositionAndRotation(Ahead(van, 6), van.GetTransform().Rotation());
    wall.AddComponent<engine::BoxCollider>().size = {4, 2, 0.5f};
    HitProbe& probe = wall.AddComponent<HitProbe>();
    // A held van cannot drive into the wall, so the wall is moved to the van. At 0.8 ahead and 0.5
    // deep it spans 0.55 to 1.05, which has to overlap the body for the probe to fire.
    if (c.held) {
        van.GetComponent<engine::Rigidbody>()->isKinematic = true;
        Frame();
        wall.GetTransform().SetPosition(Ahead(van, 0.8f));  // pushed into it: nothing moves a held van
    } else {
        Controller(van).throttle = 1;
    }
    ASSERT_GT(Until([&] { return probe.hits > 0; }, 4), 0) << "the wall touched the van";
    Controller(van).throttle = 0;
    // Half a second more gives repeated contacts with the same wall a chance to cost extra points,
    // which they must not.
    Step(0.5);
    EXPECT_EQ(damage.hp, c.hpAfter);
    EXPECT_EQ(Ui().hittext->text, c.hitsShown);
}

INSTANTIATE_TEST_SUITE_P(Vans, VanWallTest,
                         testing::Values(WallCase{"Driven", false, 80, "4"}, WallCase{"HeldAtAPose", true, 100, "5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Between its making and its start a vehicle can already touch something (made during the physics
// steps of a frame): that hit counts against the full allowance, and the start keeps it.
TEST_F(CarControllerTest, AHitBeforeTheStartCountsAgainstTheFullAllowance) {
    PlayZones(PrefsManager::kChallengeMode, 38, 2);
    Step(1);
    GameObject& van = Clone("vehicles/van", {20, 0.6f, 300});
    DamageManager& damage = *van.GetComponent<DamageManager>();
    // No frame may run between Clone and ApplyDamage. This guards the premise that the hit lands
    // before the start.
    ASSERT_FALSE(damage.Started());
    damage.ApplyDamage(DamageManager::kHitPoints);
    EXPECT_EQ(damage.hp, 80);
    EXPECT_FALSE(Ui().isAnyPanel) << "not a vehicle with its hits used up";
    Frame();
    ASSERT_TRUE(damage.Started());
    EXPECT_EQ(damage.hp, 80) << "the start keeps the early hit";
    EXPECT_EQ(Ui().hittext->text, "4");
    damage.ApplyDamage(DamageManager::kHitPoints);
    EXPECT_EQ(damage.hp, 60);
    // The fail panel appears about two seconds after it is asked for, so 2.5 seconds would reveal
    // one requested by either hit.
    Step(2.5);
    EXPECT_FALSE(Ui().isAnyPanel);
}

}  // namespace
}  // namespace game
