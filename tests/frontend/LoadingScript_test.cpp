/*
 * Checks a timed overlay that hides its own object once its time has run out in game time. Each
 * test sets the time before the first frame and then steps the world.
 */
#include "frontend/LoadingScript.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class LoadingScriptTest : public engine::test::SceneFixture {
protected:
    engine::GameObject& Overlay(float seconds) {
        engine::GameObject& overlay = world.CreateObject("Overlay");
        overlay.AddComponent<LoadingScript>().time = seconds;
        return overlay;
    }
};

TEST_F(LoadingScriptTest, NoTimeHidesTheOverlayOnItsFirstFrame) {
    engine::GameObject& overlay = Overlay(0);
    Frame();
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(LoadingScriptTest, TheOverlayStaysItsTimeAndThenHides) {
    engine::GameObject& overlay = Overlay(0.5f);
    // The two steps come to 0.45 s and 0.55 s, one on each side of the 0.5 s limit.
    Step(0.45);
    EXPECT_TRUE(overlay.ActiveSelf());
    Step(0.1);
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(LoadingScriptTest, APausedGameHoldsTheOverlay) {
    engine::GameObject& overlay = Overlay(0.5f);
    Frame();
    world.Time().SetScale(0);
    // Two paused seconds must not count towards the half second.
    Step(2);
    EXPECT_TRUE(overlay.ActiveSelf());
    world.Time().SetScale(1);
    Step(0.5);
    EXPECT_FALSE(overlay.ActiveSelf());
}

}  // namespace
}  // namespace game
