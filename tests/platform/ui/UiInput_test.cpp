/*
 * Sends touches and mouse events through the queue to buttons that lie side by side or on top of
 * each other, and checks whose click is called. Two tables cover the path of one finger and what
 * lies in front of a button; the single tests cover canvas order, buttons lost during a press, the
 * mouse, a handler that throws and two fingers at once. Where buttons must be told apart, each
 * calls TakeInt with its own number and the probe's lastInt names the one clicked; elsewhere its
 * click count is enough.
 */
#include "platform/ui/UiInput.h"

#include "UiFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace engine {
namespace {

class UiInputTest : public test::UiFixture {};

struct Stroke {
    Vec2 at;
    TouchPhase phase;
};

struct ClickCase {
    const char* name;
    std::vector<Stroke> strokes;  // one a frame
    int clicksA;
    int clicksB;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class UiInputClickTest : public test::UiFixture, public testing::WithParamInterface<ClickCase> {};

// Two buttons side by side: A around (200, 200), B around (400, 200); each counts its own clicks.
TEST_P(UiInputClickTest, ClicksOnlyWhenDownAndUpAreOnTheSameButton) {
    const ClickCase& c = GetParam();
    GameObject& canvas = MakeCanvas("Canvas");
    // MakeButton leaves one call in onClick, so back() is that call, and its argument becomes the
    // button's number.
    MakeButton("A", canvas, 200, 200, "TakeInt").onClick.back().arg = 1;
    MakeButton("B", canvas, 400, 200, "TakeInt").onClick.back().arg = 2;
    std::vector<int> clicked;
    for (const Stroke& s : c.strokes) {
        queue.Push(TouchEvent{0, s.at, s.phase});
        Frame();
        // Putting -1 back keeps a click from being counted again on the next frame. The buttons'
        // numbers are above 0, so they cannot be mistaken for it.
        if (probe.lastInt > 0) clicked.push_back(std::exchange(probe.lastInt, -1));
    }
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), 1), c.clicksA);
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), 2), c.clicksB);
}

constexpr TouchPhase kDown = TouchPhase::Began;
constexpr TouchPhase kMove = TouchPhase::Moved;
constexpr TouchPhase kUp = TouchPhase::Ended;

// Buttons are 100 px wide, so A covers x from 150 to 250 and B from 350 to 450, and x = 300 lies
// on neither. A finger that wanders over B and returns still clicks A: the button pressed and the
// one under the lift decide, not the way between.
INSTANTIATE_TEST_SUITE_P(
    Strokes, UiInputClickTest,
    testing::Values(
        ClickCase{"DownAndUpInside", {{{200, 200}, kDown}, {{205, 195}, kUp}}, 1, 0},
        ClickCase{"UpOutside", {{{200, 200}, kDown}, {{300, 200}, kUp}}, 0, 0},
        ClickCase{"DownOutsideUpInside", {{{300, 200}, kDown}, {{200, 200}, kUp}}, 0, 0},
        ClickCase{"DownOnOneUpOnTheOther", {{{200, 200}, kDown}, {{400, 200}, kUp}}, 0, 0},
        ClickCase{"OutAndBackBeforeUp", {{{200, 200}, kDown}, {{400, 200}, kMove}, {{210, 210}, kMove}, {{210, 210}, kUp}}, 1, 0},
        ClickCase{"HeldAWhile", {{{400, 200}, kDown}, {{401, 200}, kMove}, {{402, 200}, kMove}, {{402, 200}, kUp}}, 0, 1},
        ClickCase{"OneAfterTheOther", {{{200, 200}, kDown}, {{200, 200}, kUp}, {{400, 200}, kDown}, {{400, 200}, kUp}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInputTest, ATouchDownAndUpWithinOneFrameStillClicks) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 200, 200);
    Down(200, 200);
    Lift(200, 200);
    Frame(2);  // the input package shows the lift a frame after the press
    EXPECT_EQ(probe.clicks, 1);
}

// The button in front of another at (640, 360); what gets a tap on it.
struct BlockCase {
    const char* name;
    std::function<void(GameObject& front, GameObject& canvas)> arrange;
    // Clicks out of two taps, so a button that gets them all has 2.
    int frontClicks;
    int backClicks;
};

class UiInputBlockTest : public test::UiFixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(UiInputBlockTest, TheFrontmostTargetDecides) {
    const BlockCase& c = GetParam();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& back = MakeButton("Back", canvas, 640, 360, "TakeInt");
    back.onClick.back().arg = 1;
    // Same place and same canvas as Back; being the later sibling puts it in front.
    Button& front = MakeButton("Front", canvas, 640, 360, "TakeInt");
    front.onClick.back().arg = 2;
    std::vector<int> clicked;
    // Runs once both buttons exist and before the first frame, so the first tap already meets the
    // arrangement.
    c.arrange(front.GetGameObject(), canvas);
    for (int i = 0; i < 2; ++i) {
        TapAt(640, 360);
        if (probe.lastInt > 0) clicked.push_back(std::exchange(probe.lastInt, -1));
    }
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), 2), c.frontClicks);
    EXPECT_EQ(std::count(clicked.begin(), clicked.end(), 1), c.backClicks);
}

