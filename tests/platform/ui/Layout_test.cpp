/*
 * Checks the UI layout and what is built on it: where rects land on a 1280x720 screen, in which
 * order items are drawn, and which object a point hits. The rects come first because drawing and
 * hit testing both rely on them. The draw tests build lists from small canvases and compare order,
 * colour, source part and rotation, several of them filling one list again to show that nothing
 * old is left in it. Coordinates start at the bottom left with y upwards, and a widget given no
 * shape is a centred 100x100.
 */
#include "platform/ui/Layout.h"

#include "UiFixture.h"

#include <gmock/gmock.h>

#include <ostream>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// UiRect and not move into the unnamed one below. It makes a failed comparison print corners in
// place of raw bytes.
[[maybe_unused]] static void PrintTo(const UiRect& r, std::ostream* out) {
    *out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}

namespace {

using test::RectShape;

// The shape lists the lower anchor, the upper anchor, the pivot, the offset and the size delta, in
// that order. The expected rect is given by its lower left and upper right corners.
struct LayoutCase {
    const char* name;
    RectShape shape;
    UiRect expected;
};

class UiLayoutAnchorTest : public test::UiFixture, public testing::WithParamInterface<LayoutCase> {};
class UiLayoutTest : public test::UiFixture {};

// Each case lays one object out directly on a root canvas (the whole 1280x720 screen).
TEST_P(UiLayoutAnchorTest, PlacesTheRectOnTheScreen) {
    const LayoutCase& c = GetParam();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& object = Widget("Object", canvas, c.shape);
    const UiRect rect = ScreenRect(object);
    EXPECT_NEAR(rect.min.x, c.expected.min.x, 1e-3);
    EXPECT_NEAR(rect.min.y, c.expected.min.y, 1e-3);
    EXPECT_NEAR(rect.max.x, c.expected.max.x, 1e-3);
    EXPECT_NEAR(rect.max.y, c.expected.max.y, 1e-3);
}

// The size is the span of the anchors times the parent's size, plus the size delta. The pivot is
// placed at the matching point between the anchors, plus the offset. For CentredWithOffset the
// pivot lands at (740, 310), and half of 200x40 taken off gives (640, 290). In the last case the
// size is 100 by 720 - 100 = 620, and the pivot on the right edge at x = 320 puts the left edge at
// 220. Nothing is clipped to the screen: the top right anchor with a centre pivot reaches 1380.
INSTANTIATE_TEST_SUITE_P(
    Anchors, UiLayoutAnchorTest,
    testing::Values(
        LayoutCase{"CentredByDefault", {}, {{590, 310}, {690, 410}}},
        LayoutCase{"CentredWithOffset", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 40}},
                   {{640, 290}, {840, 330}}},
        LayoutCase{"StretchFillsTheParent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {{0, 0}, {1280, 720}}},
        LayoutCase{"StretchWithInsets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {{20, 10}, {1260, 710}}},
        LayoutCase{"StretchOffsetFromACornerPivot", {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}},
                   {{5, 5}, {1275, 715}}},
        LayoutCase{"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {{10, 20}, {110, 70}}},
        LayoutCase{"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {{1070, 610}, {1270, 710}}},
        LayoutCase{"TopRightAnchorWithCentrePivot", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
                   {{1180, 670}, {1380, 770}}},
        LayoutCase{"PivotAtTopLeftOfTheCentre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 60}},
                   {{640, 300}, {740, 360}}},
        LayoutCase{"TopStripStretchedAcross", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {{0, 640}, {1280, 720}}},
        LayoutCase{"RightHalfOfTheScreen", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {{640, 0}, {1280, 720}}},
        LayoutCase{"StretchedColumnWithPivotOnTheRightEdge", {{0.25f, 0}, {0.25f, 1}, {1, 0.5f}, {0, 0}, {100, -100}},
                   {{220, 50}, {320, 670}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, NestedRectsStackAndObjectsWithoutOneTakeTheirParents) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = Widget("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    // Anchors that start at half of the panel's 400 width give x from 300 to 500 over its full
    // height.
    GameObject& half = Widget("RightHalf", panel, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The pivot is the top right corner, 10 in from (500, 300) on both axes, so the rect ends at
    // (490, 290) and starts 50 by 20 before that.
    GameObject& corner = Widget("Corner", half, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}});
    GameObject& bare = world.CreateObject("Bare", &half.GetTransform());
    // Its parent has no rect of its own, so it is placed from the corner of the right half, (300,
    // 100), and not from the screen's.
    GameObject& underBare = Widget("UnderBare", bare, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});

    EXPECT_EQ(ScreenRect(panel), (UiRect{{100, 100}, {500, 300}}));
    EXPECT_EQ(ScreenRect(half), (UiRect{{300, 100}, {500, 300}}));
    EXPECT_EQ(ScreenRect(corner), (UiRect{{440, 270}, {490, 290}}));
    EXPECT_EQ(ScreenRect(bare), ScreenRect(half));
    EXPECT_EQ(ScreenRect(underBare), (UiRect{{300, 100}, {310, 110}}));
}

TEST_F(UiLayoutTest, ARootCanvasCoversTheScreenWhateverItsOwnRectSays) {
    GameObject& canvas = MakeCanvas("Canvas");
    auto& own = canvas.AddComponent<RectTransform>();
    // A small size that would show up at once if the root canvas used its own rect.
    own.sizeDelta = {10, 10};
    EXPECT_EQ(ScreenRect(canvas), kReferenceRect);
    // A canvas inside another is laid out like any child.
    GameObject& inner = Widget("Inner", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 200}});
    inner.AddComponent<Canvas>();
    GameObject& child = Widget("Child", inner, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The child fills the inner canvas, not the screen, which shows that a nested canvas keeps the
    // rect its shape gives it.
    EXPECT_EQ(ScreenRect(child), (UiRect{{0, 0}, {300, 200}}));
}

// Reduces a draw list to strings, text as it is and images as their sprite in brackets, so one
// comparison covers both the order and the kinds.
std::vector<std::string> Texts(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> texts;
    for (const UiDrawItem& item : items) texts.push_back(item.kind == UiDrawItem::Kind::Text ? item.text : "[" + item.sprite + "]");
    return texts;
}

// Returns the component so that a caller can go on to change it, as with the disabled label below.
Text& Label(GameObject& object, const std::string& text) {
    auto& t = object.AddComponent<Text>();
    t.text = text;
    return t;
}

TEST_F(UiLayoutTest, DrawsCanvasesBySortingOrderThenTreeOrder) {
    // The canvases are made out of sorting order, so a list that merely followed creation would
    // fail.
    GameObject& top = MakeCanvas("Top", 5);
    GameObject& bottom = MakeCanvas("Bottom", -1);
    GameObject& middle = MakeCanvas("Middle", 0);
    Label(Widget("T", top), "top");
    Label(Widget("B", bottom), "bottom");
    GameObject& m1 = Widget("M1", middle);
    m1.AddComponent<Image>().sprite = "panel";
    // Within one canvas a parent comes before its children, and the whole branch comes before the
    // next sibling.
    Label(Widget("M1a", m1), "m1 child");
    Label(Widget("M2", middle), "m2");
    GameObject& hidden = Widget("Hidden", middle);
    Label(hidden, "hidden");
    // Three ways to draw nothing follow: an inactive object, a disabled component and an empty
    // text. None of them may leave an entry in the list.
    hidden.SetActive(false);
    Label(Widget("Disabled", middle), "disabled").enabled = false;
    Label(Widget("Empty", middle), "");

    EXPECT_THAT(Texts(BuildUiDrawList(world)), testing::ElementsAre("bottom", "[panel]", "m1 child", "m2", "top"));

    // The order is worked out anew for each list, so a changed sorting order takes effect at the
    // next build.
    middle.GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_THAT(Texts(BuildUiDrawList(world)), testing::ElementsAre("bottom", "top", "[panel]", "m1 child", "m2"));
    middle.SetActive(false);
    EXPECT_THAT(Texts(BuildUiDrawList(world)), testing::ElementsAre("bottom", "top"));
}

TEST_F(UiLayoutTest, CanvasGroupsMultiplyAlphaAndHideWhatComesOutClear) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = Widget("Panel", canvas);
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Widget("Inner", panel);
    auto& group = inner.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    auto& image = inner.AddComponent<Image>();
    image.color = Color{1, 0, 0, 0.8f};
    image.fillMethod = FillMethod::Radial360;
    image.fillAmount = 1.7f;

    std::vector<UiDrawItem> items = BuildUiDrawList(world);
    ASSERT_EQ(items.size(), 1u);
    // The alphas of the nested groups and the image multiply: 0.5 * 0.5 * 0.8 = 0.2. The other
    // channels stay as they were.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.0f);
    EXPECT_EQ(items[0].fillMethod, FillMethod::Radial360);
    // Fill amounts are limited to 0 to 1 in the draw item, so 1.7 becomes 1 and, further down, -3
    // becomes 0.
    EXPECT_FLOAT_EQ(items[0].fillAmount, 1.0f);
    EXPECT_EQ(items[0].rect, (UiRect{{590, 310}, {690, 410}}));

    image.fillAmount = -3;
    BuildUiDrawList(world, items);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.0f);

