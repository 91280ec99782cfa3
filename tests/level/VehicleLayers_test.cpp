// The real gameplay scene in free mode: two vehicles of the same garage kind each wear their own
// dirt, through a mud zone's stays and through the town's car wash.
#include "level/VehicleLayers.h"

#include "level/LevelManger.h"
#include "level/TriggerObject.h"
#include "stations/WashStoreHandler.h"
#include "ui/UIManagerObject.h"

#include "platform/render/MaterialInstances.h"
#include "platform/render/Render.h"
#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using engine::GameObject;

constexpr int kKind = 4;

class VehicleLayersTest : public engine::test::GameContentFixture {
protected:
    VehicleLayersTest() : GameContentFixture(engine::test::kPhysicsOnly) { dt = 0.02; }

    void SetUp() override {
        prefs_.Get().SetString("Mode", "free");
        prefs_.Get().SetInt("LEVEL", 1);
        prefs_.Get().SetInt("selectMode", 0);
        prefs_.Get().SetInt("SELECTEDPlayer", kKind);
        GameContent().Install(world);
        engine.UseLayerMatrix(GameContent().GetProject().collides);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        if (UIManagerObject* ui = UIManagerObject::instance; ui && world.Time().Scale() == 0) ui->DisableObjectivePanel();
        // Another of the player's kind, parked well away from the player's start.
        GameObject& kind = *LevelManger::instance->Players[kKind];
        other = &world.Instantiate(kind, Player().GetTransform().Position() + engine::Vec3(8, 0, 0), Player().GetTransform().Rotation());
        other->SetActive(true);
        Step(0.5);
    }
    // Runs frames until HOLDS (checked before each); false when it did not within SECONDS.
    bool Within(const std::function<bool()>& holds, double seconds) {
        for (double t = 0; t <= seconds; t += dt) {
            if (holds()) return true;
            Frame();
        }
        return false;
    }
    GameObject& Player() const { return *LevelManger::instance->selectPlayer[0]; }
    static float Dirt(GameObject& vehicle) { return layers::Get(&vehicle, LevelManger::instance->CarDirtMaterial).a; }
    // What the vehicle's body is drawn with in its dirt slot.
    static float DrawnDirt(const GameObject& vehicle) {
        for (const auto* renderer : vehicle.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (renderer->materials.size() > 1 && renderer->materials[1]->Name() == "CarDirt") return renderer->materials[1]->GetColor("_Color").a;
        }
        return -1;
    }

    GameObject* other = nullptr;

private:
    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs_;
};

TEST_F(VehicleLayersTest, MudOnOneVehicleLeavesAnotherOfTheSameKindClean) {
    ASSERT_NE(engine::MaterialInstances::Of(Player()), nullptr);
    ASSERT_EQ(Dirt(Player()), 0);
    ASSERT_EQ(Dirt(*other), 0);

    // What a stay in a mud zone does, twenty times.
    for (int stay = 0; stay < 20; ++stay) Player().GetComponent<TriggerObject>()->SetMaterialAphla(0.01f);
    Frame();
    EXPECT_NEAR(Dirt(Player()), 0.2f, 1e-4f);
    EXPECT_NEAR(DrawnDirt(Player()), 0.2f, 1e-4f);
    EXPECT_EQ(Dirt(*other), 0);
    EXPECT_EQ(DrawnDirt(*other), 0);
}

// The wash bay's display copy shows the served vehicle's mud, and the vehicle leaves clean; the
// other vehicle keeps the mud it had.
TEST_F(VehicleLayersTest, TheCarWashCleansTheServedVehicleOnly) {
    engine::MaterialInstances& mine = *engine::MaterialInstances::Of(Player());
    engine::MaterialInstances& its = *engine::MaterialInstances::Of(*other);
    mine.copies[0]->SetColor("_Color", {0.36f, 0.27f, 0.18f, 0.8f});
    its.copies[0]->SetColor("_Color", {0.36f, 0.27f, 0.18f, 0.5f});

    WashStoreHandler* bay = world.FindObjectOfType<WashStoreHandler>();
    ASSERT_NE(bay, nullptr);
    Player().GetTransform().SetPosition(bay->GetTransform().Position() + engine::Vec3(0, 0.6f, 0));
    GameObject* copy = bay->DummiesCars[kKind].Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(Within([&] { return copy->ActiveSelf(); }, 10));
    Step(0.5);
    EXPECT_NEAR(DrawnDirt(*copy), 0.8f, 1e-4f) << "the copy wears the shared dirt, lent the served vehicle's";
    ASSERT_TRUE(Within([&] { return Player().ActiveSelf(); }, 30));
    EXPECT_LT(Dirt(Player()), 0.01f);
    EXPECT_FLOAT_EQ(Dirt(*other), 0.5f);
}

}  // namespace
}  // namespace game
