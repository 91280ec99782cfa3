/*
 * Drives the slider, toggle, scroll list and toast with pointer events and frames, then checks
 * their state, their rectangles on screen and the calls they make. The calls land on the fixture's
 * probe, whose last values and counters show what was passed and how often. Pointer moves and
 * wheel events are queued and take effect in the next Frame, so a test steps a frame before it
 * reads the result. Layout after a raw field write also waits for a frame.
 */
#include "platform/ui/Widgets.h"

#include "UiFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

class UiSliderTest : public test::UiFixture {
protected:
    // A 400-pixel slider from x 200 to 600 at y 100, with a fill bar and a handle.
    Slider& MakeSlider(GameObject& canvas) {
        // The five pairs are anchor min, anchor max, pivot, position and size. With the first
        // three at the corner, the bar covers x 200 to 600 and y 80 to 120.
        GameObject& object = Widget("Volume", canvas, {{0, 0}, {0, 0}, {0, 0}, {200, 80}, {400, 40}});
        object.AddComponent<Image>();
        // Anchored from corner to corner with no extra size, the fill covers the whole bar until
        // the slider moves its anchorMax.x.
        GameObject& fill = Widget("Fill", object, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        fill.AddComponent<Image>();
        // Anchored along the full height, so the size adds to it: 40 + 10 gives a handle 50 tall,
        // and 30 is its width.
        GameObject& handle = Widget("Handle", object, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, 10}});
        handle.AddComponent<Image>();
        auto& slider = object.AddComponent<Slider>();
        slider.fillRect = fill.GetComponent<RectTransform>();
        slider.handleRect = handle.GetComponent<RectTransform>();
        return slider;
    }
};

// One pair of bounds, the value written and what Value() must then return.
struct SliderCase {
    const char* what;
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(UiSliderTest, ValuesStayWithinTheBounds) {
    GameObject& canvas = MakeCanvas("Canvas");
    Slider& slider = MakeSlider(canvas);
    // Reversed bounds 5 and -5 still span -5 to 5, so 9 reads as 5. NaN compares false with
    // everything, so it needs its own answer, the lower bound 2.
    const std::vector<SliderCase> cases = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"above", 0, 1, false, 3, 1},
        {"below", 0, 1, false, -2, 0},
        {"whole rounds", 0, 10, true, 3.6f, 4},
        {"whole clamps", 0, 10, true, 12, 10},
        {"bounds the wrong way round", 5, -5, false, 9, 5},
        {"not a number", 2, 4, false, std::nanf(""), 2},
    };
    for (const SliderCase& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.what;
        // A raw write to the field reads back the same way.
        slider.value = c.set;
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.what << " (written to the field)";
    }
}

TEST_F(UiSliderTest, ChangesPassTheValueToWhatTakesIt) {
    GameObject& canvas = MakeCanvas("Canvas");
    Slider& slider = MakeSlider(canvas);
    slider.maxValue = 10;
    // The first two take the new value, 6.4 arriving as 6 in the int method. TakeText carries its
    // own argument, which must not be replaced by the value.
    slider.onValueChanged = {Call("TakeFloat"), Call("TakeInt"), Call("Click"), Call("TakeText", std::string("moved"))};
    slider.SetValue(6.4f);
    EXPECT_FLOAT_EQ(probe.lastFloat, 6.4f);
    EXPECT_EQ(probe.lastInt, 6);
    EXPECT_EQ(probe.clicks, 1) << "a method without an argument is still called";
    EXPECT_EQ(probe.lastText, "moved") << "an argument written in the call wins";

    // The first repeats 6.4 and makes no call. 20 is held to 10, which is a change; 11 is held to
    // 10 again, which is not. One more click in all.
    slider.SetValue(6.4f);
    slider.SetValue(20);
    slider.SetValue(11);
    EXPECT_EQ(probe.clicks, 2) << "only changes call";
    slider.SetValueWithoutNotify(3);
    EXPECT_EQ(probe.clicks, 2);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
}

TEST_F(UiSliderTest, AValueBeyondAnyIntIsNotPassedToAnIntMethod) {
    GameObject& canvas = MakeCanvas("Canvas");
    Slider& slider = MakeSlider(canvas);
    slider.maxValue = 1e30f;
    slider.onValueChanged = {Call("TakeFloat"), Call("TakeInt")};
    // A marker value: it survives only if TakeInt is not called with something else.
    probe.lastInt = 7;
    slider.SetValue(3e29f);
    EXPECT_FLOAT_EQ(probe.lastFloat, 3e29f);
    EXPECT_EQ(probe.lastInt, 7) << "no int holds it, and the conversion would overflow";
}