// Three outcomes are possible for the two taps: 2, 0 when the front button takes them, 0, 0 when
// something swallows them, and 0, 2 when they fall through to the back. Turning interactable off,
// on the button or on a group at or above it, still blocks what is behind. Only an object that is
// inactive, or is no target for raycasts, lets the touch through.
INSTANTIATE_TEST_SUITE_P(
    Rules, UiInputBlockTest,
    testing::Values(
        BlockCase{"FrontGetsIt", [](GameObject&, GameObject&) {}, 2, 0},
        BlockCase{"NotInteractableSwallows", [](GameObject& f, GameObject&) { f.GetComponent<Button>()->interactable = false; }, 0, 0},
        BlockCase{"GroupNotInteractableSwallows",
                  [](GameObject& f, GameObject&) { f.AddComponent<CanvasGroup>().interactable = false; }, 0, 0},
        BlockCase{"GroupAboveNotInteractableSwallows",
                  [](GameObject&, GameObject& canvas) { canvas.AddComponent<CanvasGroup>().interactable = false; }, 0, 0},
        BlockCase{"NotBlockingPassesThrough",
                  [](GameObject& f, GameObject&) { f.AddComponent<CanvasGroup>().blocksRaycasts = false; }, 0, 2},
        BlockCase{"NoRaycastTargetPassesThrough",
                  [](GameObject& f, GameObject&) { f.GetComponent<Image>()->raycastTarget = false; }, 0, 2},
        BlockCase{"InactivePassesThrough", [](GameObject& f, GameObject&) { f.SetActive(false); }, 0, 2},
        BlockCase{"PlainImageInFrontSwallows",
                  [](GameObject&, GameObject& canvas) {
                      // Created last under the canvas, so it lies in front of both buttons.
                      // Anchors from 0 to 1 with no extra size stretch it over the whole canvas.
                      GameObject& cover = canvas.GetWorld().CreateObject("Cover", &canvas.GetTransform());
                      auto& rt = cover.AddComponent<RectTransform>();
                      rt.anchorMin = {0, 0};
                      rt.anchorMax = {1, 1};
                      rt.sizeDelta = {0, 0};
                      // Fully transparent, yet it still catches the touch: being hit does not
                      // depend on alpha.
                      cover.AddComponent<Image>().color = Color{0, 0, 0, 0};
                  },
                  0, 0},
        BlockCase{"LabelPassesItsHitToItsButton",
                  [](GameObject& f, GameObject&) {
                      // The label is a child drawn over its button and has no click of its own, so
                      // the hit has to go up to the parent that has one.
                      GameObject& label = f.GetWorld().CreateObject("Label", &f.GetTransform());
                      label.AddComponent<Text>().text = "Go";
                  },
                  2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInputTest, AHigherCanvasIsHitFirstThoughMadeFirst) {
    // Order 10 against 0 decides here; by creation order alone Hud would be in front.
    GameObject& popup = MakeCanvas("Popup", 10);
    GameObject& hud = MakeCanvas("Hud", 0);
    MakeButton("Confirm", popup, 640, 360, "TakeInt").onClick.back().arg = 1;
    MakeButton("Pause", hud, 640, 360, "TakeInt").onClick.back().arg = 2;
    TapAt(640, 360);
    EXPECT_EQ(probe.lastInt, 1);
    // With the popup gone the same tap reaches Pause, which shows that it was there to be hit all
    // along.
    popup.SetActive(false);
    TapAt(640, 360);
    EXPECT_EQ(probe.lastInt, 2);
}

TEST_F(UiInputTest, ButtonTurnedOffBetweenDownAndUpIsNotClicked) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("A", canvas, 200, 200);
    Down(200, 200);
    Frame();
    // The press was taken while the button was still on, so the check has to be made again when
    // the finger lifts.
    button.interactable = false;
    Lift(200, 200);
    Frame();
    EXPECT_EQ(probe.clicks, 0);
}

TEST_F(UiInputTest, AButtonDestroyedBeforeTheUpIsNotClicked) {
    GameObject& canvas = MakeCanvas("Canvas");
    // Lies exactly under A, so after A is gone the lift lands on a button that never had the
    // press.
    MakeButton("Behind", canvas, 200, 200);
    Button& button = MakeButton("A", canvas, 200, 200);
    Down(200, 200);
    Frame();
    world.Destroy(button.GetGameObject());
    Frame();
    Lift(200, 200);
    Frame();
    EXPECT_EQ(probe.clicks, 0) << "neither the one gone nor the one now under the finger";
}

TEST_F(UiInputTest, TheMouseClicksLikeATouch) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 200, 200);
    // The button events carry no position, so the pointer has to be placed before the press.
    queue.Push(PointerMoveEvent{Vec2(200, 200)});
    queue.Push(PointerButtonEvent{0, true});
    Frame();
    queue.Push(PointerButtonEvent{0, false});
    Frame();
    EXPECT_EQ(probe.clicks, 1);
    // Down inside, dragged away, up outside.
    queue.Push(PointerButtonEvent{0, true});
    Frame();
    // (600, 600) is far outside the button, so the count stays at the 1 from the first click.
    queue.Push(PointerMoveEvent{Vec2(600, 600)});
    Frame();
    queue.Push(PointerButtonEvent{0, false});
    Frame();
    EXPECT_EQ(probe.clicks, 1);
}

