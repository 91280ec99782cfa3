// The fuel station against the gameplay fixture in free mode: a station built here with the parts
// its scene switches, the fuel parking event raised as the zone would, and the scene checked
// against the clock as a table of what is on and off at each moment.
#include "stations/FuelStation.h"

#include "level/LevelManger.h"
#include "level/TriggerObject.h"

#include "level/LevelStartFixture.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;

bool Active(const GameObject* object) { return object && object->ActiveInHierarchy(); }
bool Active(const engine::Ref<GameObject>& object) { return Active(object.Get()); }

// What the station shows at one moment of the scene (seconds since the parking event).
struct Moment {
    double at;
    bool gauge, filling;
    float fill;  // the gauge's fill amount, within a frame's worth
    bool attendantFills, camera, copy, vehicleBack;
};

// Each row sits a few frames inside a stage, so a stage starting a frame early or late fails.
constexpr Moment kScene[] = {
    //  at   gauge  filling fill  Fill   camera copy   back
    {0.0, true, false, 0.0f, true, true, true, false},
    {0.9, true, false, 0.0f, true, true, true, false},
    {1.1, true, true, 0.02f, true, true, true, false},
    {3.5, true, true, 0.5f, true, true, true, false},
    {5.9, true, true, 0.98f, true, true, true, false},
    {6.1, false, false, 1.0f, false, true, true, false},
    {6.9, false, false, 1.0f, false, true, true, false},
    {7.1, false, false, 1.0f, false, false, false, true},
};

class FuelStationTest : public test::LevelStartFixture {
protected:
    // Free mode on the fixture map with vehicle 1 chosen, and a station rooted at AT.
    FuelStation& OpenStation(engine::Vec3 at = {0, 0, 40}) {
        Play("free", 1, 0, 1);
        root = &world.CreateObject("FuelStation");
        root->GetTransform().SetPosition(at);
        const auto child = [this](const char* name, bool active) -> GameObject& {
            GameObject& object = world.CreateObject(name, &root->GetTransform());
            object.SetActive(active);
            return object;
        };
        GameObject& attendant = child("Attendant", true);
        attendant.AddComponent<engine::Animator>();
        GameObject& gauge = child("Gauge", false);
        engine::Image& image = gauge.AddComponent<engine::Image>();
        image.fillMethod = engine::FillMethod::Horizontal;
        image.SetFillAmount(0.6f);  // left over from an earlier refuelling
        GameObject& exit = child("Exit", true);
        exit.GetTransform().SetPosition(at + engine::Vec3(0, 0.6f, -50));

        FuelStation& station = root->AddComponent<FuelStation>();
        station.Character = &attendant;
        for (const char* copy : {"Copy0", "Copy1", "Copy2"}) station.Dummies.emplace_back(&child(copy, false));
        station.FillingImage = &image;
        station.Camera = &child("PumpCamera", false);
        station.playerPosition = &exit;
        Frame();  // the station's Start
        return station;
    }

    // Hides the vehicle on the pump spot and raises the zone's event, noting the moment, as the
    // fuel zone would.
    void Park() {
        Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(0, 0.6f, -4));
        Vehicle().SetActive(false);
        TriggerObject::OnCarParkForFuel.Invoke();
        parked = world.Time().Seconds();
    }
    void RunTo(double at) {
        while (world.Time().Seconds() - parked < at - 1e-9) Frame();
    }

    GameObject& Vehicle() { return *LevelManger::instance->selectPlayer[0]; }
    GameObject* Part(std::string_view name) {
        for (engine::Transform* t : root->GetTransform().Children()) {
            if (t->GetGameObject().Name() == name) return &t->GetGameObject();
        }
        return nullptr;
    }
    bool AttendantFills() { return Part("Attendant")->GetComponent<engine::Animator>()->GetBool("Fill"); }

    GameObject* root = nullptr;
    double parked = 0;
};

