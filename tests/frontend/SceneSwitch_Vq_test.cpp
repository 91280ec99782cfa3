/*
 * Checks the step from the splash scene to the menu. On start-up the component keeps the screen
 * awake and hands the menu's name to the scene's loader, which does the switch over later frames.
 * Without a loader it logs the reason and stays where it is. Switch is a separate way that needs
 * no loader and takes effect at the next frame.
 */
#include "frontend/SceneSwitch_Vq.h"

#include "platform/render/Screen.h"
#include "platform/ui/SceneLoader.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SceneSwitchTest : public engine::test::SceneFixture {
protected:
    SceneSwitchTest() {
        world.RegisterScene("Splash", [](engine::World& w) { w.CreateObject("SplashRoot"); });
        world.RegisterScene("MenuScene", [](engine::World& w) { w.CreateObject("MenuRoot"); });
        world.SetBuildList({"Splash", "MenuScene"});
        // The flag belongs to the shared screen, so it is cleared first; otherwise the keepAwake
        // checks could pass on an old value.
        engine::Screen::Current().KeepAwake(false);
    }
    ~SceneSwitchTest() override { engine::Screen::Current().KeepAwake(true); }
    engine::LogCapture log;
};

TEST_F(SceneSwitchTest, StartUpLoadsTheMenuThroughTheScenesLoaderAndKeepsTheScreenAwake) {
    // The loader has to exist before the switch's first frame, which is when it is looked up.
    engine::SceneLoader& loader = world.CreateObject("LoadingScreen").AddComponent<engine::SceneLoader>();
    world.CreateObject("Switch").AddComponent<SceneSwitch_Vq>();
    Frame();
    EXPECT_EQ(loader.sceneName, "MenuScene");
    EXPECT_TRUE(engine::Screen::Current().keepAwake);
    Frame(5);
    EXPECT_EQ(world.ActiveScene(), "MenuScene");
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
}

TEST_F(SceneSwitchTest, WithoutALoaderTheSplashStaysAndSaysWhy) {
    world.CreateObject("Switch").AddComponent<SceneSwitch_Vq>();
    Frame(5);
    EXPECT_TRUE(log.Contains("SceneSwitch_Vq on 'Switch': no SceneLoader in the scene")) << log.Text();
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
    EXPECT_TRUE(engine::Screen::Current().keepAwake);
}

TEST_F(SceneSwitchTest, SwitchGoesToTheMenuAtTheNextFrame) {
    world.LoadScene("Splash");
    Frame();
    SceneSwitch_Vq& button = world.CreateObject("Button").AddComponent<SceneSwitch_Vq>();
    // Disabled before its first frame, so that only the direct call to Switch can cause the scene
    // change.
    button.SetEnabled(false);
    button.Switch();
    Frame();
    EXPECT_EQ(world.ActiveScene(), "MenuScene");
}

}  // namespace
}  // namespace game
