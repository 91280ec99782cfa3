// The fade overlay and the timed progress bar, on the gameplay fixture's UI.
#include "stations/FadeImage.h"
#include "stations/FillingImage.h"

#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

class FadeImageTest : public engine::test::SceneFixture {
protected:
    // The members below are initialised before this body runs, so the image already exists here.
    // The overlay is switched off before FadeImage is added, which leaves the first activation to
    // each test.
    FadeImageTest() {
        overlay.SetActive(false);
        image.color = {0.1f, 0.2f, 0.3f, 0};
        overlay.AddComponent<FadeImage>();
    }
    // Declared ahead of image because members initialise in declaration order and image is added
    // to this object.
    GameObject& overlay = world.CreateObject("Fade");
    engine::Image& image = overlay.AddComponent<engine::Image>();
};

TEST_F(FadeImageTest, OneActivationIsOneFadeUpAndBack) {
    overlay.SetActive(true);
    float peak = 0;
    double peakAt = 0, off = -1;
    // Stops at the first frame that finds the overlay off. If that never happens within 180
    // frames, off keeps its -1 and fails the 1.8 check below.
    for (int frame = 1; frame <= 180 && off < 0; ++frame) {
        Frame();
        if (image.color.a > peak) peak = image.color.a, peakAt = frame * dt;
        if (!overlay.ActiveSelf()) off = frame * dt;
    }
    EXPECT_NEAR(peak, 0.9f, 1.0f / 60);
    // A peak of 0.9 reached after 0.9 s means alpha climbs by one per second; falling at the same
    // rate brings it back to zero at 1.8 s.
    EXPECT_NEAR(peakAt, 0.9, 2 * dt);
    EXPECT_NEAR(off, 1.8, 4 * dt) << "about 1.8 seconds, then it switches itself off";
    EXPECT_LE(image.color.a, 0);
    EXPECT_FLOAT_EQ(image.color.b, 0.3f) << "only the alpha fades";
}

TEST_F(FadeImageTest, ItCanBeActivatedAgainAfterACycle) {
    overlay.SetActive(true);
    Step(2);
    ASSERT_FALSE(overlay.ActiveSelf());
    // The previous cycle may leave alpha slightly below zero, so it is reset to make half a second
    // of fading read as 0.5.
    image.color.a = 0;
    overlay.SetActive(true);
    Step(0.5);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_NEAR(image.color.a, 0.5f, 0.03f);
}

TEST_F(FadeImageTest, PausedItHolds) {
    overlay.SetActive(true);
    Step(0.5);
    const float held = image.color.a;
    world.Time().SetScale(0);
    // Three seconds outlast the whole 1.8 s cycle, so a fade that ignored the time scale would
    // have switched the overlay off by now.
    Step(3);
    EXPECT_FLOAT_EQ(image.color.a, held);
    EXPECT_TRUE(overlay.ActiveSelf());
}

class FillingImageTest : public test::LevelStartFixture {};

TEST_F(FillingImageTest, TheBarFillsOverItsSecondsThenGoesAwayASecondLater) {
    Play("free", 1, 0, 0);
    UIManagerObject& ui = *UIManagerObject::instance;
    GameObject& effect = world.CreateObject("Effect3");
    ui.effect3 = &effect;
    // The fill image sits inside the bar, and it is this parent object that is shown and hidden.
    GameObject& bar = ui.paintProgressBar->GetTransform().Parent()->GetGameObject();
    GameObject& owner = world.CreateObject("Station");
    owner.AddComponent<FillingImage>().Fill(2);
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 0);
    Step(1);
    EXPECT_NEAR(ui.paintProgressBar->fillAmount, 0.5f, 0.02f);
    // Now 2.05 s in, just past the 2 s fill. The next step reaches 3.05 s, just past the extra
    // second for which the full bar stays.
    Step(1.05);
    EXPECT_GT(ui.paintProgressBar->fillAmount, 0.98f);
    EXPECT_TRUE(effect.ActiveSelf()) << "full shows the last effect";
    EXPECT_TRUE(bar.ActiveSelf());
    Step(1);
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_FALSE(effect.ActiveSelf());
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 1);
}

TEST_F(FillingImageTest, AZeroDurationStillHidesTheBar) {
    Play("free", 1, 0, 0);
    UIManagerObject& ui = *UIManagerObject::instance;
    GameObject& bar = ui.paintProgressBar->GetTransform().Parent()->GetGameObject();
    world.CreateObject("Station").AddComponent<FillingImage>().Fill(0);
    EXPECT_TRUE(bar.ActiveSelf());
    Step(1.1);
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 1);
}

}  // namespace
}  // namespace game
