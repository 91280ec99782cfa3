// The small behaviours of level set-up: the scenario fly-by, the phone call's placement and the
// intro's look-at camera.
#include "level/CutSceneCamera.h"
#include "level/LevelIntro.h"
#include "level/SetRandomPosition.h"

#include "support/SceneFixture.h"

#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "support/QuietStderr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

using engine::GameObject;

class LevelSetUpTest : public engine::test::SceneFixture {};

TEST_F(LevelSetUpTest, TheIntroShowsItsPiecesForItsDelayThenRemovesItself) {
    GameObject& level = world.CreateObject("Level7");
    // The level is kept inactive while it is put together. The intro must find its camera, dummy
    // and pieces already assigned when activation sets it going.
    level.SetActive(false);
    GameObject& camera = world.CreateObject("IntroCam", &level.GetTransform());
    GameObject& dummy = world.CreateObject("CamDummie", &level.GetTransform());
    dummy.GetTransform().SetEulerAngles({10, 90, 0});
    GameObject& piece = world.CreateObject("Thief", &level.GetTransform());
    piece.SetActive(false);
    auto& intro = level.AddComponent<LevelIntro>();
    intro.Cam = camera.AddComponent<engine::Camera>();
    intro.CamDummie = dummy;
    intro.ToEnable = {piece};
    intro.DontRotate = true;
    intro.delay = 2;

    level.SetActive(true);
    EXPECT_TRUE(piece.ActiveSelf());
    // The camera takes over the heading of the dummy, 90 degrees, as soon as the level is switched
    // on.
    EXPECT_NEAR(camera.GetTransform().EulerAngles().y, 90, 1e-3);
    // The two steps bracket the delay of 2 seconds: at 1.9 the intro must still be showing, and at
    // 2.1 all its pieces must be off.
    Step(1.9);
    EXPECT_TRUE(camera.ActiveSelf());
    Step(0.2);
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_FALSE(dummy.ActiveSelf());
    EXPECT_FALSE(piece.ActiveSelf());
    // One more frame lets the removal of the component take effect. The level object itself stays.
    Frame();
    EXPECT_EQ(level.GetComponent<LevelIntro>(), nullptr) << "it plays once";
}

TEST_F(LevelSetUpTest, ThePhoneCallMovesToOneMarkerPairKeepingRotations) {
    auto& place = world.CreateObject("RandomPosition").AddComponent<SetRandomPosition>();
    // Marker pair i stands at x = 10 i, with the camera marker at height 2 and z -4. The x of
    // either one therefore names its pair.
    for (int i = 0; i < 4; ++i) {
        GameObject& girl = world.CreateObject("Girl" + std::to_string(i));
        girl.GetTransform().SetPosition({float(i * 10), 0, 0});
        GameObject& cam = world.CreateObject("Cam" + std::to_string(i));
        cam.GetTransform().SetPosition({float(i * 10), 2, -4});
        place.DummyPlayer.push_back(girl.GetTransform());
        place.Camera.push_back(cam.GetTransform());
    }
    GameObject& player = world.CreateObject("CallGirl");
    GameObject& camera = world.CreateObject("Camera");
    // The markers are left unrotated, so a placement that copied their rotation would turn this 45
    // into 0.
    camera.GetTransform().SetEulerAngles({0, 45, 0});
    std::set<int> seen;
    // With four equally likely pairs, the chance that a given one is missed in 64 draws is 0.75 to
    // the 64th, about 1 in 100 million, so a random failure is not a concern.
    for (int draw = 0; draw < 64; ++draw) {
        place.SetPostionNow(player.GetTransform(), camera.GetTransform());
        const engine::Vec3 girl = player.GetTransform().Position();
        EXPECT_EQ(camera.GetTransform().Position(), engine::Vec3(girl.x, 2, -4)) << "the same pair";
        // Dividing by 10 turns the position back into the pair number, for example 30 into 3.
        seen.insert(static_cast<int>(girl.x) / 10);
    }
    EXPECT_EQ(seen.size(), 4u) << "every pair can be drawn";
    EXPECT_NEAR(camera.GetTransform().EulerAngles().y, 45, 1e-3);
}

TEST_F(LevelSetUpTest, UnpairedMarkersLeaveThePhoneCallWhereItIs) {
    // The capture has to exist before the call, since it is what the message is read from
    // afterwards.
    engine::LogCapture log;
    engine::test::QuietStderr quiet;
    auto& place = world.CreateObject("RandomPosition").AddComponent<SetRandomPosition>();
    // One player marker and no camera marker: the lists differ in length, so no pair can be formed
    // and nothing may move.
    place.DummyPlayer.push_back(world.CreateObject("Girl").GetTransform());
    GameObject& player = world.CreateObject("CallGirl");
    player.GetTransform().SetPosition({1, 2, 3});
    place.SetPostionNow(player.GetTransform(), world.CreateObject("Camera").GetTransform());
    EXPECT_EQ(player.GetTransform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(log.Contains("DummyPlayer holds 1 markers and Camera 0")) << log.Text();
}

TEST_F(LevelSetUpTest, TheIntroCameraKeepsLookingAtItsTarget) {
    GameObject& target = world.CreateObject("CallGirl");
    target.GetTransform().SetPosition({10, 0, 10});
    auto& look = world.CreateObject("Camera").AddComponent<CutSceneCamera>();
    look.target = target.GetTransform();
    Frame();
    // The camera stands at the origin, so a target at (10, 0, 10) lies at 45 degrees and one at
    // (-10, 0, 0) at 270.
    EXPECT_NEAR(look.GetTransform().EulerAngles().y, 45, 1e-3);
    target.GetTransform().SetPosition({-10, 0, 0});
    Frame();
    EXPECT_NEAR(look.GetTransform().EulerAngles().y, 270, 1e-3);
    // The target now moves to straight ahead, heading 0. A camera that still followed would leave
    // 270.
    look.SetEnabled(false);
    target.GetTransform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_NEAR(look.GetTransform().EulerAngles().y, 270, 1e-3) << "disabled, it holds still";
}

}  // namespace
}  // namespace game
