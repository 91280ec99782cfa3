// The mobile wash rig on the fixture's car-wash truck in the wash-then-repair level: parked at the
// truck, the rig runs its programme against the clock and completes the Wash task at 21.5 s.
#include "stations/WashingHandler.h"

#include "level/CarController.h"
#include "level/LevelManger.h"
#include "level/LevelObjectives.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

// A test calls MountRig, then Parked, then RunTo. The short accessors look the parts up through
// rig, so they work only after MountRig.
class WashingHandlerTest : public test::LevelStartFixture {
protected:
    // The level with its wash at the truck, the rig mounted on the truck's trailer.
    WashingHandler& MountRig() {
        Play(PrefsManager::kChallengeMode, 32, 2);
        LevelManger& driver = *LevelManger::instance;
        GameObject& truck = driver.truckTransform->GetGameObject();
        auto* controller = truck.GetComponent<CarController>();
        GameObject* rigTemplate = Template("stations/MobileRig");
        EXPECT_NE(rigTemplate, nullptr);
        rig = &world.Instantiate(*rigTemplate, controller->truckTrailer.Get());
        // Unlike the bay's template, the rig's already contains its handler.
        auto* handler = rig->GetComponent<WashingHandler>();
        // The rig is created at run time, so the truck's controller has to be given its handler
        // here, before the vehicle is parked.
        controller->washingHandler = handler;
        return *handler;
    }

    GameObject& Spray() { return *rig->GetComponent<WashingHandler>()->WaterUpper; }
    // The water is child 0 of this spray head, whereas on the bay's upper unit it is child 1.
    GameObject& Water() { return Spray().GetTransform().Children().at(0)->GetGameObject(); }
    float Dirt() { return LevelManger::instance->CarDirtMaterial->GetColor("_Color").a; }
    int State() { return rig->GetComponent<engine::Animator>()->GetInteger("state"); }

    void Parked() {
        // The run is started through the level's own parking call, not through the car-wash event
        // that the bays listen to.
        LevelManger::instance->VehicleParked();
        parked = world.Time().Seconds();
    }
    // Only moves forward, as in the bay's tests, so the times a test asks for must ascend.
    void RunTo(double at) {
        while (world.Time().Seconds() - parked < at - 1e-9) Frame();
    }

    GameObject* rig = nullptr;
    double parked = 0;
};

TEST_F(WashingHandlerTest, WaitsDisabledUntilTheVehicleIsParked) {
    WashingHandler& handler = MountRig();
    Step(3);
    EXPECT_FALSE(handler.Runs());
    EXPECT_FALSE(Water().ActiveSelf());
    EXPECT_EQ(LevelManger::instance->currentTask, 0);
}

// One row of the expected run, with times in seconds since parking.
struct RigMoment {
    double at;
    bool water;   // the spray head's water and its controller
    bool sound;   // the rig's own source plays the water
    int state;
    float dirt;   // the shared dirt's alpha, or -1 where it is still the level's own
};

// The dirt falls in steps about a second apart, and not evenly: 0.85 to 0.75 is a step of 0.1,
// those after it are 0.15. The state changes to 1 when the water stops, about a second before the
// first step, and to 2 as the dirt reaches 0.
constexpr RigMoment kRun[] = {
    {0.9, false, false, 0, -1},    {1.1, true, true, 0, -1},      {7.4, true, true, 0, -1},
    {7.6, false, false, 1, -1},    {8.6, false, false, 1, 0.85f}, {9.6, false, false, 1, 0.75f},
    {10.6, false, false, 1, 0.6f}, {11.6, false, false, 1, 0.45f}, {12.6, false, false, 1, 0.3f},
    {13.6, false, false, 1, 0.15f}, {14.6, false, false, 2, 0},    {21.4, false, false, 2, 0},
};

TEST_F(WashingHandlerTest, TheRunSpraysAnimatesAndLowersTheDirtInSteps) {
    WashingHandler& handler = MountRig();
    // Read before parking, since the run later overwrites the alpha of this shared material.
    const float levelDirt = Dirt();
    auto* audio = rig->GetComponent<engine::AudioSource>();
    Parked();
    EXPECT_TRUE(handler.Runs());
    for (const RigMoment& m : kRun) {
        RunTo(m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(Water().ActiveSelf(), m.water);
        EXPECT_EQ(Spray().GetComponent<engine::Animator>()->Enabled(), m.water);
        EXPECT_EQ(audio->IsPlaying(), m.sound);
        EXPECT_EQ(State(), m.state);
        // A negative entry stands for the level's own value. The 0 at 14.6 s is not negative, so
        // there the dirt must really be gone.
        EXPECT_FLOAT_EQ(Dirt(), m.dirt < 0 ? levelDirt : m.dirt);
        // The dirt is gone by 14.6 s, yet the task must stay open through the last row at 21.4 s.
        EXPECT_EQ(LevelManger::instance->currentTask, 0);
    }
    EXPECT_FLOAT_EQ(LevelManger::instance->CarDirtMaterial->GetColor("_Color").r, 0.36f) << "only the alpha changes";
}

TEST_F(WashingHandlerTest, TheTaskCompletesAt21AndAHalfSeconds) {
    WashingHandler& handler = MountRig();
    // The brushes have a source of their own, separate from the one on the rig that plays the
    // water.
    auto* brushSound = handler.bursh->GetComponent<engine::AudioSource>();
    Parked();
    // 21.4 and 21.6 s bracket the completion at 21.5 s.
    RunTo(21.4);
    EXPECT_EQ(LevelManger::instance->currentTask, 0);
    EXPECT_TRUE(brushSound->Enabled());
    RunTo(21.6);
    EXPECT_EQ(LevelManger::instance->currentTask, 1) << "the wash is done, the repair is next";
    EXPECT_EQ(UIManagerObject::instance->currentTaskText->text, "Repair Vehicle");
    EXPECT_FALSE(handler.Enabled()) << "the rig switches itself off";
    EXPECT_FALSE(brushSound->Enabled());
    EXPECT_TRUE(UIManagerObject::instance->rcc_canvas->ActiveSelf()) << "the gameplay HUD is back";
    Step(5);
    // A second completion would move the index to 2 and pass over the repair.
    EXPECT_EQ(LevelManger::instance->currentTask, 1) << "it completes once";
}

}  // namespace
}  // namespace game
