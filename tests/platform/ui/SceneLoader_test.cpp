// The loading screen's loader: a background load that shows its progress and arrives, paused or not.
#include "platform/ui/SceneLoader.h"

#include "support/SceneFixture.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"
#include "support/QuietStderr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// A loader with its hidden loading screen and progress image, in a world where "Menu" is
// registered as a scene whose MenuRoot object marks the arrival.
class SceneLoaderTest : public test::SceneFixture {
protected:
    SceneLoaderTest() {
        world.RegisterScene("Menu", [](World& w) { w.CreateObject("MenuRoot"); });
        GameObject& screen = world.CreateObject("Loading");
        screen.SetActive(false);
        this->screen = &screen;
        GameObject& root = world.CreateObject("Loader");
        loader = &root.AddComponent<SceneLoader>();
        loader->screen = screen;
        fill = &world.CreateObject("Fill", &screen.GetTransform()).AddComponent<Image>();
        // Starts at half, so that a reading of 0 right after LoadScene shows that the call itself
        // reset the bar.
        fill->fillAmount = 0.5f;
        loader->progressFill = *fill;
        Frame();
    }
    GameObject* screen = nullptr;
    SceneLoader* loader = nullptr;
    Image* fill = nullptr;
};

TEST_F(SceneLoaderTest, ShowsTheScreenAndTheClimbThenArrives) {
    ASSERT_TRUE(loader->LoadScene("Menu"));
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    std::vector<float> seen;
    // The cap of 10 samples ends the loop if the load never arrives. The second look at MenuRoot
    // comes before the fill is read, because the fill belongs to the scene being left and must not
    // be touched after the arrival.
    while (!world.Find("MenuRoot") && seen.size() < 10) {
        Frame();
        if (world.Find("MenuRoot")) break;
        seen.push_back(fill->FillAmount());
    }
    ASSERT_NE(world.Find("MenuRoot"), nullptr);
    // With fewer than two samples the sorted check below would pass without showing any climb.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.back(), 0.8f);
    EXPECT_EQ(world.Find("Loader"), nullptr) << "the loader leaves with its scene";
}

TEST_F(SceneLoaderTest, ArrivesWhileTheGameIsPaused) {
    // At scale 0 game time stands still, so a load that waited on scaled time would not arrive in
    // these six frames.
    world.Time().SetScale(0);
    loader->LoadScene("Menu");
    Frame(6);
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsSaidAndNothingMoves) {
    LogCapture log;
    test::QuietStderr quiet;
    EXPECT_FALSE(loader->LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("SceneLoader on 'Loader': no scene named 'Nowhere'")) << log.Text();
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(loader->sceneName, "Nowhere");
    // As many frames as the other tests give a load to arrive; the loader is still there after
    // them.
    Frame(6);
    EXPECT_NE(world.Find("Loader"), nullptr);
}

TEST_F(SceneLoaderTest, ContentAndScriptsCallItByName) {
    const TypeInfo* type = TypeRegistry::Find("SceneLoader");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->Call(*loader, "LoadScene", std::string("Menu")));
    Frame(6);
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace engine