TEST_F(UiSliderTest, DraggingMovesTheValueAndTheBar) {
    GameObject& canvas = MakeCanvas("Canvas");
    Slider& slider = MakeSlider(canvas);
    slider.onValueChanged = {Call("TakeFloat")};
    Frame();
    // (300 - 200) / 400 = 0.25.
    Down(300, 100);  // a quarter along
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(probe.lastFloat, 0.25f);
    // (500 - 200) / 400 = 0.75, with y 140 above the bar's top edge at 120. The drag belongs to
    // the slider once it has started there.
    MoveTo(500, 140);  // off the bar vertically still drags
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    // 700 / 400 would be 1.75, which is held to the upper bound.
    MoveTo(900, 100);
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    Lift(900, 100);
    Frame();

    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1.0f);
    slider.value = 0.5f;  // as a script's set would
    Frame();
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.5f);
    // Half of 400 puts the handle's centre at x 400, 15 to each side. Its height is the bar's 80
    // to 120 with 5 more at both ends.
    EXPECT_EQ(ScreenRect(slider.handleRect->GetGameObject()), (UiRect{{385, 75}, {415, 125}}));

    // The tap at 250 would otherwise set 0.125.
    slider.interactable = false;
    TapAt(250, 100);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
}

class UiToggleTest : public test::UiFixture {};

TEST_F(UiToggleTest, AClickFlipsItAndPassesTheState) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& box = Widget("Sound", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {60, 60}});
    box.AddComponent<Image>();
    GameObject& mark = Widget("Mark", box);
    // The mark lies over the box, so it must not take the tap meant for the toggle.
    mark.AddComponent<Image>().raycastTarget = false;
    auto& toggle = box.AddComponent<Toggle>();
    toggle.graphic = &mark;
    toggle.onValueChanged = {Call("TakeBool"), Call("TakeInt")};
    // isOn starts false, and this frame hides the mark to match.
    Frame();
    EXPECT_FALSE(mark.ActiveSelf());

    TapAt(100, 100);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(probe.lastBool);
    EXPECT_EQ(probe.lastInt, 1);
    EXPECT_TRUE(mark.ActiveSelf());
    TapAt(100, 100);
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(probe.lastBool);
    EXPECT_EQ(probe.lastInt, 0);

    // The count is compared rather than the last value, since a needless call with false would
    // leave lastBool as it was.
    const int calls = probe.calls;
    toggle.SetIsOn(false);
    EXPECT_EQ(probe.calls, calls) << "no change, no call";
    toggle.interactable = false;
    TapAt(100, 100);
    EXPECT_FALSE(toggle.isOn);
    toggle.isOn = true;  // written directly: the mark follows by the end of the frame
    Frame();
    EXPECT_TRUE(mark.ActiveSelf());
}

class UiScrollListTest : public test::UiFixture {
protected:
    // A list 300 tall from y 100 to 400, x 100 to 500; entries 100 tall with 10 between them.
    ScrollList& MakeList(GameObject& canvas, int entries) {
        GameObject& object = Widget("Apps", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
        object.AddComponent<Image>();
        auto& list = object.AddComponent<ScrollList>();
        list.entryHeight = 100;
        list.spacing = 10;
        for (int i = 0; i < entries; ++i) {
            // The index is the call's argument, so probe.lastInt tells which entry was clicked.
            list.AddEntry("icon" + std::to_string(i), "App " + std::to_string(i), Call("TakeInt", i));
        }
        return list;
    }
    UiRect EntryRect(ScrollList& list, int i) { return ScreenRect(*list.entries[static_cast<std::size_t>(i)]); }
};

TEST_F(UiScrollListTest, EntriesGoTopToBottomAndCountAndClear) {
    GameObject& canvas = MakeCanvas("Canvas");
    ScrollList& list = MakeList(canvas, 3);
    EXPECT_EQ(list.Count(), 3);
    // The first entry hangs from the list's top at 400. The next ones start 100 + 10 lower, so the
    // third spans 80 to 180 and reaches 20 below the list's bottom edge.
    EXPECT_EQ(EntryRect(list, 0), (UiRect{{100, 300}, {500, 400}}));
    EXPECT_EQ(EntryRect(list, 1), (UiRect{{100, 190}, {500, 290}}));
    EXPECT_EQ(EntryRect(list, 2), (UiRect{{100, 80}, {500, 180}}));
    EXPECT_EQ(list.entries[1]->GetComponentInChildren<Text>()->text, "App 1");

    // Held past Clear to see that the object is hidden at once. The entries vector is checked for
    // emptiness only after a frame, and first is not read again by then.
    GameObject* first = list.entries[0].Get();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(first->ActiveInHierarchy()) << "gone from the screen at once";
    Frame();
    EXPECT_EQ(list.entries.size(), 0u);
    list.AddEntry("", "Again", Call("TakeInt", 9));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(EntryRect(list, 0), (UiRect{{100, 300}, {500, 400}}));
}

TEST_F(UiScrollListTest, ClickingAnEntryRunsItsCall) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeList(canvas, 3);
    TapAt(300, 240);
    EXPECT_EQ(probe.lastInt, 1);
    TapAt(300, 120);  // the third entry, partly past the bottom edge, is hit where it shows
    EXPECT_EQ(probe.lastInt, 2);
    probe.lastInt = -1;
    TapAt(300, 90);  // the third entry's part below the list is clipped away
    EXPECT_EQ(probe.lastInt, -1);
}

