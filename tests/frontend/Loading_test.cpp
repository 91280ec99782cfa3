/*
 * Checks how a loading screen publishes itself through the static Instance: it registers on its
 * first active frame and clears the pointer when destroyed.
 */
#include "frontend/Loading.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class LoadingTest : public engine::test::SceneFixture {};

TEST_F(LoadingTest, TheLoadingScreenRegistersOnceItFirstShowsAndGoesWithIt) {
    engine::GameObject& panel = world.CreateObject("Loading");
    panel.SetActive(false);
    Loading& loading = panel.AddComponent<Loading>();
    Frame();
    EXPECT_EQ(Loading::Instance, nullptr) << "a hidden panel has not started";
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(Loading::Instance, &loading);
    world.Destroy(panel);
    Frame();
    EXPECT_EQ(Loading::Instance, nullptr);
}

TEST_F(LoadingTest, AnOlderScreenGoingLeavesTheNewerRegistered) {
    engine::GameObject& first = world.CreateObject("First");
    first.AddComponent<Loading>();
    Frame();
    Loading& second = world.CreateObject("Second").AddComponent<Loading>();
    Frame();
    // The second screen has taken over Instance by now, so the first must clear the pointer only
    // if it still points to itself.
    world.Destroy(first);
    Frame();
    EXPECT_EQ(Loading::Instance, &second);
}

}  // namespace
}  // namespace game
