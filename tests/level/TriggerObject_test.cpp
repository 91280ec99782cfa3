// The zone reactions of a scenario or free-mode vehicle, with real physics in the zone scene: the
// station gauges step by step, the finish and the sea once, coins, mud, hits on obstacles, and the
// one-shot waypoints and finish effects on the zones' side.
#include "level/TriggerObject.h"

#include "level/CarController.h"
#include "level/DamageManager.h"
#include "level/EnableEffect.h"
#include "level/OffPreviousObject.h"
#include "progress/PrefsManager.h"

#include "level/ZoneFixture.h"

#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;
using test::HitProbe;

// A null or destroyed reference counts as not active, so a check may name an object that is
// already gone.
bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// What the five station events said, in order.
class StationEars {
public:
    // Each callback captures this, so the object has to stay where it was built while it is
    // subscribed. The events are static members of TriggerObject and outlive a single test, which
    // is why the destructor must hand back all five tokens; a callback left behind would write
    // into a dead object during a later test.
    StationEars() {
        wash_ = TriggerObject::OnCarWashPark.Subscribe([this](int kind) { heard.push_back("CarWashPark " + std::to_string(kind)); });
        fuel_ = TriggerObject::OnCarParkForFuel.Subscribe([this] { heard.push_back("CarParkForFuel"); });
        tyre_ = TriggerObject::OnTypeShopPark.Subscribe([this] { heard.push_back("TypeShopPark"); });
        paint_ = TriggerObject::OnPaintShopPark.Subscribe([this] { heard.push_back("PaintShopPark"); });
        work_ = TriggerObject::OnWorkShopPark.Subscribe([this] { heard.push_back("WorkShopPark"); });
    }
    ~StationEars() {
        TriggerObject::OnCarWashPark.Unsubscribe(wash_);
        TriggerObject::OnCarParkForFuel.Unsubscribe(fuel_);
        TriggerObject::OnTypeShopPark.Unsubscribe(tyre_);
        TriggerObject::OnPaintShopPark.Unsubscribe(paint_);
        TriggerObject::OnWorkShopPark.Unsubscribe(work_);
    }
    // Kept in the order raised, so comparing the whole list shows both that the right event came
    // and that no other event, or a second one, came with it.
    std::vector<std::string> heard;

private:
    engine::Event<int>::Token wash_;
    engine::Event<>::Token fuel_, tyre_, paint_, work_;
};

// ParkingPoint, the task levels' parking tag, shares its gauge with Park. A tag without a branch
// here ends up at the car park gauge, so a misspelt tag gives the wrong image instead of an error.
engine::Image& GaugeFor(const LevelManger& driver, const std::string& tag) {
    if (tag == "Park" || tag == "ParkingPoint") return *driver.FillparkImage;
    if (tag == "FuelStation") return *driver.FillingStationImage;
    if (tag == "TyreShop") return *driver.tyreShopImage;
    if (tag == "PaintShop") return *driver.PaintShopImage;
    if (tag == "workshop") return *driver.WorkShopImage;
    return *driver.CarParkImage;
}

// The vehicle's own copy of the same gauge.
const engine::Image* CopyOf(const TriggerObject& zones, const std::string& tag) {
    // There is no branch for ParkingPoint, unlike in GaugeFor; only the station cases compare the
    // two, and none of them uses that tag.
    if (tag == "Park") return zones.FillparkImage.Get();
    if (tag == "FuelStation") return zones.FillingStationImage.Get();
    if (tag == "TyreShop") return zones.TyreShopImage.Get();
    if (tag == "PaintShop") return zones.PaintShopImage.Get();
    if (tag == "workshop") return zones.WorkShopImage.Get();
    return zones.carparkImage.Get();
}

