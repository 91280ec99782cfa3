/*
 * Runs a loading bar through scene frames and checks its speed, its stop and its reset. Showing
 * the panel starts the count in stratpoint, which climbs by 60 a second to endpoint, while the
 * image's fill follows at a six-hundredth of the count. Hiding the panel sets both back to zero.
 * The fixture leaves the panel hidden, so a test can set endpoint before the run begins.
 */
#include "frontend/FilledLoading.h"

#include "platform/ui/Widgets.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

class FilledLoadingTest : public engine::test::SceneFixture {
protected:
    // A hidden loading panel: the bar, its fill image as first child and a caption after it.
    FilledLoadingTest()
        : panel(world.CreateObject("Loading")),
          bar(world.CreateObject("LoadingBar", &panel.GetTransform())),
          fill(world.CreateObject("LoadingFill", &bar.GetTransform()).AddComponent<engine::Image>()) {
        world.CreateObject("Caption", &bar.GetTransform()).AddComponent<engine::Text>();
        fill.fillAmount = 0;
        // Hidden before the component is added, so the bar cannot start until a test shows the
        // panel.
        panel.SetActive(false);
        loading = &bar.AddComponent<FilledLoading>();
    }
    // The order matters: members are initialised as declared, and bar needs panel, as fill needs
    // bar.
    GameObject& panel;
    GameObject& bar;
    engine::Image& fill;
    FilledLoading* loading = nullptr;
};

struct BarCase {
    const char* name;
    float endpoint;
};
class FilledLoadingBarTest : public FilledLoadingTest, public testing::WithParamInterface<BarCase> {};

TEST_P(FilledLoadingBarTest, RunsEndpointSixtiethsOfASecondToEndpointSixHundredthsOfTheBar) {
    loading->endpoint = GetParam().endpoint;
    const double seconds = GetParam().endpoint / 60.0;
    panel.SetActive(true);
    EXPECT_EQ(loading->image.Get(), &fill) << "the first child's image";
    Step(seconds / 2);
    // Half the time gives half the final fill: endpoint 300 runs 5 seconds, stands at 0.25 after
    // 2.5 and ends at 0.5.
    EXPECT_NEAR(fill.FillAmount(), GetParam().endpoint / 1200, 0.002) << "a tenth of the bar a second";
    Frame(static_cast<int>(seconds / 2 / dt) - 2);
    EXPECT_LT(loading->stratpoint, loading->endpoint) << "still running two frames before its time";
    Frame(4);
    EXPECT_GE(loading->stratpoint, loading->endpoint);
    const float reached = fill.FillAmount();
    EXPECT_NEAR(reached, GetParam().endpoint / 600, 0.002);
    // A bar that ran on would gain up to 0.3 in this time.
    Step(3);
    EXPECT_FLOAT_EQ(fill.FillAmount(), reached) << "the bar stops at its endpoint";
}

INSTANTIATE_TEST_SUITE_P(Endpoints, FilledLoadingBarTest,
                         testing::Values(BarCase{"Constructed", 50}, BarCase{"HalfTheBar", 300},
                                         BarCase{"NineTenths", 540}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilledLoadingTest, ShowingThePanelLetsAPausedGameRun) {
    // Long enough, at 10 seconds, that the bar is still moving when it is measured.
    loading->endpoint = 600;
    Frame();
    world.Time().SetScale(0);
    // A frame with the panel hidden must leave the pause alone.
    Frame();
    EXPECT_FLOAT_EQ(world.Time().Scale(), 0);
    panel.SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1);
    Step(1);
    EXPECT_NEAR(fill.FillAmount(), 0.1, 0.002) << "scaled time moves the bar again";
}

TEST_F(FilledLoadingTest, HidingThePanelEmptiesTheBarForItsNextShowing) {
    panel.SetActive(true);
    Step(0.5);
    // Makes sure there is something to empty; 0.5 seconds give about 0.05.
    ASSERT_GT(fill.FillAmount(), 0.04f);
    panel.SetActive(false);
    // No frame runs in between, so hiding itself must do the reset.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0);
    EXPECT_FLOAT_EQ(loading->stratpoint, 0);
    panel.SetActive(true);
    Step(0.5);
    EXPECT_NEAR(fill.FillAmount(), 0.05, 0.002) << "a full run again, from empty";
}

TEST_F(FilledLoadingTest, ABarWithoutAFillImageStillCounts) {
    world.Destroy(fill.GetGameObject());
    // After this frame fill refers to a destroyed object, so the rest of the test reads only
    // loading.
    Frame();
    panel.SetActive(true);
    EXPECT_EQ(loading->image.Get(), nullptr) << "the caption is not the first child";
    // The endpoint is the component's own, and the count of about 60 reached in a second has to
    // cover it.
    Step(1);
    EXPECT_GE(loading->stratpoint, loading->endpoint);
    panel.SetActive(false);
    EXPECT_FLOAT_EQ(loading->stratpoint, 0);
}

}  // namespace
}  // namespace game
