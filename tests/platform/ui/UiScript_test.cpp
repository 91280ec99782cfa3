// Scenario scripts against real widgets: what a script reads of an image's fill, and touches that
// reach buttons through UiInput as they do in `washtown run`.
#include "platform/content/Script.h"

#include "UiFixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace engine {
namespace {

class UiScriptTest : public test::SceneFixture {
protected:
    // Null until the scene function below has run, so tests read it after Run, not before.
    Image* bar = nullptr;

    // Input and clicks on the scripted queue, as in a script run.
    UiScriptTest() : SceneFixture({.physics = false, .audio = false, .currentInput = false}) {
        world.RegisterScene("UiScriptTest", [this](World& w) {
            GameObject& canvas = w.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& fill = w.CreateObject("Bar", &canvas.GetTransform());
            fill.AddComponent<RectTransform>();
            bar = &fill.AddComponent<Image>();
            bar->fillAmount = 0.5f;
            GameObject& button = w.CreateObject("Go", &canvas.GetTransform());
            auto& rt = button.AddComponent<RectTransform>();
            // Anchors and pivot in the bottom-left corner make anchoredPosition the button's own
            // lower-left corner. The touches below count on 150 150 being inside it and 400 400
            // outside.
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {100, 100};
            button.AddComponent<Image>();
            GameObject& probe = w.CreateObject("Probe");
            probe.AddComponent<test::UiTestProbe>().bar = bar;
            button.AddComponent<Button>().onClick.push_back({Ref<GameObject>(probe), "UiTestProbe", "Click", {}});
        });
        world.SetBuildList({"UiScriptTest"});
    }

    // Empties the stream first, so a message checked afterwards comes from this run. The tests
    // expect 0 when the script passes and 1 when an expectation in it fails.
    int Run(const std::string& text) {
        out_.str("");
        return script::Run(text, "ui.script", world, out_);
    }
    std::ostringstream out_;
};

TEST_F(UiScriptTest, FillIsReadClampedWhereverAScriptReadsIt) {
    // The reads go through the field, the bare component and the probe's reference. 1.5 reads back
    // as 1, and -0.25 as 0.
    const int result = Run(R"(
expect Image.fillAmount == 0.5
set Image.fillAmount 1.5
expect Image.fillAmount == 1
expect Image == 1
expect UiTestProbe.bar == 1
expect UiTestProbe.bar.fillAmount == 1
set Image -0.25
expect Image.fillAmount == 0
expect UiTestProbe.bar == 0
)");
    EXPECT_EQ(result, 0) << out_.str();
    // Stored as written; only reads clamp.
    EXPECT_FLOAT_EQ(bar->fillAmount, -0.25f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
}

TEST_F(UiScriptTest, AClampedReadFailsLikeAnyOther) {
    EXPECT_EQ(Run("set Image.fillAmount 3\nexpect Image.fillAmount == 3\n"), 1);
    EXPECT_THAT(out_.str(), testing::HasSubstr("seen: 1"));
}

TEST_F(UiScriptTest, TouchLinesReachButtonsAndTapStillClicks) {
    // Down and up on the button make click 1. Lifting at 400 400 leaves the count at 1, and the
    // tap makes it 2. The waits let frames run, so queued touches are handled before the count is
    // read.
    const int result = Run(R"(
touch down 150 150
touch up 150 150
wait 0.05
expect UiTestProbe.clicks == 1
touch down 150 150
touch up 400 400
wait 0.05
expect UiTestProbe.clicks == 1
tap Button
expect UiTestProbe.clicks == 2
)");
    EXPECT_EQ(result, 0) << out_.str();
}

}  // namespace
}  // namespace engine
