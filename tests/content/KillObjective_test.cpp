// Scenario level 4 on the real content ends with a Kill objective: three barrels on the street,
// each run over reporting one target; the last one ends the level, and the vehicle is switched off
// and the countdown stopped five seconds later.
#include "level/LevelManger.h"
#include "level/ObjectiveHandler.h"
#include "level/TimeController.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include "platform/physics/TriggerCalls.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class KillObjectiveTest : public engine::test::GameContentFixture {
protected:
    KillObjectiveTest() : GameContentFixture(engine::test::kPhysicsOnly) { dt = 0.02; }

    void PlayLevelFour() {
        store.SetString("Mode", PrefsManager::kChallengeMode);
        store.SetInt("LEVEL", 4);
        store.SetInt("selectMode", 0);
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        if (world.Time().Scale() == 0) UIManagerObject::instance->DisableObjectivePanel();
        Step(1.5);  // the intro starts the scenario
        ASSERT_NE(ObjectiveHandler::instance, nullptr);
        ASSERT_TRUE(ObjectiveHandler::instance->Started);
    }
    const std::vector<Objective>& Objectives() const { return ObjectiveHandler::instance->AllObjectives[3].All; }
    engine::GameObject& Vehicle() const { return *LevelManger::instance->selectPlayer[0]; }
    // Drives the vehicle onto OBJECT as a player would, by putting it there for a fixed step.
    void DriveOnto(const engine::GameObject& object) {
        Vehicle().GetTransform().SetPosition(object.GetTransform().Position() + engine::Vec3{0, 0.6f, 0});
        Step(0.1);
    }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
};

TEST_F(KillObjectiveTest, TheThirdBarrelEndsTheLevelAndTheVehicleStopsFiveSecondsLater) {
    PlayLevelFour();
    ObjectiveHandler& scenario = *ObjectiveHandler::instance;
    ASSERT_EQ(Objectives().size(), 3u);
    ASSERT_EQ(Objectives()[2].type, ObjectiveTypes::Kill);
    for (int checkpoint = 0; checkpoint < 2; ++checkpoint) DriveOnto(*Objectives()[static_cast<std::size_t>(checkpoint)].AsociatedObjects[0].AObject);
    ASSERT_EQ(scenario.Progress, 2);
    EXPECT_EQ(scenario.Enemies, 3);
    const auto& targets = Objectives()[2].AsociatedObjects;
    for (const AssociatedObject& target : targets) EXPECT_TRUE(target.AObject->ActiveInHierarchy());

    DriveOnto(*targets[0].AObject);
    DriveOnto(*targets[0].AObject);  // a barrel once run over is gone and counts once
    DriveOnto(*targets[1].AObject);
    EXPECT_EQ(scenario.Enemies, 1);
    EXPECT_EQ(scenario.Progress, 2);
    EXPECT_FALSE(targets[0].AObject->ActiveInHierarchy());

    DriveOnto(*targets[2].AObject);
    ASSERT_EQ(scenario.Progress, 3);
    TimeController& timer = *LevelManger::instance->GetGameObject().GetComponent<TimeController>();
    Step(4.7);  // 4.8 s after the last report
    EXPECT_TRUE(Vehicle().ActiveInHierarchy());
    EXPECT_TRUE(timer.Enabled());
    Step(0.4);
    EXPECT_FALSE(Vehicle().ActiveInHierarchy()) << "switched off 5 s after the last target";
    EXPECT_FALSE(timer.Enabled()) << "the countdown stops with it";
    EXPECT_TRUE(UIManagerObject::instance->levelCompleteMenu->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
