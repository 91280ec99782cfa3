#include "platform/render/UiGeometry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Sums half the absolute cross product of each triangle, so winding doesn't matter, but
// overlapping triangles count twice. Writing the bound as i + 2 keeps an empty list from wrapping
// the unsigned size below zero.
float Area(const std::vector<UiVertex>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

const UiRect kRect{{100, 50}, {300, 150}};  // 200 x 100, centre (200, 100)

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    float areaShare;  // of the rect
};

class Fill : public testing::TestWithParam<FillCase> {};

// Area alone would accept triangles in the wrong place, so each vertex must also lie in the rect.
// Contains has to count the edges as inside, since a full fill has a corner at (300, 150).
TEST_P(Fill, CoversItsShareOfTheRect) {
    const FillCase& c = GetParam();
    const auto triangles = FillTriangles(kRect, c.method, c.amount);
    EXPECT_EQ(triangles.size() % 3, 0u);
    EXPECT_NEAR(Area(triangles), c.areaShare * 200 * 100, 1e-1);
    for (const UiVertex& v : triangles) {
        EXPECT_TRUE(kRect.Contains(v.position)) << v.position.x << ", " << v.position.y;
        // The sprite is cut, not squeezed: each corner's texture coordinate is where it is in the rect.
        EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-5);
        EXPECT_NEAR(v.uv.y, (v.position.y - 50) / 100, 1e-5);
    }
}

