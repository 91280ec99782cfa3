/*
 * Checks that showing a branch with OffAllSounds on its root silences the audio sources on the
 * root, on nested objects and on an inactive child, and leaves a source outside the branch alone.
 */
#include "progress/OffAllSounds.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class OffAllSoundsTest : public engine::test::SceneFixture {};

TEST_F(OffAllSoundsTest, TurnsDownEverySourceOfItsBranchOnlyWhenShown) {
    engine::GameObject& set = world.CreateObject("Showroom");
    // Hidden before the component is added, so that its work waits for SetActive(true) below, when
    // the whole branch is in place.
    set.SetActive(false);
    auto& own = set.AddComponent<engine::AudioSource>();
    engine::GameObject& shelf = world.CreateObject("Shelf", &set.GetTransform());
    auto& nested = world.CreateObject("Radio", &shelf.GetTransform()).AddComponent<engine::AudioSource>();
    engine::GameObject& spare = world.CreateObject("Spare", &set.GetTransform());
    spare.SetActive(false);
    auto& hidden = spare.AddComponent<engine::AudioSource>();
    auto& outside = world.CreateObject("Street").AddComponent<engine::AudioSource>();
    set.AddComponent<OffAllSounds>();
    EXPECT_FLOAT_EQ(own.volume, 1.0f) << "nothing happens before the branch is shown";

    set.SetActive(true);
    // Three are own, nested and hidden.
    EXPECT_EQ(set.GetComponent<OffAllSounds>()->AllAudioSource.size(), 3u);
    for (const engine::AudioSource* source : {&own, &nested, &hidden}) EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_FLOAT_EQ(outside.volume, 1.0f);
}

}  // namespace
}  // namespace game
