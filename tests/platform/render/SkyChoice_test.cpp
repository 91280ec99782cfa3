// The run's sky and ground palette: the stored setting fixes them, the world's chance picks them
// otherwise (the same seed, the same look), and content's colours come back when the level goes.
#include "platform/render/SkyChoice.h"

#include "platform/core/Random.h"
#include "platform/render/Render.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// The palette's material outlives the world: the choice gives it its colour back when the world
// goes, so it must still be there then (bases are destroyed after the fixture's world).
struct GrassMaterial {
    Material grass{"Grass"};
};

class SkyChoiceTest : protected GrassMaterial, public test::SceneFixture {
protected:
    SkyChoiceTest() {
        grass.SetColor("_Color", {0.3f, 0.6f, 0.2f, 1});
        grass.KeepAsLoaded();
    }

    // A level's objects: a camera, a sun, and the choice of three skies and two palettes.
    SkyChoice& Level(World& into) {
        into.CreateObject("Camera").AddComponent<Camera>();
        into.CreateObject("Sun").AddComponent<Light>();
        auto& choice = into.CreateObject("SkyChoice").AddComponent<SkyChoice>();
        const char* names[] = {"clear", "evening", "overcast"};
        for (int i = 0; i < 3; ++i) {
            SkyLook look;
            look.name = names[i];
            look.skyTop = {0.1f * float(i + 1), 0, 0, 1};
            look.sunIntensity = 0.5f + float(i);
            look.fogStart = 0.1f * float(i + 1);
            choice.skies.push_back(look);
        }
        choice.grounds = {{"summer", {{&grass, {0.3f, 0.6f, 0.2f, 1}}}}, {"autumn", {{&grass, {0.6f, 0.5f, 0.2f, 1}}}}};
        return choice;
    }

    test::TempStore prefs;
};

TEST_F(SkyChoiceTest, TheStoredSettingFixesTheSkyAndTheGround) {
    prefs.Get().SetString("Sky", "overcast");
    prefs.Get().SetString("Ground", "autumn");
    SkyChoice& choice = Level(world);
    Frame();
    EXPECT_EQ(choice.SkyIndex(), 2);
    EXPECT_EQ(choice.GroundIndex(), 1);
    const Camera* camera = world.FindObjectOfType<Camera>();
    EXPECT_FLOAT_EQ(camera->skyTop.r, 0.3f);
    EXPECT_FLOAT_EQ(camera->fogStart, 0.3f);
    EXPECT_FLOAT_EQ(world.FindObjectOfType<Light>()->intensity, 2.5f);
    EXPECT_FLOAT_EQ(grass.GetColor("_Color").r, 0.6f);
}

TEST_F(SkyChoiceTest, TheSameSeedPicksTheSameLookAndSeedsReachEverySky) {
    std::set<int> skies, grounds;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        int picked[2][2];
        for (auto& run : picked) {
            Engine other(kBareWorld);
            other.GetWorld().Chance().Seed(seed);
            SkyChoice& choice = Level(other.GetWorld());
            other.GetWorld().RunFrame(dt);
            run[0] = choice.SkyIndex();
            run[1] = choice.GroundIndex();
        }
        EXPECT_EQ(picked[0][0], picked[1][0]) << "seed " << seed;
        EXPECT_EQ(picked[0][1], picked[1][1]) << "seed " << seed;
        skies.insert(picked[0][0]);
        grounds.insert(picked[0][1]);
    }
    EXPECT_EQ(skies.size(), 3u);
    EXPECT_EQ(grounds.size(), 2u);
}

TEST_F(SkyChoiceTest, AnUnknownNameIsToldAndPickedAtRandomAndRandomMeansAPick) {
    bool unknown = false;
    const std::vector<std::string> names{"clear", "evening", "overcast"};
    EXPECT_EQ(SkyChoice::Pick(names, "evening", 7, unknown), 1);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(SkyChoice::Pick(names, "stormy", 7, unknown), 1);
    EXPECT_TRUE(unknown);
    EXPECT_EQ(SkyChoice::Pick(names, "random", 5, unknown), 2);
    EXPECT_EQ(SkyChoice::Pick(names, "", 3, unknown), 0);
    EXPECT_EQ(SkyChoice::Pick({}, "clear", 3, unknown), -1);

    test::QuietStderr quiet;
    prefs.Get().SetString("Sky", "stormy");
    SkyChoice& choice = Level(world);
    Frame();
    EXPECT_GE(choice.SkyIndex(), 0);
}

TEST_F(SkyChoiceTest, ACameraMadeLaterGetsTheSkyAndTheGroundComesBackWhenTheLevelGoes) {
    prefs.Get().SetString("Sky", "evening");
    prefs.Get().SetString("Ground", "autumn");
    SkyChoice& choice = Level(world);
    Frame();
    Camera& later = world.CreateObject("CutScene").AddComponent<Camera>();
    Step(1.1);
    EXPECT_FLOAT_EQ(later.skyTop.r, 0.2f);
    world.Destroy(choice.GetGameObject());
    Frame();
    EXPECT_FLOAT_EQ(grass.GetColor("_Color").r, 0.3f);
}

}  // namespace
}  // namespace engine