// None ignores the amount, and the other methods clamp it to 0..1. An eighth of the radial sweep
// covers 2500 of 20000 because it reaches the rect's corner; a true 45 degree ray from the centre
// would leave at (250, 150) and cover only 1250.
INSTANTIATE_TEST_SUITE_P(Fills, Fill, testing::Values(
    FillCase{"NoneIsWhole", FillMethod::None, 0.2f, 1},
    FillCase{"HorizontalHalf", FillMethod::Horizontal, 0.5f, 0.5f},
    FillCase{"VerticalThird", FillMethod::Vertical, 0.3f, 0.3f},
    FillCase{"HorizontalEmpty", FillMethod::Horizontal, 0, 0},
    FillCase{"HorizontalAboveOneIsFull", FillMethod::Horizontal, 1.7f, 1},
    FillCase{"VerticalBelowZeroIsEmpty", FillMethod::Vertical, -0.5f, 0},
    FillCase{"RadialQuarter", FillMethod::Radial360, 0.25f, 0.25f},
    FillCase{"RadialEighth", FillMethod::Radial360, 0.125f, 0.125f},
    FillCase{"RadialHalf", FillMethod::Radial360, 0.5f, 0.5f},
    FillCase{"RadialThreeQuarters", FillMethod::Radial360, 0.75f, 0.75f},
    FillCase{"RadialFull", FillMethod::Radial360, 1, 1},
    FillCase{"RadialEmpty", FillMethod::Radial360, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits are the rect's low edge plus a quarter of its size: 100 + 50 = 150 across and 50 + 25
// = 75 up. The small allowance is for float rounding.
TEST(FillGeometry, HorizontalGrowsFromTheLeftAndVerticalFromTheBottom) {
    for (const UiVertex& v : FillTriangles(kRect, FillMethod::Horizontal, 0.25f)) EXPECT_LE(v.position.x, 150.0f + 1e-4f);
    for (const UiVertex& v : FillTriangles(kRect, FillMethod::Vertical, 0.25f)) EXPECT_LE(v.position.y, 75.0f + 1e-4f);
}

TEST(FillGeometry, RadialSweepsClockwiseFromTheTop) {
    // A quarter is the top-right quarter of the rect.
    for (const UiVertex& v : FillTriangles(kRect, FillMethod::Radial360, 0.25f)) {
        EXPECT_GE(v.position.x, 200 - 1e-4f);
        EXPECT_GE(v.position.y, 100 - 1e-4f);
    }
    // An eighth stops at the top-right corner: its far edge runs from the centre to (300, 150).
    const auto eighth = FillTriangles(kRect, FillMethod::Radial360, 0.125f);
    // Calling back() on an empty vector is undefined, so the test must stop here if no triangles
    // came back.
    ASSERT_FALSE(eighth.empty());
    // Relies on the list ending with the vertex where the sweep stops; a change in the order of
    // the triangles would break this even if the shape stayed right.
    const Vec2 end = eighth.back().position;
    EXPECT_NEAR(end.x, 300, 1e-3);
    EXPECT_NEAR(end.y, 150, 1e-3);
    // Just past half, the edge has come round through the bottom to the left of the centre.
    const Vec2 past = FillTriangles(kRect, FillMethod::Radial360, 0.55f).back().position;
    EXPECT_LT(past.x, 200);
    EXPECT_NEAR(past.y, 50, 1e-3);
}

// Every character is 10 units wide.
float Measure(std::string_view run) { return float(run.size()) * 10; }

struct WrapCase {
    const char* name;
    const char* text;
    bool wrap;
    float width;
    std::vector<std::string> lines;
};

class Wrap : public testing::TestWithParam<WrapCase> {};

// LayoutLines gets its widths only through the Measure callback, so the widths in the cases are in
// units of ten per character.
TEST_P(Wrap, BreaksLines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(LayoutLines(c.text, c.wrap, c.width, Measure), c.lines);
}

// At width 90, "Wash the" takes 80 and fits, while adding " car" makes 120 and breaks; the space
// at the break belongs to neither line. A width equal to the limit still fits. A word that is too
// long overflows instead of being split, and empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(Texts, Wrap, testing::Values(
    WrapCase{"FitsOnOneLine", "Wash the car", true, 200, {"Wash the car"}},
    WrapCase{"WrapsBetweenWords", "Wash the car now", true, 90, {"Wash the", "car now"}},
    WrapCase{"ExactWidthFits", "Wash the", true, 80, {"Wash the"}},
    WrapCase{"ALongWordKeepsItsOwnLine", "a Supercalifragilistic b", true, 50, {"a", "Supercalifragilistic", "b"}},
    WrapCase{"ExplicitBreaks", "Level 3\nComplete", false, 20, {"Level 3", "Complete"}},
    WrapCase{"ExplicitBreaksAndWrapping", "one two\nthree four", true, 50, {"one", "two", "three", "four"}},
    WrapCase{"AnEmptyLineStays", "top\n\nbottom", true, 500, {"top", "", "bottom"}},
    WrapCase{"NoWrapOverflows", "Wash the car now", false, 30, {"Wash the car now"}},
    WrapCase{"Empty", "", true, 100, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    TextAnchor alignment;
    Vec2 firstLine;  // bottom-left of the first of two lines 40 wide, 20 high
};

class Align : public testing::TestWithParam<AlignCase> {};

// The two lines form a block 40 high. At the top the first line's bottom is 150 - 20 = 130, in the
// middle the block spans 80 to 120 so it is 100, and at the bottom it is 50 + 20 = 70. Across, the
// line starts at 100, 100 + (200 - 40) / 2 = 180 or 300 - 40 = 260. The second line is one line
// height lower, as y points up.
TEST_P(Align, PlacesTheBlockAndEachLine) {
    const AlignCase& c = GetParam();
    // kRect: x 100..300, y 50..150.
    const Vec2 first = LinePosition(kRect, c.alignment, 40, 20, 0, 2);
    const Vec2 second = LinePosition(kRect, c.alignment, 40, 20, 1, 2);
    EXPECT_EQ(first, c.firstLine);
    EXPECT_EQ(second, c.firstLine - Vec2(0, 20));
}

std::string AlignName(const testing::TestParamInfo<AlignCase>& info) {
    // Indexed by the enum's value, so the names must stay in the order of TextAnchor, one for each
    // alignment.
    static const char* const kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return kNames[static_cast<int>(info.param.alignment)];
}

INSTANTIATE_TEST_SUITE_P(NineAlignments, Align, testing::Values(
    AlignCase{TextAnchor::UpperLeft, {100, 130}}, AlignCase{TextAnchor::UpperCenter, {180, 130}},
    AlignCase{TextAnchor::UpperRight, {260, 130}}, AlignCase{TextAnchor::MiddleLeft, {100, 100}},
    AlignCase{TextAnchor::MiddleCenter, {180, 100}}, AlignCase{TextAnchor::MiddleRight, {260, 100}},
    AlignCase{TextAnchor::LowerLeft, {100, 70}}, AlignCase{TextAnchor::LowerCenter, {180, 70}},
    AlignCase{TextAnchor::LowerRight, {260, 70}}),
    AlignName);

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FillGeometry, ARotatedRectTurnsAboutItsPivotAndKeepsItsTexture) {
    auto triangles = FillTriangles(kRect, FillMethod::None, 1);
    const auto before = triangles;
    RotateAbout(triangles, 90, {200, 100});
    ASSERT_EQ(triangles.size(), before.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // A quarter turn counter-clockwise takes an offset (x, y) to (-y, x): the corner (300,
        // 150) is (100, 50) from the pivot and ends at (150, 200). The texture coordinates must
        // come through unchanged, so the picture turns with the rect.
        const Vec2 d = before[i].position - Vec2(200, 100);
        EXPECT_NEAR(triangles[i].position.x, 200 - d.y, 1e-3);  // counter-clockwise
        EXPECT_NEAR(triangles[i].position.y, 100 + d.x, 1e-3);
        EXPECT_EQ(triangles[i].uv, before[i].uv);
    }
    EXPECT_NEAR(Area(triangles), 200 * 100, 1e-1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// This function shares its name with the fixture class above and hides it from here on, so tests
// that use the fixture must stay above this point.
UiDrawItem Fill(Color color, UiRect rect = kReferenceRect) {
    UiDrawItem item;
    item.rect = rect;
    item.color = color;
    return item;
}

// What a stack of fills makes of a pixel of colour UNDER, one channel: the blending the renderer does.
float Blend(const std::vector<UiDrawItem>& items, float under) {
    for (const UiDrawItem& item : items) under = item.color.r * item.color.a + under * (1.0f - item.color.a);
    return under;
}

TEST(MergeScreenFills, StackedTranslucentFillsBecomeOneThatBlendsTheSame) {
    // Over black the first fill gives 0.12 and the second 0.45 + 0.06 = 0.51. Together they let
    // through 0.4 * 0.5 = 0.2 of what is below, so the single fill needs alpha 0.8 and red 0.51 /
    // 0.8 = 0.6375.
    std::vector<UiDrawItem> items = {Fill({0.2f, 0, 0, 0.6f}), Fill({0.9f, 0, 0, 0.5f})};
    const std::vector<UiDrawItem> before = items;
    // False although two items became one: the result does not report a merge. The opaque fill in
    // the next test is what turns it true.
    EXPECT_FALSE(MergeScreenFills(items));
    ASSERT_EQ(items.size(), 1u);
    for (const float under : {0.0f, 0.5f, 1.0f}) EXPECT_NEAR(Blend(items, under), Blend(before, under), 1e-5f) << under;
}

TEST(MergeScreenFills, AnOpaqueFillHidesWhatCameBeforeIt) {
    UiDrawItem words;
    words.kind = UiDrawItem::Kind::Text;
    words.text = "Loading";
    // The opaque fill removes both the translucent one and the small white rect under it, while
    // the text drawn after it must survive in its place.
    std::vector<UiDrawItem> items = {Fill({0, 0, 0, 0.6f}), Fill({1, 1, 1, 1}, {{10, 10}, {50, 50}}),
                                     Fill({0.06f, 0.09f, 0.16f, 1}), words};
    EXPECT_TRUE(MergeScreenFills(items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].color, (Color{0.06f, 0.09f, 0.16f, 1}));
    EXPECT_EQ(items[1].text, "Loading");
}

TEST(MergeScreenFills, LeavesWhatIsNotAPlainFillOfTheWholeScreen) {
    UiDrawItem sprite = Fill({1, 1, 1, 1});
    sprite.sprite = "hud/button.png";
    UiDrawItem clipped = Fill({1, 1, 1, 1});
    clipped.clip = {{0, 0}, {640, 720}};
    UiDrawItem partFilled = Fill({1, 1, 1, 1});
    partFilled.fillMethod = FillMethod::Horizontal;
    partFilled.fillAmount = 0.5f;
    UiDrawItem turned = Fill({1, 1, 1, 1});
    turned.rotation = 10;
    // Each item is opaque and misses being a plain full-screen fill by one property; the last is
    // 20 units short in height.
    const UiDrawItem cases[] = {sprite, clipped, partFilled, turned, Fill({1, 1, 1, 1}, {{0, 0}, {1280, 700}})};
    for (const UiDrawItem& item : cases) {
        // The outer two fills could merge if they were neighbours. Joining them across the item
        // would change what is drawn over it, so all three must remain.
        std::vector<UiDrawItem> items = {Fill({0, 0, 0, 0.5f}), item, Fill({0, 0, 0, 0.5f})};
        EXPECT_FALSE(MergeScreenFills(items));
        EXPECT_EQ(items.size(), 3u);
    }
}

}  // namespace
}  // namespace engine
