// The boost camera: the follow distance over a boost (out towards 8 for four seconds, then back
// towards 6), the effects, the switch-off 1.5 s after the boost, and a second boost.
#include "world/CameraShake.h"

#include "support/SceneFixture.h"

#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class CameraShakeTest : public engine::test::SceneFixture {
protected:
    CameraShakeTest() {
        dt = 1.0 / 64;  // whole frames add up to whole seconds
        engine::GameObject& camera = world.CreateObject("DrivingCamera");
        follow = &camera.AddComponent<engine::DrivingCamera>();
        engine::GameObject& rig = world.CreateObject("BoostRig", &camera.GetTransform());
        rig.GetTransform().SetLocalPosition({0, 0.5f, 0});
        air = &world.CreateObject("AirStreaks", &rig.GetTransform());
        air->AddComponent<engine::ParticleSystem>();
        air->SetActive(false);
        flames = &world.CreateObject("NitroFlames");
        flames->SetActive(false);
        shake = &rig.AddComponent<CameraShake>();
        shake->nosEffect = *flames;
        shake->SetEnabled(false);
        Frame();
    }

    engine::DrivingCamera* follow = nullptr;
    engine::GameObject* air = nullptr;
    engine::GameObject* flames = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, FindsItsCameraAndItsOwnTransform) {
    EXPECT_EQ(shake->rccCamera.Get(), follow);
    EXPECT_EQ(shake->camTransform.Get(), &shake->GetTransform());
}

struct DistanceAt {
    double seconds;  // since the boost
    float distance;
};

TEST_F(CameraShakeTest, TheFollowDistanceOverABoost) {
    ASSERT_FLOAT_EQ(follow->distance, 6);
    shake->SetEnabled(true);
    EXPECT_TRUE(flames->ActiveSelf());
    EXPECT_TRUE(air->ActiveSelf());
    EXPECT_EQ(shake->airEffect.Get(), air);
    EXPECT_TRUE(air->GetComponent<engine::ParticleSystem>()->IsEmitting());
    EXPECT_FLOAT_EQ(shake->shakeDuration, 4);

    // 3 a second out to just past 8, held there to the end of the boost, then 6 a second back in.
    const DistanceAt table[] = {{0.5, 7.5f}, {0.625, 7.875f}, {1, 8.0f}, {3.875, 8.0f}, {4.25, 6.5f}, {4.5, 6.0f}, {5, 6.0f}};
    double at = 0;
    for (const DistanceAt& row : table) {
        Step(row.seconds - at);
        at = row.seconds;
        EXPECT_NEAR(follow->distance, row.distance, 0.06) << "at " << row.seconds << " s";
    }
    EXPECT_FALSE(flames->ActiveSelf()) << "the effects go out when the boost ends";
    EXPECT_FALSE(air->ActiveSelf());
    EXPECT_TRUE(shake->Enabled());
    Step(5.5 - at + 0.05);
    EXPECT_FALSE(shake->Enabled()) << "off 1.5 s after the boost";
    EXPECT_FALSE(shake->isOnce);
    EXPECT_FLOAT_EQ(shake->GetTransform().LocalPosition().y, 0.5f) << "the rig is back where it was";

    shake->SetEnabled(true);
    Step(1);
    EXPECT_TRUE(flames->ActiveSelf()) << "a second boost lights the effects again";
    EXPECT_NEAR(follow->distance, 8.0f, 0.05);
}

TEST_F(CameraShakeTest, APausedGameHoldsTheBoost) {
    shake->SetEnabled(true);
    Step(1);
    world.Time().SetScale(0);
    Step(10);
    EXPECT_NEAR(shake->shakeDuration, 3, 0.02);
    EXPECT_TRUE(flames->ActiveSelf());
}

}  // namespace
}  // namespace game
