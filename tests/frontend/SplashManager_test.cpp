#include "frontend/SplashManager.h"

#include "platform/store/Store.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace game {
namespace {

class SplashManagerTest : public engine::test::SceneFixture {
protected:
    SplashManagerTest()
        : dir(std::filesystem::temp_directory_path() / ("washtown-splash-" + std::to_string(::getpid()))),
          store((std::filesystem::create_directories(dir), dir / "prefs.sqlite")) {
        engine::Store::SetCurrent(&store);
    }
    ~SplashManagerTest() override {
        engine::Store::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::Store store;
};

TEST_F(SplashManagerTest, ATesterSplashWipesTheSavedProgressAtEveryStart) {
    store.SetInt("COINSEARNED", 900);
    store.SetInt("player3", 1);
    auto& splash = world.CreateObject("Splash").AddComponent<SplashManager>();
    splash.deletePrefs = true;
    Frame();
    EXPECT_TRUE(store.All().empty());
}

TEST_F(SplashManagerTest, AnOrdinarySplashKeepsIt) {
    store.SetInt("COINSEARNED", 900);
    world.CreateObject("Splash").AddComponent<SplashManager>();
    Step(4);
    EXPECT_EQ(store.GetInt("COINSEARNED"), 900);
}

}  // namespace
}  // namespace game
