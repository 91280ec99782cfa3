/*
 * Pins down how a window is fitted round the 1280 x 720 reference picture and how a stored quality
 * number becomes renderer settings. Letterbox::Fit yields one scale and one origin, and both
 * mapping directions are checked against hand-worked windows and then against each other. On the
 * quality side a number is read from the store, reduced to a known level and looked up as a set of
 * limits. The two coordinate systems differ in direction: window y runs down from the top,
 * reference y runs up from the bottom.
 */
#include "platform/render/Screen.h"

#include "platform/store/Store.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

struct FitCase {
    const char* name;
    float width, height;
    float scale;
    Vec2 origin;  // window pixels of the reference's top-left corner
};

class LetterboxFit : public testing::TestWithParam<FitCase> {};

// Checks scale and origin first, then the same facts through ToWindow. The bars are equal on
// opposite sides, so the far corner must land at the window's size minus the origin: for 1600 x
// 720 that is x = 1600 - 160 = 1440.
TEST_P(LetterboxFit, ScalesAsLargeAsFitsAndCentres) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.origin.x, c.origin.x);
    EXPECT_FLOAT_EQ(box.origin.y, c.origin.y);
    // The reference's corners land on the picture's, inside the window.
    const Vec2 topLeft = box.ToWindow({0, 720});
    const Vec2 bottomRight = box.ToWindow({1280, 0});
    EXPECT_FLOAT_EQ(topLeft.x, c.origin.x);
    EXPECT_FLOAT_EQ(topLeft.y, c.origin.y);
    EXPECT_FLOAT_EQ(bottomRight.x, c.width - c.origin.x);
    EXPECT_FLOAT_EQ(bottomRight.y, c.height - c.origin.y);
}