TEST_F(FuelStationTest, TheSceneSwitchesEachPartAtItsTime) {
    FuelStation& station = OpenStation();
    Park();
    const float frame = static_cast<float>(dt) / 5;
    for (const Moment& m : kScene) {
        RunTo(m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(Active(Part("Gauge")), m.gauge);
        EXPECT_EQ(station.filling, m.filling);
        EXPECT_NEAR(station.FillingImage->FillAmount(), m.fill, 2 * frame);
        EXPECT_EQ(AttendantFills(), m.attendantFills);
        EXPECT_EQ(Active(Part("PumpCamera")), m.camera);
        EXPECT_EQ(Active(Part("Copy1")), m.copy) << "the copy of the selected vehicle";
        EXPECT_FALSE(Active(Part("Copy0")));
        EXPECT_FALSE(Active(Part("Copy2")));
        EXPECT_EQ(Active(&Vehicle()), m.vehicleBack);
    }
}

TEST_F(FuelStationTest, TheVehicleIsHandedBackAtTheExitWithItsControls) {
    OpenStation();
    Park();
    EXPECT_FALSE(Active(LevelManger::instance->rccCamera)) << "the level driver hears the same event";
    EXPECT_FALSE(Active(LevelManger::instance->RccControls));
    RunTo(7.1);
    ASSERT_TRUE(Active(&Vehicle()));
    EXPECT_LT(glm::length(Vehicle().GetTransform().Position() - Part("Exit")->GetTransform().Position()), 1e-3f);
    EXPECT_TRUE(Active(LevelManger::instance->rccCamera));
    EXPECT_TRUE(Active(LevelManger::instance->RccControls));
    EXPECT_FALSE(log.Contains("FinishCarWash without a position"));
}

TEST_F(FuelStationTest, ASecondParkingGetsAFullSceneFromAnEmptyGauge) {
    FuelStation& station = OpenStation();
    Park();
    RunTo(7.1);
    ASSERT_TRUE(Active(&Vehicle()));
    EXPECT_FLOAT_EQ(station.FillingImage->FillAmount(), 1) << "full as the first refuelling left it";
    EXPECT_TRUE(station.Enabled()) << "the station stays for later refuellings";

    Park();
    EXPECT_FLOAT_EQ(station.FillingImage->FillAmount(), 0);
    EXPECT_TRUE(Active(Part("PumpCamera")));
    RunTo(3.5);
    EXPECT_NEAR(station.FillingImage->FillAmount(), 0.5f, 0.01f);
    RunTo(6.9);
    EXPECT_FALSE(Active(&Vehicle()));
    RunTo(7.1);
    EXPECT_TRUE(Active(&Vehicle()));
}

TEST_F(FuelStationTest, ALongFrameFillsAtOnceButTheEndStillWaitsItsSecond) {
    FuelStation& station = OpenStation();
    Park();
    RunTo(1.1);
    ASSERT_TRUE(station.filling);
    world.RunFrame(8);  // a stall far longer than the whole fill
    const double stalled = world.Time().Seconds();
    EXPECT_FALSE(station.filling);
    EXPECT_FLOAT_EQ(station.FillingImage->FillAmount(), 1);
    EXPECT_FALSE(Active(Part("Gauge")));
    EXPECT_FALSE(AttendantFills());
    EXPECT_TRUE(Active(Part("PumpCamera")));
    EXPECT_FALSE(Active(&Vehicle()));
    while (world.Time().Seconds() - stalled < 0.9) Frame();
    EXPECT_FALSE(Active(&Vehicle()));
    while (world.Time().Seconds() - stalled < 1.1) Frame();
    EXPECT_TRUE(Active(&Vehicle()));
    EXPECT_FALSE(Active(Part("PumpCamera")));
}

TEST_F(FuelStationTest, AStationAnswersOnlyAVehicleParkedAtIt) {
    OpenStation();
    // Another station of the town hears the same event while this vehicle stands far from this one.
    Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(100, 0.6f, 0));
    TriggerObject::OnCarParkForFuel.Invoke();
    Frame(3);
    EXPECT_FALSE(Active(Part("PumpCamera")));
    EXPECT_FALSE(Active(Part("Gauge")));
    EXPECT_FALSE(AttendantFills());
    Park();
    EXPECT_TRUE(Active(Part("PumpCamera")));
}

TEST_F(FuelStationTest, ADisabledStationDoesNotAnswer) {
    FuelStation& station = OpenStation();
    station.SetEnabled(false);
    Park();
    Frame(3);
    EXPECT_FALSE(Active(Part("PumpCamera")));
    station.SetEnabled(true);
    Park();
    EXPECT_TRUE(Active(Part("PumpCamera")));
}

TEST_F(FuelStationTest, WithoutAGaugeOrACopyTheVehicleStillComesBack) {
    FuelStation& station = OpenStation();
    station.FillingImage = nullptr;
    station.Dummies.resize(1);  // no copy for vehicle 1
    Park();
    EXPECT_TRUE(log.Contains("no display copy for vehicle 1"));
    RunTo(6.9);
    EXPECT_FALSE(Active(&Vehicle()));
    RunTo(7.1);
    EXPECT_TRUE(Active(&Vehicle()));
}

// The shops give the vehicle back quietly without an exit point; at the pump a missing exit is a
// content fault the level driver reports.
TEST_F(FuelStationTest, WithoutAnExitTheVehicleComesBackWhereItStoodAndIsReported) {
    FuelStation& station = OpenStation();
    station.playerPosition = nullptr;
    Park();
    const engine::Vec3 stood = Vehicle().GetTransform().Position();
    RunTo(7.1);
    ASSERT_TRUE(Active(&Vehicle()));
    EXPECT_LT(glm::length(Vehicle().GetTransform().Position() - stood), 1e-3f);
    EXPECT_TRUE(log.Contains("FinishCarWash without a position"));
}

TEST_F(FuelStationTest, ARefuellingEndingWithoutALevelDriverSaysSo) {
    OpenStation();
    Park();
    const engine::Ref<GameObject> vehicle = &Vehicle();
    RunTo(6.5);
    world.Destroy(LevelManger::instance->GetGameObject());
    RunTo(7.1);
    EXPECT_EQ(LevelManger::instance, nullptr);
    EXPECT_TRUE(log.Contains("FuelStation: a refuelling ended without a level driver; the vehicle stays hidden"));
    EXPECT_FALSE(Active(vehicle));
}

}  // namespace
}  // namespace game