    // A group at alpha 0 takes the item out of the list altogether, where a clear item could have
    // been left in.
    group.alpha = 0;
    BuildUiDrawList(world, items);
    EXPECT_TRUE(items.empty());
}

TEST_F(UiLayoutTest, AnImageShowsThePartOfItsSpriteItNames) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& map = Widget("Map", canvas);
    auto& image = map.AddComponent<Image>();
    image.sprite = "map.png";
    // The part runs from a quarter to three quarters across and covers half of the height.
    image.sourceMin = {0.25f, 0.5f};
    image.sourceMax = {0.75f, 1.0f};
    GameObject& plain = Widget("Plain", canvas);
    plain.AddComponent<Image>().sprite = "icon.png";

    std::vector<UiDrawItem> items = BuildUiDrawList(world);
    ASSERT_EQ(items.size(), 2u);
    // The rect's corners and centre show the part's corners and centre.
    EXPECT_EQ(items[0].SourceUv({0, 0}), Vec2(0.25f, 0.5f));
    EXPECT_EQ(items[0].SourceUv({1, 1}), Vec2(0.75f, 1.0f));
    // A point in the rect is mapped in proportion into the part: 0.25 + 0.5 * 0.5 = 0.5 across and
    // 0.5 + 0.5 * 0.5 = 0.75 up.
    EXPECT_EQ(items[0].SourceUv({0.5f, 0.5f}), Vec2(0.5f, 0.75f));
    EXPECT_EQ(items[1].SourceUv({0.5f, 0.5f}), Vec2(0.5f, 0.5f)) << "an image that names no part shows the whole";

    // A reused item keeps no part from the image it drew before.
    map.SetActive(false);
    BuildUiDrawList(world, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].sprite, "icon.png");
    // The list's first item showed part of the map before. For the icon it has to be back to the
    // whole sprite, so the corner (1, 1) maps to itself.
    EXPECT_EQ(items[0].SourceUv({1, 1}), Vec2(1, 1));
}