TEST_F(UiInputTest, AWindowClickThatIsBothMouseAndTouchClicksOnce) {
    // The window reports the left button as the mouse and as touch 0 in the same frame.
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 200, 200);
    queue.Push(PointerMoveEvent{Vec2(200, 200)});
    queue.Push(PointerButtonEvent{0, true});
    queue.Push(TouchEvent{0, Vec2(200, 200), TouchPhase::Began});
    Frame();
    Frame();
    // The release comes twice as well, once from each source, and must still make a single click.
    queue.Push(PointerButtonEvent{0, false});
    queue.Push(TouchEvent{0, Vec2(200, 200), TouchPhase::Ended});
    Frame();
    EXPECT_EQ(probe.clicks, 1);
}

TEST_F(UiInputTest, AClickHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 200, 200, "Throw");
    LogCapture log;
    TapAt(200, 200);
    EXPECT_TRUE(log.Contains("the handler broke")) << log.Text();
    Frame();
    TapAt(200, 200);
    // Two taps of two frames each and the one between make five: no frame was lost to the
    // exception.
    EXPECT_EQ(world.Time().Frame(), 5u);
}

TEST_F(UiInputTest, TouchesOfOtherFingersClickOnTheirOwn) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 200, 200, "TakeInt").onClick.back().arg = 1;
    MakeButton("B", canvas, 400, 200, "TakeInt").onClick.back().arg = 2;
    // Finger 0 rests on A while finger 1 presses and lifts on B. B clicks first, and that neither
    // ends nor takes over the press on A, which clicks at its own lift.
    Down(200, 200, 0);
    Frame();
    Down(400, 200, 1);
    Frame();
    Lift(400, 200, 1);
    Frame();
    EXPECT_EQ(probe.lastInt, 2);
    Lift(200, 200, 0);
    Frame();
    EXPECT_EQ(probe.lastInt, 1);
}

}  // namespace
}  // namespace engine