class TriggerObjectTest : public test::ZoneFixture {
protected:
    // Dereferences the component unchecked, so call it only in a run whose vehicle carries a
    // TriggerObject. The tests that also play a task vehicle look at its CarController or the log
    // instead.
    TriggerObject& Zones() const { return *Vehicle().GetComponent<TriggerObject>(); }
};

struct StationCase {
    const char* name;
    const char* tag;
    std::string_view mode;
    const char* heard;    // the event raised, or "" for none
    bool vehicleLeaves;   // handed to the station: deactivated, and the driving camera goes
    bool zoneDestroyed;   // else only deactivated
    bool gaugeEmptied;    // else the gauge's own object is hidden
};

class StationZoneTest : public TriggerObjectTest, public testing::WithParamInterface<StationCase> {};

TEST_P(StationZoneTest, TheHundredthStayHandsTheVehicleOver) {
    const StationCase& c = GetParam();
    // The mode also picks the level to store: 26 for a free-mode run, 1 for a scenario.
    const bool free = std::string(c.mode) == "free";
    PlayZones(c.mode, free ? 26 : 1, 0);
    // The vehicle receives its gauges two seconds after its start, so the run has to settle before
    // the copies can be compared with the level driver's images.
    Settle();
    GameObject& vehicle = Vehicle();
    TriggerObject& zones = Zones();
    engine::Image& gauge = GaugeFor(Driver(), c.tag);
    ASSERT_EQ(CopyOf(zones, c.tag), &gauge) << "taken from the level driver";
    // Switched on by hand, so the last check can tell a station that hides the effect from one
    // that leaves it alone.
    zones.coinEffect->SetActive(true);  // still showing a pickup
    // A gauge need not start empty: the fuel gauge is authored at 0.5 and would be full after
    // fifty stays instead of a hundred.
    gauge.SetFillAmount(0);
    StationEars ears;
    GameObject& zone = MakeZone(c.tag);
    // Taken while the zone is alive. Once the zone is destroyed the plain reference must not be
    // used, so the destroyed branch below asks only this one.
    const engine::Ref<GameObject> zoneRef = zone;
    PutOn(zone, vehicle);

    Frame();  // the entering step has no stay
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0);
    // Each stay adds 0.01, so 99 stays give 0.99 and nothing may have happened yet. The tolerance
    // takes up the rounding of 99 float additions.
    Frame(99);
    EXPECT_NEAR(gauge.FillAmount(), 0.99f, 1e-4f);
    EXPECT_TRUE(ears.heard.empty());
    EXPECT_TRUE(vehicle.ActiveSelf());

    // The hundredth stay brings the fill to 1, and the event, the vehicle, the zone and the gauge
    // must all have changed within this one frame.
    Frame();
    // A case that expects no event is compared with an empty list, so an event of any station
    // would fail it.
    EXPECT_EQ(ears.heard, (std::string(c.heard).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.heard}));
    EXPECT_EQ(vehicle.ActiveSelf(), !c.vehicleLeaves);
    EXPECT_EQ(Active(Driver().rccCamera), !c.vehicleLeaves) << "the level driver hears the arrival";
    if (c.zoneDestroyed) {
        EXPECT_FALSE(zoneRef);
    } else {
        ASSERT_TRUE(zoneRef);
        EXPECT_FALSE(zone.ActiveSelf());
    }
    if (c.gaugeEmptied) {
        EXPECT_FLOAT_EQ(gauge.FillAmount(), 0);
    } else {
        // The shop gauges are hidden instead of emptied, so their fill is not checked here.
        EXPECT_FALSE(gauge.GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(zones.coinEffect->ActiveSelf(), !free) << "free mode hides the coin effect at a station";
}

// Stations of both modes are needed for the coin effect check: the fuel and paint cases run in
// free mode, where it is hidden, and the others in a scenario, where it stays. The car park is the
// one case that raises no event and keeps both the vehicle and the driving camera.
INSTANTIATE_TEST_SUITE_P(
    Stations, StationZoneTest,
    testing::Values(
        // The quad sets isCar and isJeep: the later flag wins.
        StationCase{"CarWashTakesTheJeepKind", "Park", PrefsManager::kChallengeMode, "CarWashPark 2", true, true, true},
        StationCase{"FuelStationInFreeMode", "FuelStation", "free", "CarParkForFuel", true, true, true},
        StationCase{"TyreShop", "TyreShop", PrefsManager::kChallengeMode, "TypeShopPark", true, false, false},
        StationCase{"PaintShopInFreeMode", "PaintShop", "free", "PaintShopPark", true, false, false},
        StationCase{"Workshop", "workshop", PrefsManager::kChallengeMode, "WorkShopPark", true, false, false},
        StationCase{"CarParkKeepsTheVehicle", "CarPark", PrefsManager::kChallengeMode, "", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct GaugeCase {
    const char* name;
    int level;
    int levelMode;
    bool taskVehicle;  // the task van's CarController, in the level's own parking zone
};

class GaugeVisitTest : public TriggerObjectTest, public testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeVisitTest, SixtyStaysLeaveAndFortyMoreFill) {
    const GaugeCase& c = GetParam();
    PlayZones(PrefsManager::kChallengeMode, c.level, c.levelMode);
    Settle();
    GameObject& vehicle = Vehicle();
    StationEars ears;
    // The task vehicle has to park in the zone its level supplies, as the end of the test expects
    // the level driver to move on from that very task. A scenario vehicle can use a zone made on
    // the spot.
    GameObject& zone = c.taskVehicle ? *Driver().levelObjective->taskHandler.tasks[0].taskObj : MakeZone("FuelStation");
    engine::Image& gauge = GaugeFor(Driver(), c.taskVehicle ? "ParkingPoint" : "FuelStation");
    gauge.SetFillAmount(0);
    // Parking a task vehicle is recognised by its log line, a fuel stop by the station event.
    const auto fired = [&] { return c.taskVehicle ? log.Contains("CarParked") : !ears.heard.empty(); };

    PutOn(zone, vehicle);
    Frame(61);  // in, and sixty stays
    EXPECT_NEAR(gauge.FillAmount(), 0.6f, 1e-4f);
    TakeAway(zone);
    // Ten frames outside the zone must neither drain the gauge nor go on filling it.
    Frame(10);
    EXPECT_NEAR(gauge.FillAmount(), 0.6f, 1e-4f) << "leaving keeps the fill";

    PutOn(zone, vehicle);
    // Coming back costs one entering frame again: 1 + 39 stays lift the fill from 0.6 to 0.99,
    // just short of full. Had leaving reset the gauge, it would stand at 0.39 and the next frame
    // would not fire.
    Frame(40);  // in again, and thirty-nine stays
    EXPECT_FALSE(fired());
    Frame();
    EXPECT_TRUE(fired()) << "on the fortieth stay after coming back";
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0);
    if (c.taskVehicle) {
        EXPECT_FALSE(zone.ActiveSelf());
        // The first task has index 0, so an index of 1 means the driver went on to the next one.
        // That may take up to two seconds after the zone fires.
        EXPECT_GT(Until([&] { return Driver().currentTask == 1; }, 2), 0) << "the parking task is over";
    }
}

INSTANTIATE_TEST_SUITE_P(Gauges, GaugeVisitTest,
                         testing::Values(GaugeCase{"FuelStationOfAScenarioVehicle", 1, 0, false},
                                         GaugeCase{"ParkingPointOfATaskVehicle", 38, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerObjectTest, StationsFillOnlyOnceTheGaugesHaveArrived) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Step(1);
    EXPECT_FALSE(Zones().FillingStationImage) << "the gauges come two seconds after start";
    GameObject& zone = MakeZone("FuelStation");
    // The vehicle is put in the zone before the gauges exist and stays there, so the test also
    // covers a gauge arriving in the middle of a visit.
    PutOn(zone, Vehicle());
    Frame(20);
    EXPECT_FLOAT_EQ(Driver().FillingStationImage->FillAmount(), 0.5f) << "as authored";
    // With the first second and the twenty frames this passes the two-second mark.
    Step(1.1);
    EXPECT_TRUE(Zones().FillingStationImage);
    EXPECT_FLOAT_EQ(Driver().FillparkImage->FillAmount(), 0) << "the parking gauge starts empty";
    // Only a rise is checked, since the stays between the arrival of the gauge and this point are
    // not counted exactly.
    Frame(5);
    EXPECT_GT(Driver().FillingStationImage->FillAmount(), 0.5f);
}

TEST_F(TriggerObjectTest, OnlyTheFirstOfTwoFinishZonesEndsTheRun) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    GameObject& vehicle = Vehicle();
    GameObject* effects[2] = {};
    GameObject* finishes[2] = {};
    for (int i = 0; i < 2; ++i) {
        finishes[i] = &MakeZone("Finish", {6, 3, 2});
        effects[i] = &world.CreateObject("Fireworks" + std::to_string(i));
        effects[i]->SetActive(false);
        finishes[i]->AddComponent<EnableEffect>().Effect = *effects[i];
    }
    // Only the first finish is put in the vehicle's path; it is reached by driving, while the
    // second is later laid directly on the stopped vehicle.
    finishes[0]->GetTransform().SetPositionAndRotation(Ahead(vehicle, 8), vehicle.GetTransform().Rotation());
    Controller(vehicle).throttle = 1;
    ASSERT_GT(Until([&] { return effects[0]->ActiveSelf(); }, 5), 0) << log.Text();
    EXPECT_FALSE(Controller(vehicle).Enabled()) << "stopped";
    EXPECT_FALSE(Controller(vehicle).engineSound);
    EXPECT_TRUE(Zones().isStop);
    EXPECT_TRUE(Ui().isAnyPanel) << "no coin goal: the complete panel is on its way";
    // Read on the same clock as the time Until returns below, so their difference is the delay of
    // the complete panel.
    const double reached = Since();

    PutOn(*finishes[1], vehicle);
    Frame(5);
    EXPECT_FALSE(effects[1]->ActiveSelf()) << "the second finish does nothing";
    // The five seconds run from the first finish, and the frames spent in the second zone are part
    // of them. The failure panel must stay away as well, as the run has already been won.
    const double shown = Until([&] { return Active(Ui().levelCompleteMenu); }, 6);
    EXPECT_NEAR(shown - reached, 5, 0.05);
    EXPECT_FALSE(Active(Ui().levelFailMenu));
}

struct CoinCase {
    const char* name;
    std::string_view mode;
    int level;
    int levelMode;
    float volume;  // the scenario vehicle plays its coin sound quieter
    int balance;   // COINSEARNED after the pickup, from 100
};

class ZoneCoinTest : public TriggerObjectTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(ZoneCoinTest, DrivingThroughACoinAddsTen) {
    const CoinCase& c = GetParam();
    // A known starting balance makes the two outcomes distinct: 110 where the coin is banked at
    // once, 100 where it is not.
    Prefs().SetInt("COINSEARNED", 100);
    PlayZones(c.mode, c.level, c.levelMode);
    Settle();
    GameObject& vehicle = Vehicle();
    GameObject& coin = world.CreateObject("Coin");
    coin.SetTag("coin");
    coin.SetLayer(kZoneLayer);
    coin.GetTransform().SetPosition(Ahead(vehicle, 8, 0.5f));
    auto& sphere = coin.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 1;
    Controller(vehicle).throttle = 1;
    // The coin switching itself off is the sign of the pickup; the five seconds only bound the
    // drive.
    ASSERT_GT(Until([&] { return !coin.ActiveSelf(); }, 5), 0);

    // The run's own counter and its text gain ten in every case, whereas the stored balance
    // changes at the pickup only in free mode.
    EXPECT_EQ(Driver().coinsCounter, 10);
    EXPECT_EQ(Driver().coinAdd->text, "10");
    EXPECT_EQ(Prefs().GetInt("COINSEARNED"), c.balance);
    // A task vehicle has a CarController with a coin effect of its own; without one the effect is
    // taken from the TriggerObject.
    const auto* car = vehicle.GetComponent<CarController>();
    const auto* scenario = vehicle.GetComponent<TriggerObject>();
    GameObject& effect = car ? *car->coinEffect : *scenario->coinEffect;
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_TRUE(effect.GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(effect.GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_FLOAT_EQ(effect.GetComponent<engine::AudioSource>()->volume, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Coins, ZoneCoinTest,
                         testing::Values(CoinCase{"TaskVehicle", PrefsManager::kChallengeMode, 38, 2, 1.0f, 100},
                                         CoinCase{"ScenarioVehicle", PrefsManager::kChallengeMode, 1, 0, 0.2f, 100},
                                         CoinCase{"FreeModeBanksIt", "free", 26, 0, 0.2f, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    std::string_view mode;
    std::vector<double> bumpsAt;  // seconds after the first
    int hpAfter;
};

class ObstacleHitTest : public TriggerObjectTest, public testing::WithParamInterface<HitCase> {
protected:
    // Presses a wall on the Obstacle layer against the vehicle's nose until the contact is
    // reported, then takes it away again.
    void Bump(GameObject& wall, HitProbe& probe) {
        const GameObject& vehicle = Vehicle();
        const int before = probe.hits;
        // The wall is 0.5 thick, so its centre lies half of that, 0.25, beyond the nose at 1.0.
        // Taking off 0.02 makes the two overlap slightly, which gives the physics a contact to
        // report: 1.23 ahead in all.
        wall.GetTransform().SetPositionAndRotation(Ahead(vehicle, 1.0f + 0.25f - 0.02f), vehicle.GetTransform().Rotation());
        // Stops at the first reported contact so that one bump is one hit. The check after it
        // fails both when no contact came in five frames and when a frame reported more than one.
        for (int i = 0; i < 5 && probe.hits == before; ++i) Frame();
        ASSERT_EQ(probe.hits, before + 1) << "the wall touched the vehicle";
        TakeAway(wall);
        // Lets the contact end, so that the next bump begins a new one.
        Frame(2);
    }
};

TEST_P(ObstacleHitTest, AHitCountsOnceInTwoSeconds) {
    const HitCase& c = GetParam();
    PlayZones(c.mode, std::string(c.mode) == "free" ? 26 : 1, 0);
    Settle();
    GameObject& wall = world.CreateObject("Wall");
    wall.SetLayer(kObstacleLayer);
    wall.GetTransform().SetPosition(kFar);
    wall.AddComponent<engine::BoxCollider>().size = {3, 1.5f, 0.5f};
    HitProbe& probe = wall.AddComponent<HitProbe>();
    const DamageManager& damage = *Vehicle().GetComponent<DamageManager>();
    ASSERT_EQ(damage.hp, 100);

    // Bump times are measured from this point and not from the previous bump, so the frames a bump
    // takes do not add up over the run.
    const double start = Since();
    for (double at : c.bumpsAt) {
        while (Since() - start < at) Frame();
        Bump(wall, probe);
    }
    EXPECT_EQ(damage.hp, c.hpAfter);
    // At zero the run fails with reason 2. Otherwise the test waits 2.5 seconds, so that a panel
    // opened with a delay would still be noticed.
    if (c.hpAfter <= 0) {
        ASSERT_GT(Until([&] { return Active(Ui().levelFailMenu); }, 3), 0);
        EXPECT_EQ(Ui().LevelfailSetment->text, "Beware of hiting Car !");
        EXPECT_EQ(Ui().LevelFailReason, 2);
    } else {
        Step(2.5);
        EXPECT_FALSE(Ui().isAnyPanel);
    }
}

// A counted hit costs 20: five of them take 100 to 0, and of two hits 1.5 seconds apart only the
// first counts, leaving 80. In the third case the hit at 2.1 counts although an ignored one came
// 0.6 seconds before it, so an ignored hit does not prolong the two seconds: 100 - 2 * 20 = 60.
INSTANTIATE_TEST_SUITE_P(Hits, ObstacleHitTest,
                         testing::Values(HitCase{"FiveSpacedOutUseUpTheAllowance", PrefsManager::kChallengeMode, {0, 2.1, 4.2, 6.3, 8.4}, 0},
                                         HitCase{"TwoWithinTwoSecondsCountOnce", PrefsManager::kChallengeMode, {0, 1.5}, 80},
                                         HitCase{"TheNextAfterTheReArmCounts", PrefsManager::kChallengeMode, {0, 1.5, 2.1}, 60},
                                         HitCase{"FreeModeNeverDamages", "free", {0, 2.1, 4.2, 6.3, 8.4}, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerObjectTest, OnlyTheObstacleLayerDamages) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    GameObject& crate = world.CreateObject("Crate");  // the Default layer: scenery that does not count
    crate.GetTransform().SetPositionAndRotation(Ahead(Vehicle(), 1.0f + 0.25f - 0.02f), Vehicle().GetTransform().Rotation());
    crate.AddComponent<engine::BoxCollider>().size = {3, 1.5f, 0.5f};
    HitProbe& probe = crate.AddComponent<HitProbe>();
    // The contact must be seen to happen first, or an unchanged hp would prove nothing.
    ASSERT_GT(Until([&] { return probe.hits > 0; }, 1), 0);
    EXPECT_EQ(Vehicle().GetComponent<DamageManager>()->hp, 100);
    EXPECT_TRUE(Zones().makehit);
}

struct SeaCase {
    const char* name;
    int level;
    int levelMode;
};

class SeaTest : public TriggerObjectTest, public testing::WithParamInterface<SeaCase> {};

// The same for a scenario vehicle and a task-level one.
TEST_P(SeaTest, DrivingIntoTheSeaStopsTheVehicleAndFailsTheRun) {
    const SeaCase& c = GetParam();
    PlayZones(PrefsManager::kChallengeMode, c.level, c.levelMode);
    Settle();
    GameObject& vehicle = Vehicle();
    GameObject& sea = MakeZone("Failed", {10, 4, 6});
    sea.GetTransform().SetPositionAndRotation(Ahead(vehicle, 8), vehicle.GetTransform().Rotation());
    Controller(vehicle).throttle = 1;
    ASSERT_GT(Until([&] { return log.Contains("Level failed"); }, 6), 0);
    // The moment of the failure; the later delays are all measured from here: the panel after 0.2
    // seconds, the camera after 1 and the vehicle after 2.
    const double wet = Since();
    EXPECT_FALSE(Controller(vehicle).Enabled());
    EXPECT_FALSE(Controller(vehicle).engineSound);
    EXPECT_TRUE(Follow().followEnabled);

    ASSERT_GT(Until([&] { return Active(Ui().levelFailMenu); }, 1), 0);
    EXPECT_NEAR(Since() - wet, 0.2, 0.03);
    EXPECT_EQ(Ui().LevelfailSetment->text, kDrowned);
    EXPECT_EQ(Ui().LevelFailReason, 4);
    EXPECT_FALSE(Active(Ui().countinebutton)) << "the sea cannot be continued";

    while (Since() - wet < 0.95) Frame();
    EXPECT_TRUE(Follow().followEnabled);
    // Goes from 0.95 seconds past the one-second mark, so the camera is caught on both sides of
    // the change.
    Frame(5);
    EXPECT_FALSE(Follow().followEnabled) << "the camera stops following after a second";
    EXPECT_TRUE(vehicle.ActiveSelf());

    // The failed panel freezes the game a second after it shows, and the vehicle waits with it:
    // it goes two seconds of play after the sea.
    Frame(10);
    // The panel showed at about 0.2 and freezes the game a second later, so at roughly 1.2
    // seconds, before the vehicle is due to go.
    ASSERT_EQ(world.Time().Scale(), 0);
    // A hundred frames at time scale 0 must not bring the vehicle's departure any nearer.
    Frame(100);
    EXPECT_TRUE(vehicle.ActiveSelf());
    // Closing the panel lets play time run again, and with it the rest of the vehicle's two
    // seconds.
    Ui().HideLevelFail();
    while (Since() - wet < 1.95) Frame();
    EXPECT_TRUE(vehicle.ActiveSelf());
    Frame(5);
    EXPECT_FALSE(vehicle.ActiveSelf());
    // The vehicle stood in the sea for the whole wait, yet the failure was reported once.
    EXPECT_EQ(log.Count("Level failed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, SeaTest,
                         testing::Values(SeaCase{"ScenarioVehicle", 1, 0}, SeaCase{"TaskVehicle", 38, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerObjectTest, AVehicleStartsCleanAndMudMakesItDirtyUpToFull) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    const engine::Material& dirt = *Driver().CarDirtMaterial;
    // Read before the first frame: the material is authored slightly dirty, so the zero that
    // follows must come from the vehicle's start.
    ASSERT_FLOAT_EQ(dirt.GetColor("_Color").a, 0.2f);
    Frame();  // the vehicle's start
    EXPECT_FLOAT_EQ(dirt.GetColor("_Color").a, 0);
    EXPECT_FLOAT_EQ(dirt.GetColor("_Color").r, 0.36f) << "only the alpha is cleaned";
    EXPECT_FLOAT_EQ(Driver().soapMat->GetColor("_Color").a, 0);
    Settle();

    GameObject& mud = MakeZone("Dirt", {10, 3, 10});
    PutOn(mud, Vehicle());
    // One entering frame and fifty stays of 0.01 each give an alpha of 0.5, and the vehicle's own
    // colorAlpha keeps step with the material.
    Frame(51);
    EXPECT_NEAR(dirt.GetColor("_Color").a, 0.5f, 1e-4f);
    EXPECT_NEAR(Zones().colorAlpha.a, 0.5f, 1e-4f);
    // Without a cap these stays would take the alpha to 1.5.
    Frame(100);
    // Adding 0.01 repeatedly may end a hair beside 1, so the value reached is kept and later
    // compared with itself.
    const float full = dirt.GetColor("_Color").a;
    EXPECT_GE(full, 1 - 1e-4f);
    Frame(20);
    EXPECT_FLOAT_EQ(dirt.GetColor("_Color").a, full) << "no dirtier than full";
}

TEST_F(TriggerObjectTest, AWaypointSwitchesOffThePreviousOneWhenThePlayerReachesIt) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    GameObject& previous = world.CreateObject("Waypoint1");
    GameObject& next = MakeZone("Untagged");
    next.AddComponent<OffPreviousObject>().previousObject = previous;
    const engine::Ref<GameObject> nextRef = next;

    PutOn(next, Vehicle());
    Frame(3);
    EXPECT_TRUE(previous.ActiveSelf()) << "a vehicle tagged Vehicle is not the player";
    ASSERT_TRUE(nextRef);

    // The vehicle has to leave before its tag changes, so that it enters the waypoint anew as the
    // player.
    TakeAway(next);
    Frame(2);
    Vehicle().SetTag("Player");
    PutOn(next, Vehicle());
    Frame(2);
    EXPECT_FALSE(previous.ActiveSelf());
    EXPECT_FALSE(nextRef) << "a waypoint acts once";
}

}  // namespace
}  // namespace game