// The scale is the smaller of width / 1280 and height / 720, and half of what is left over goes to
// each side. For 2400 x 1080 the ratios are 1.875 and 1.5, so the picture is 1920 wide and (2400 -
// 1920) / 2 = 240 remains on the left. Each name becomes part of a test name, so it must be unique
// and hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit, testing::Values(
    FitCase{"Reference", 1280, 720, 1, {0, 0}},
    FitCase{"HighDpi", 2560, 1440, 2, {0, 0}},
    FitCase{"WideBarsAtTheSides", 1600, 720, 1, {160, 0}},
    FitCase{"TallBarsAboveAndBelow", 1280, 1024, 1, {0, 152}},
    FitCase{"SmallerThanTheReference", 640, 480, 0.5f, {0, 60}},
    FitCase{"PhoneOnItsSide", 2400, 1080, 1.5f, {240, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a scale of 1 and a bar of 160 the results are whole numbers, which is why exact comparison
// works here.
TEST(Letterbox, MapsWindowPixelsToTheReferenceWithYUp) {
    const Letterbox box = Letterbox::Fit(1600, 720);
    // The window's top-left pixel of the picture is the reference's top-left, y up from the bottom.
    EXPECT_EQ(box.ToReference({160, 0}), Vec2(0, 720));
    EXPECT_EQ(box.ToReference({1440, 720}), Vec2(1280, 0));
    EXPECT_EQ(box.ToReference({800, 360}), Vec2(640, 360));
    // A click on a bar lies outside the reference, so no button there is hit.
    EXPECT_LT(box.ToReference({80, 360}).x, 0);
    // Positions on the bars are not clamped to the picture: x = 80 gives 80 - 160 = -80, and x =
    // 1500 gives 1340, past the right edge.
    EXPECT_GT(box.ToReference({1500, 360}).x, 1280);
}

// The sizes include tall windows and one with an awkward scale (333 / 1280), where the division
// rounds, so the comparison allows a small error.
TEST(Letterbox, RoundTripsEveryWay) {
    for (const Vec2 window : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(800, 1200), Vec2(333, 777)}) {
        const Letterbox box = Letterbox::Fit(window.x, window.y);
        for (const Vec2 reference : {Vec2(0, 0), Vec2(1280, 720), Vec2(12.5f, 700), Vec2(640, 1)}) {
            const Vec2 back = box.ToReference(box.ToWindow(reference));
            EXPECT_NEAR(back.x, reference.x, 1e-3) << window.x << "x" << window.y;
            EXPECT_NEAR(back.y, reference.y, 1e-3) << window.x << "x" << window.y;
        }
    }
}

// A size of 0 x 0 would give a scale of 0 by the plain formula, and mapping back divides by the
// scale. The result here need only be finite, not meaningful.
TEST(Letterbox, AMinimisedWindowStaysFinite) {
    const Letterbox box = Letterbox::Fit(0, 0);
    const Vec2 p = box.ToReference({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// Numbers other than 1, 3 and 6 become 6, including those in between: 2 and 5 are not rounded to a
// neighbour.
TEST(Screen, QualityIsOneThreeOrSix) {
    const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {6, 6}, {0, 6}, {2, 6}, {5, 6}, {7, 6}, {-1, 6}};
    for (const auto& [stored, level] : cases) EXPECT_EQ(QualityLevel(stored), level) << stored;
}

TEST(Screen, EachQualityLevelAsksLessOfTheRendererThanTheOneAbove) {
    struct Case {
        int stored;
        float renderScale, drawDistance;
        bool fog;
        int particleStep;
        float detailPixels, farFormDistance;
        int shadowResolution;
        float shadowReach;
        bool softShadows, smoothShadows, rim, smoothStretch;
    };
    // The values fill Case by position, so a new field needs its value at the same place in each
    // row.
    const Case cases[] = {{6, 1.0f, 0.0f, true, 1, 0.0f, 100.0f, 2048, 70.0f, false, true, true, true},
                          {3, 0.75f, 400.0f, true, 1, 2.0f, 50.0f, 1024, 50.0f, false, false, true, true},
                          {1, 0.75f, 300.0f, false, 2, 3.0f, 30.0f, 0, 0.0f, false, false, false, false},
                          // an unknown level draws as 6
                          {2, 1.0f, 0.0f, true, 1, 0.0f, 100.0f, 2048, 70.0f, false, true, true, true}};
    for (const Case& c : cases) {
        const QualitySettings settings = SettingsForQuality(c.stored);
        EXPECT_FLOAT_EQ(settings.renderScale, c.renderScale) << c.stored;
        EXPECT_FLOAT_EQ(settings.drawDistance, c.drawDistance) << c.stored;
        EXPECT_EQ(settings.fog, c.fog) << c.stored;
        EXPECT_EQ(settings.particleStep, c.particleStep) << c.stored;
        EXPECT_FLOAT_EQ(settings.detailPixels, c.detailPixels) << c.stored;
        EXPECT_FLOAT_EQ(settings.farFormDistance, c.farFormDistance) << c.stored;
        EXPECT_EQ(settings.shadowResolution, c.shadowResolution) << c.stored;
        EXPECT_FLOAT_EQ(settings.shadowReach, c.shadowReach) << c.stored;
        EXPECT_EQ(settings.softShadows, c.softShadows) << c.stored;
        EXPECT_EQ(settings.smoothShadows, c.smoothShadows) << c.stored;
        EXPECT_EQ(settings.rim, c.rim) << c.stored;
        EXPECT_EQ(settings.smoothStretch, c.smoothStretch) << c.stored;
    }
    // Settings() must follow the screen's own quality field, here set directly without a store.
    Screen screen;
    screen.quality = 3;
    EXPECT_FLOAT_EQ(screen.Settings().renderScale, 0.75f);
}

// The reads share one Screen, so the order matters: quality is 1 before the string is stored,
// which shows that a failed read sets 6 again instead of keeping the last good value. A null store
// is accepted too.
TEST(Screen, ReadsQualityFromTheStoreAndDefaultsToSix) {
    test::TempStore prefs(test::TempStore::Use::Own);
    Store& store = prefs.Get();
    Screen screen;
    screen.ReadQuality(&store);
    EXPECT_EQ(screen.quality, 6);
    store.SetInt("Quality", 1);
    screen.ReadQuality(&store);
    EXPECT_EQ(screen.quality, 1);
    store.SetString("Quality", "low");  // another type reads as missing
    screen.ReadQuality(&store);
    EXPECT_EQ(screen.quality, 6);
    screen.ReadQuality(nullptr);
    EXPECT_EQ(screen.quality, 6);
}

// The size is usable before a window has reported one. Resize must carry the new size into the
// safe area, or layout based on that area would keep the old one.
TEST(Screen, HeadlessDefaultsAndTheSafeAreaFollowsTheSize) {
    Screen screen;
    EXPECT_EQ(screen.width, 1280);
    EXPECT_EQ(screen.height, 720);
    EXPECT_FLOAT_EQ(screen.dpi, 160);
    screen.Resize(1920, 1080);
    EXPECT_FLOAT_EQ(screen.safeArea.width, 1920);
    EXPECT_FLOAT_EQ(screen.safeArea.height, 1080);
    EXPECT_FLOAT_EQ(screen.safeArea.x, 0);
}

}  // namespace
}  // namespace engine
