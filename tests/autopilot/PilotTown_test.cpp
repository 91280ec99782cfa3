// The pilot's ways into places off the town's roads: a station's bay is driven into from the road
// that leads to it, a place inside a building is unreachable at once (with why), not a hang.
#include "autopilot/BotInput.h"
#include "autopilot/Pilot.h"
#include "level/LevelManger.h"
#include "ui/UIManagerObject.h"

#include "support/GameContentFixture.h"
#include "support/TempStore.h"

#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

namespace autopilot {
namespace {

class PilotTown : public engine::test::GameContentFixture {
protected:
    PilotTown() : GameContentFixture(engine::test::kPhysicsOnly) {}

    void SetUp() override {
        prefs_.Get().SetString("Mode", "free");
        prefs_.Get().SetInt("LEVEL", 1);
        prefs_.Get().SetInt("selectMode", 0);
        prefs_.Get().SetInt("SELECTEDPlayer", 0);
        GameContent().Install(world);
        engine.UseLayerMatrix(GameContent().GetProject().collides);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        if (game::UIManagerObject* ui = game::UIManagerObject::instance; ui && world.Time().Scale() == 0) ui->DisableObjectivePanel();
        Step(0.5);
        car = game::LevelManger::instance->selectPlayer[0].Get();
        ASSERT_NE(car, nullptr);
    }

    engine::test::TempStore prefs_;
    engine::GameObject* car = nullptr;
    BotInput input{engine.Queue()};
    Pilot pilot{world, input};
};

TEST_F(PilotTown, DrivesIntoTheCarWashBayFromItsStreet) {
    engine::GameObject* zone = world.Find("CarWashZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(pilot.ParkOn(*car, *zone), PilotStatus::Moving);
    ASSERT_GE(pilot.Route().size(), 2u);
    // The last leg comes straight up from the street south of the bay, where it opens.
    const engine::Vec3 entry = pilot.Route()[pilot.Route().size() - 2];
    const engine::Vec3 bay = ZoneCentre(*zone);
    EXPECT_NEAR(entry.x, bay.x, 1.0);
    EXPECT_LT(entry.z, bay.z - 30);
}

TEST_F(PilotTown, APlaceInsideABuildingIsUnreachableAtOnce) {
    engine::GameObject* kiosk = nullptr;
    for (engine::GameObject* object : world.Objects()) {
        if (object->Name() == "Kiosk" && object->GetTransform().Parent() &&
            object->GetTransform().Parent()->GetGameObject().Name() == "CarWash") {
            kiosk = object;
        }
    }
    ASSERT_NE(kiosk, nullptr);
    EXPECT_EQ(pilot.Drive(*car, kiosk->GetTransform().Position()), PilotStatus::Unreachable);
    EXPECT_FALSE(pilot.Trouble().empty());
    EXPECT_FALSE(input.Held("W"));
}

}  // namespace
}  // namespace autopilot
