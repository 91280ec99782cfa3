// A pedestrian struck by the player's vehicle on the real gameplay scene: the hit reaches the level
// driver's allowance and the HUD's people count, once.
#include "level/LevelManger.h"
#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The settings go into a temporary store in the constructor, before the test loads the scene, so
// the level's start already finds the challenge mode and level 9. A setting changed after
// LoadScene would come too late for that start.
class PedestrianHitTest : public engine::test::GameContentFixture {
protected:
    PedestrianHitTest() : GameContentFixture(engine::test::kPhysicsOnly) {
        store.SetString("Mode", "challange");
        store.SetInt("LEVEL", 9);
        store.SetInt("selectMode", 0);
        store.SetInt("SELECTEDPlayer", 0);
        GameContent().Install(world);
    }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    // A reference into prefs, so it has to be declared after it: members are built in the order
    // they are declared.
    engine::Store& store = prefs.Get();
};

TEST_F(PedestrianHitTest, ThePlayersVehicleKnocksAPedestrianDownAndThePeopleCountDrops) {
    ASSERT_TRUE(world.LoadScene("GameplayFinal"));
    Frame();
    LevelManger* driver = LevelManger::instance;
    UIManagerObject* ui = UIManagerObject::instance;
    ASSERT_TRUE(driver && ui);
    ui->DisableObjectivePanel();
    Step(3);
    ASSERT_FALSE(driver->selectPlayer.empty());
    engine::GameObject* car = driver->selectPlayer[0].Get();
    ASSERT_NE(car, nullptr);
    engine::TrafficPedestrian* walker = nullptr;
    // The first walker found will do. It may be an idle one of the pool, so it is switched on
    // further down.
    for (engine::TrafficPedestrian* p : world.FindObjectsOfType<engine::TrafficPedestrian>(true)) {
        walker = p;
        break;
    }
    ASSERT_NE(walker, nullptr) << "the pedestrians' pool is filled at the spawner's start";
    // Read after the three seconds of settling; the checks are relative to it, so the level's own
    // allowance can change freely.
    const int before = driver->TotalHuman;

    // The walker stands still in the car's lane 12 m ahead; the car runs into it at 10 m/s.
    engine::Transform& carPose = car->GetTransform();
    walker->GetGameObject().SetActive(true);
    // With its agent running, the walker would leave the lane before the car arrives.
    if (auto* agent = walker->GetGameObject().GetComponent<engine::NavAgent>()) agent->SetEnabled(false);
    walker->GetGameObject().GetTransform().SetPosition(carPose.Position() + carPose.Forward() * 12.0f);
    auto* body = car->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // At 10 m/s the 12 m take at most 1.2 s. The speed is set anew in each frame, because the
    // car's own physics would otherwise slow it on the way.
    for (int frame = 0; frame < 120 && !walker->knockedDown; ++frame) {
        body->SetVelocity(carPose.Forward() * 10.0f);
        Frame();
    }
    EXPECT_TRUE(walker->knockedDown);
    EXPECT_TRUE(walker->hitByPlayer);
    EXPECT_EQ(driver->TotalHuman, before - 1);
    ASSERT_TRUE(ui->humankillText);
    EXPECT_EQ(ui->humankillText->text, std::to_string(before - 1));
    // The car and the fallen walker are still close together, so further contacts get their chance
    // to be counted wrongly.
    Step(2);
    EXPECT_EQ(driver->TotalHuman, before - 1) << "one strike counts once";
}

}  // namespace
}  // namespace game