TEST_F(UiLayoutTest, AReusedListDropsWhatNoLongerShowsAndKeepsNoStaleFields) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& a = Widget("A", canvas);
    a.AddComponent<Image>().sprite = "a-sprite";
    GameObject& b = Widget("B", canvas);
    Label(b, "b");
    std::vector<UiDrawItem> items;
    BuildUiDrawList(world, items);
    ASSERT_EQ(items.size(), 2u);

    // With the image gone, the label moves into the list position the image had. That item now
    // changes kind, and a sprite name left in it would be stale.
    a.SetActive(false);
    BuildUiDrawList(world, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[0].text, "b");
    EXPECT_EQ(items[0].sprite, "");
}

// An outlined label draws eight copies in the outline's colour round it, behind it; the group's
// alpha dims them with the text, and a clear colour or no width draws the text alone.
TEST_F(UiLayoutTest, AnOutlinedTextDrawsItsRimBehindIt) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = Widget("Panel", canvas);
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    Text& label = Label(Widget("Label", panel), "GO");
    label.color = Color{1, 1, 1, 1};
    label.outlineColor = Color{0, 0, 0, 0.8f};
    label.outlineWidth = 3;
    label.fontSize = 40;
    Label(Widget("After", canvas), "after");

    std::vector<UiDrawItem> items = BuildUiDrawList(world);
    // Eight copies for the rim, the text itself, and the label outside the group.
    ASSERT_EQ(items.size(), 10u);
    const UiRect plain{{590, 310}, {690, 410}};
    std::vector<Vec2> shifts;
    for (std::size_t i = 0; i < 8; ++i) {
        const UiDrawItem& rim = items[i];
        EXPECT_EQ(rim.kind, UiDrawItem::Kind::Text);
        EXPECT_EQ(rim.text, "GO");
        EXPECT_EQ(rim.fontSize, 40);
        EXPECT_FLOAT_EQ(rim.color.r, 0.0f);
        // The outline's own alpha of 0.8 times the group's 0.5.
        EXPECT_FLOAT_EQ(rim.color.a, 0.4f);
        EXPECT_EQ(rim.rect.Size(), plain.Size());
        shifts.push_back(rim.rect.min - plain.min);
    }
    // The order among the copies doesn't matter, only that each direction appears once. A diagonal
    // copy moves by the full width on both axes.
    EXPECT_THAT(shifts, testing::UnorderedElementsAre(Vec2(-3, -3), Vec2(0, -3), Vec2(3, -3), Vec2(-3, 0), Vec2(3, 0),
                                                      Vec2(-3, 3), Vec2(0, 3), Vec2(3, 3)));
    EXPECT_EQ(items[8].rect, plain) << "the text itself comes last, in front of its rim";
    EXPECT_FLOAT_EQ(items[8].color.r, 1.0f);
    // The text is fully opaque by itself, so only the group's 0.5 remains.
    EXPECT_FLOAT_EQ(items[8].color.a, 0.5f);
    EXPECT_EQ(items[9].text, "after");

    label.outlineWidth = 0;
    EXPECT_THAT(Texts(BuildUiDrawList(world)), testing::ElementsAre("GO", "after"));
    // The width is set again first, so that the clear colour alone has to suppress the rim.
    label.outlineWidth = 2;
    label.outlineColor.a = 0;
    EXPECT_THAT(Texts(BuildUiDrawList(world)), testing::ElementsAre("GO", "after"));
}

