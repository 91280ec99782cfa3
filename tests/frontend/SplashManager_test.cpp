/*
 * Checks that the splash clears the whole store on start when deletePrefs is set and otherwise
 * leaves saved progress alone.
 */
#include "frontend/SplashManager.h"

#include "platform/store/Store.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>


namespace game {
namespace {

class SplashManagerTest : public engine::test::SceneFixture {
protected:
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
};

TEST_F(SplashManagerTest, ATesterSplashWipesTheSavedProgressAtEveryStart) {
    store.SetInt("COINSEARNED", 900);
    store.SetInt("player3", 1);
    auto& splash = world.CreateObject("Splash").AddComponent<SplashManager>();
    // The flag must be set before the first frame, because the wipe happens at start.
    splash.deletePrefs = true;
    Frame();
    EXPECT_TRUE(store.All().empty());
}

TEST_F(SplashManagerTest, AnOrdinarySplashKeepsIt) {
    store.SetInt("COINSEARNED", 900);
    world.CreateObject("Splash").AddComponent<SplashManager>();
    // Four seconds, rather than one frame, also rule out a later wipe.
    Step(4);
    EXPECT_EQ(store.GetInt("COINSEARNED"), 900);
}

}  // namespace
}  // namespace game