TEST_F(UiScrollListTest, DraggingScrollsAndDoesNotClick) {
    GameObject& canvas = MakeCanvas("Canvas");
    // 6 * 100 + 5 * 10 = 650, less the window's 300.
    ScrollList& list = MakeList(canvas, 6);  // 650 tall in a 300 window: 350 to scroll
    Down(300, 350);
    Frame();
    MoveTo(300, 355);
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 0) << "within the drag threshold";
    // 450 - 350 = 100: the 5 units spent inside the threshold count too once the drag has begun.
    MoveTo(300, 450);
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 100) << "follows the finger from where it went down";
    EXPECT_EQ(EntryRect(list, 0), (UiRect{{100, 400}, {500, 500}}));
    // 650 units of finger travel, held to the 350 there are.
    MoveTo(300, 1000);
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 350) << "no further than the last entry";
    Lift(300, 1000);
    Frame();
    EXPECT_EQ(probe.lastInt, -1) << "a drag is not a click";

    // The last entry now sits at the bottom of the window.
    EXPECT_EQ(EntryRect(list, 5), (UiRect{{100, 100}, {500, 200}}));
    // Unscrolled, the last entry spans -250 to -150; scrolled by 350 it spans 100 to 200, so the
    // tap hits its middle.
    TapAt(300, 150);
    EXPECT_EQ(probe.lastInt, 5);
}

TEST_F(UiScrollListTest, TheWheelScrollsTheListUnderThePointer) {
    GameObject& canvas = MakeCanvas("Canvas");
    ScrollList& list = MakeList(canvas, 6);
    list.scrollStep = 60;
    queue.Push(PointerMoveEvent{Vec2(300, 250)});
    // Two notches down at 60 each give 120. The five notches back up would give -180 and stop at
    // 0.
    queue.Push(ScrollEvent{Vec2(0, -2)});
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 120);
    queue.Push(ScrollEvent{Vec2(0, 5)});
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 0);
    // x 900 is right of the list's edge at 500, so the same wheel turn must leave it alone.
    queue.Push(PointerMoveEvent{Vec2(900, 250)});
    queue.Push(ScrollEvent{Vec2(0, -2)});
    Frame();
    EXPECT_FLOAT_EQ(list.scrollPosition, 0) << "not over the list";
}

class UiToastTest : public test::UiFixture {};

TEST_F(UiToastTest, ShowsAtTheBottomFadesOutAndANewOneReplacesIt) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& object = world.CreateObject("Toast", &canvas.GetTransform());
    auto& toast = object.AddComponent<Toast>();
    EXPECT_EQ(Toast::instance, &toast);
    toast.fadeSeconds = 0.5f;
    EXPECT_TRUE(BuildUiDrawList(world).empty()) << "nothing shows before a message";

    toast.Show("Video ad not available at this time", 1.0f);
    Step(0.25);
    std::vector<UiDrawItem> items = BuildUiDrawList(world);
    // The background comes first and the text second, so the text is drawn on top.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "Video ad not available at this time");
    EXPECT_FLOAT_EQ(items[1].color.a, 1.0f);
    EXPECT_LT(items[0].rect.max.y, 200) << "at the bottom";
    EXPECT_GT(items[0].rect.Size().x, EstimateTextWidth("Video ad not available at this time", toast.fontSize));

    // Halfway through the fade: paused time does not hold it up.
    world.Time().SetScale(0);
    // 0.75 of the message's 1.0 seconds are gone. The fade is the last 0.5 of them, so 0.25 / 0.5
    // leaves an alpha of 0.5.
    Step(0.5);
    EXPECT_NEAR(toast.Alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(object.GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-3);

    toast.Show("Saved", 1.0f);
    EXPECT_EQ(toast.label->text, "Saved");
    EXPECT_FLOAT_EQ(toast.Alpha(), 1.0f) << "a new message starts its time again";
    // Half a second in, the fade is just about to start, so alpha is still 1. The next half second
    // ends the message.
    Step(0.5);
    EXPECT_FLOAT_EQ(toast.Alpha(), 1.0f);
    Step(0.5);
    EXPECT_FALSE(toast.showing);
    EXPECT_TRUE(BuildUiDrawList(world).empty());
}

TEST_F(UiToastTest, NeverTakesATouch) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("UnderTheToast", canvas, 640, 70);
    // Shown for five seconds, so the toast is still up over the button when the tap comes.
    world.CreateObject("Toast", &canvas.GetTransform()).AddComponent<Toast>().Show("Hello", 5);
    Frame();
    TapAt(640, 70);
    EXPECT_EQ(probe.clicks, 1);
}

}  // namespace
}  // namespace engine