TEST_F(UiLayoutTest, ATurnedObjectCarriesItsTurnAboutItsPivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& wheel = Widget("Wheel", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 100}});
    wheel.AddComponent<Image>();
    wheel.GetTransform().SetLocalEulerAngles({0, 0, -45});
    const std::vector<UiDrawItem> items = BuildUiDrawList(world);
    ASSERT_EQ(items.size(), 1u);
    // The turn is passed on with its sign and not wrapped to 315.
    EXPECT_NEAR(items[0].rotation, -45, 1e-3);
    EXPECT_EQ(items[0].pivot, Vec2(200, 200));
    // The rect stays unturned; whoever draws the item applies the rotation about the pivot, which
    // is given in screen coordinates.
    EXPECT_EQ(items[0].rect, (UiRect{{150, 150}, {250, 250}}));
}

// Hits: the frontmost raycast target under the point, by the same order as drawing.
TEST_F(UiLayoutTest, HitsTheFrontmostRaycastTarget) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 1);
    // Covers the whole screen behind the rest, so it takes any hit the objects in front let
    // through.
    GameObject& back = Widget("Back", low, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    back.AddComponent<Image>();
    GameObject& first = Widget("First", low);
    first.AddComponent<Image>();
    // First and Second share the default centred rect, so only their order among the siblings
    // decides between them.
    GameObject& second = Widget("Second", low);
    second.AddComponent<Image>();
    GameObject& overlay = Widget("Overlay", high, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    overlay.AddComponent<Image>();
    const Vec2 centre(640, 360);

    EXPECT_EQ(RaycastUi(world, centre).object, &second) << "later siblings are in front";
    second.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(RaycastUi(world, centre).object, &first) << "not a raycast target";
    // Disabling the image stops hits as well as drawing, while clearing raycastTarget above is
    // concerned with hits.
    first.GetComponent<Image>()->enabled = false;
    EXPECT_EQ(RaycastUi(world, centre).object, &back) << "a disabled image";
    EXPECT_EQ(RaycastUi(world, Vec2(50, 50)).object, &overlay) << "a higher canvas, though made later";
    // Sorted below the low canvas, the overlay is now covered by the full-screen object at the
    // same point.
    high.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(RaycastUi(world, Vec2(50, 50)).object, &back) << "the same canvas sorted behind";

    back.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // Second is no target, First is disabled and the group lets hits through Back, so nothing is
    // left at the centre.
    EXPECT_EQ(RaycastUi(world, centre).object, nullptr);
    EXPECT_FALSE(IsPointerOverUi(world, centre));
    // Back no longer blocks, so the hit goes on to the overlay on the lower canvas.
    EXPECT_TRUE(IsPointerOverUi(world, Vec2(50, 50)));
    overlay.SetActive(false);
    EXPECT_FALSE(IsPointerOverUi(world, Vec2(50, 50)));
    EXPECT_FALSE(IsPointerOverUi(world, Vec2(-5, 50))) << "off the screen";
}

TEST_F(UiLayoutTest, TextEstimatesCountCharactersNotBytes) {
    // The estimate is 0.55 of the font size for each character: 4 * 20 * 0.55 = 44.
    EXPECT_FLOAT_EQ(EstimateTextWidth("Wash", 20), 44.0f);
    // The accented letter takes two bytes in UTF-8. Counting bytes would make five of it and give
    // 55.
    EXPECT_FLOAT_EQ(EstimateTextWidth("Caf\xc3\xa9", 20), 44.0f);
    EXPECT_FLOAT_EQ(EstimateTextWidth("", 20), 0.0f);
}

}  // namespace
}  // namespace engine
