// The paint view's moving parts: the touch router, the orbit camera and the coverage tracker.
#include "tools/OrbitCamera.h"
#include "tools/CamRotate.h"
#include "tools/CameraRotate.h"
#include "tools/PaintableProgressDisplay.h"
#include "tools/RotateMobilePaint.h"
#include "tools/ShinerTool.h"
#include "tools/ToolOperationsManager.h"
#include "tools/ToolPositioner.h"
#include "tools/TouchPad.h"
#include "tools/TouchVehicleRotate.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include "platform/assets/MeshBuilder.h"
#include "platform/core/Core.h"
#include "platform/input/InputEvents.h"
#include "platform/paint/Paint.h"
#include "platform/render/Render.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using engine::GameObject;

// Wires a touch pad, an orbit camera, a play/stop relay and the router that holds both camera and
// relay, with input as the world's only optional package of the five. Tests either push touches
// and run frames, or call the parts directly between frames.
class TouchRoutingTest : public engine::test::SceneFixture {
protected:
    TouchRoutingTest() : SceneFixture(engine::test::kInputOnly) {
        GameObject& rig = world.CreateObject("Rig");
        GameObject& orbit = world.CreateObject("Orbit", &rig.GetTransform());
        pad = &world.CreateObject("Pad", &rig.GetTransform()).AddComponent<TouchPad>();
        camera = &rig.AddComponent<OrbitCamera>();
        camera->m_Camera = orbit;
        camera->m_TouchPad = *pad;
        relay = &world.CreateObject("Tool").AddComponent<ToolOperationsManager>();
        router = &world.CreateObject("Router").AddComponent<ToolPositioner>();
        router->Cam = *camera;
        router->ToolOperation = *relay;
        // One frame runs with no finger down, so tests start from a rig that has already been
        // through a frame.
        Frame();
    }
    // Queues a touch that takes effect at the next Frame. The height stays at 300, so a drag is
    // purely sideways and turns the yaw.
    void Touch(int id, float x, engine::TouchPhase phase) {
        engine::InputQueue::Scripted().Push(engine::TouchEvent{id, {x, 300}, phase});
    }

    TouchPad* pad = nullptr;
    OrbitCamera* camera = nullptr;
    ToolOperationsManager* relay = nullptr;
    ToolPositioner* router = nullptr;
};

// Adds fingers one at a time and then lifts them, checking tool and camera at each count. The
// fingers move together by 30 pixels a frame, so the camera has a steady drag to follow when two
// are down.
TEST_F(TouchRoutingTest, OneFingerPlaysTwoOrbitThreeStop) {
    Touch(0, 600, engine::TouchPhase::Began);
    Frame();
    EXPECT_TRUE(relay->IsPlaying) << "one finger";
    const float yaw = camera->yaw;

    Touch(1, 600, engine::TouchPhase::Began);
    Frame();
    for (float x = 630; x < 780; x += 30) {
        Touch(0, x, engine::TouchPhase::Moved);
        Touch(1, x, engine::TouchPhase::Moved);
        Frame();
        EXPECT_FALSE(relay->IsPlaying) << "a second finger stops the tool at once";
    }
    EXPECT_GT(camera->yaw, yaw + 1) << "and turns the camera";

    Touch(2, 700, engine::TouchPhase::Began);
    Frame();
    // Read after the frame in which the third finger landed, so the check below covers only the
    // five drag frames that follow.
    const float held = camera->yaw;
    for (float x = 800; x < 950; x += 30) {
        for (int id = 0; id < 3; ++id) Touch(id, x, engine::TouchPhase::Moved);
        Frame();
    }
    EXPECT_FALSE(relay->IsPlaying) << "three fingers stop it";
    EXPECT_FLOAT_EQ(camera->yaw, held) << "and leave the camera where it was going";

    // Lifting fingers 2 and 1 leaves finger 0, the one that began the play, still down.
    Touch(2, 950, engine::TouchPhase::Ended);
    Touch(1, 950, engine::TouchPhase::Ended);
    Frame(2);
    EXPECT_TRUE(relay->IsPlaying) << "back to one finger, the tool plays again";
    Touch(0, 950, engine::TouchPhase::Ended);
    Frame(2);
    EXPECT_FALSE(relay->IsPlaying);
}

// Binds the relay's lists to a tool head by component and method name, then flips the head's flag
// by hand between calls. A list that ran again would flip it back and be seen. No frame runs
// meanwhile, so the router can't change the relay between the calls.
TEST_F(TouchRoutingTest, TheRelayRunsItsListsOnlyOnTheChange) {
    auto& head = relay->GetGameObject().AddComponent<ShinerTool>();
    relay->OnPlay = {{relay->GetGameObject(), "ShinerTool", "Play", {}}};
    relay->OnStop = {{relay->GetGameObject(), "ShinerTool", "Stop", {}}};
    relay->Play();
    EXPECT_TRUE(head.IsPlaying);
    head.IsPlaying = false;
    relay->Play();
    EXPECT_FALSE(head.IsPlaying) << "a second Play while playing runs nothing";
    head.IsPlaying = true;
    relay->Stop();
    EXPECT_FALSE(head.IsPlaying);
    head.IsPlaying = true;
    relay->Stop();
    EXPECT_TRUE(head.IsPlaying) << "nor a second Stop";
}

TEST_F(TouchRoutingTest, AStoppedHeadSpinsDownToHalfInAboutSevenTenths) {
    auto& head = world.CreateObject("Head").AddComponent<ShinerTool>();
    head.Play();
    Frame();
    const float spinning = head.t;
    EXPECT_FLOAT_EQ(spinning, 1000.0f / 60.0f);
    head.Stop();
    // Step(0.7) is 42 frames of 1/60 second. Losing a sixtieth in each would leave 0.983 to the
    // power 42, about 0.49, which is inside the margin of 0.02.
    Step(0.7);
    EXPECT_NEAR(head.t / spinning, 0.5f, 0.02f);
}

TEST_F(TouchRoutingTest, At400DotsPerInchAPadValueOf10TurnsOneDegreeAFrame) {
    // The screen is shared state, so its value is kept and put back on the last line. The checks
    // between must stay EXPECT: a failed ASSERT would return early and leave the changed value to
    // later tests.
    const float dpi = engine::Screen::Current().dpi;
    engine::Screen::Current().dpi = 400;
    pad->ValueX = 10;
    const float yaw = camera->yaw;
    // Called directly rather than through Frame, so the pad gets no update that could replace the
    // 10 set by hand.
    camera->CameraMove(false);
    EXPECT_FLOAT_EQ(camera->yaw - yaw, 1.0f);
    engine::Screen::Current().dpi = 0;
    EXPECT_FLOAT_EQ(camera->ScaleFactor(), 1.0f) << "a screen that reports no dots per inch";
    engine::Screen::Current().dpi = dpi;
}

TEST_F(TouchRoutingTest, APitchReadAbove90IsClampedTo90) {
    GameObject& rig = world.CreateObject("Tilted");
    GameObject& orbit = world.CreateObject("Orbit", &rig.GetTransform());
    // The tilt is set before the camera component is added, so it is there to be read when the
    // component starts. 350 is the same direction as -10, but compared as a plain number it lies
    // above 90, hence the clamp to 90 rather than a pitch of -10.
    orbit.GetTransform().SetLocalEulerAngles({350, 20, 0});
    auto& tilted = rig.AddComponent<OrbitCamera>();
    tilted.m_Camera = orbit;
    // With this value the current angles are expected to reach their targets within the single
    // CameraUpdate below, not to ease towards them.
    tilted.dampening = -1;
    Frame();
    EXPECT_NEAR(tilted.currentPitch, 350, 1e-3) << "read as the engine gives it, 0 to 360";
    tilted.CameraUpdate();
    EXPECT_FLOAT_EQ(tilted.pitch, 90);
    EXPECT_FLOAT_EQ(tilted.currentPitch, 90);
    EXPECT_NEAR(tilted.currentYaw, 20, 1e-3);
}

// Covers the two ways a drag ends. The pad's value is the distance divided by the sensitivity:
// from 600 to 660 is 60 pixels, and 60 / 3 = 20. A finger that stays down without moving brings it
// to 0, while a lifted finger lets it fade.
TEST_F(TouchRoutingTest, HeldStillThePadDropsToZeroAndAfterReleaseGlidesOut) {
    Touch(0, 600, engine::TouchPhase::Began);
    Frame();
    Touch(0, 660, engine::TouchPhase::Moved);
    Frame();
    EXPECT_FLOAT_EQ(pad->ValueX, 20.0f) << "60 pixels at sensitivity 3";
    Frame(3);
    EXPECT_FLOAT_EQ(pad->ValueX, 0.0f) << "no drag for three frames";
    Touch(0, 720, engine::TouchPhase::Moved);
    Frame();
    // Ends at the same x as the last move, so the release adds no drag of its own.
    Touch(0, 720, engine::TouchPhase::Ended);
    Frame();
    const float released = pad->ValueX;
    Frame();
    // One frame of friction keeps 1 - 3/60 = 0.95 of the value, so 20 would become 19.
    EXPECT_NEAR(pad->ValueX, released * (1 - 3.0f / 60.0f), 1e-4) << "friction 3 a second";
}

// A tracker over two parts whose surfaces a test fills to any share of set alpha.
class TrackerTest : public engine::test::SceneFixture {
protected:
    // Builds two painted parts under a car and a tracker that watches both counters. The settings
    // mean done when the average alpha is below 0.2, so from a full start of 1 there is 0.8 to
    // cover.
    TrackerTest() : SceneFixture(engine::test::kInputOnly) {
        engine::BuildPrimitive("paintbox", *box);
        GameObject& car = world.CreateObject("Car");
        for (const char* name : {"Body", "Door"}) {
            GameObject& part = world.CreateObject(name, &car.GetTransform());
            auto& renderer = part.AddComponent<engine::MeshRenderer>();
            renderer.mesh = *box;
            auto& surface = part.AddComponent<engine::PaintSurface>();
            surface.size = 16;
            surfaces.push_back(&surface);
            counters.push_back(&part.AddComponent<engine::ChannelCounter>());
        }
        tracker = &world.CreateObject("Tracker", &car.GetTransform()).AddComponent<PaintableProgressDisplay>();
        // Left off so that a test can fill the surfaces first; the tracker's two seconds of
        // registration begin once the test enables it.
        tracker->SetEnabled(false);
        for (engine::ChannelCounter* counter : counters) tracker->counters.push_back(*counter);
        tracker->Type = TreatmentTypes::Water;
        tracker->Condition = Conditions::Less;
        tracker->RatioThreshold = 0.2f;
        tracker->MoveBack = true;
    }
    // Body and door alpha all set (1) or clear (0).
    void Alpha(float body, float door) {
        // Both surfaces are synced before either is filled. The two parts weigh the same in the
        // average, so Alpha(0, 1) and Alpha(1, 0) both come to 0.5.
        for (engine::PaintSurface* surface : surfaces) surface->Sync();
        surfaces[0]->Fill({0, 0, 0, body});
        surfaces[1]->Fill({0, 0, 0, door});
    }

    // Made by the member initialiser because the constructor's body already builds the primitive
    // into it.
    std::unique_ptr<engine::Mesh> box = std::make_unique<engine::Mesh>("paintbox");
    std::vector<engine::PaintSurface*> surfaces;
    std::vector<engine::ChannelCounter*> counters;
    PaintableProgressDisplay* tracker = nullptr;
    engine::test::QuietStderr quiet;
    // Captures from before the constructor's body runs, so tests can count the tracker's messages
    // while stderr stays quiet.
    engine::LogCapture log;
};

// The average of 0 is below 0.2 from the start, yet nothing may complete while registration lasts.
// The first evaluation takes its own distance as the start distance: 0.2 to go out of 0.2 gives 1
// - 1 = 0 progress, even though the condition holds.
TEST_F(TrackerTest, RegistersForTwoSecondsEvenIfTheTestAlreadyHolds) {
    Alpha(0, 0);
    tracker->SetEnabled(true);
    Step(2.0);
    EXPECT_FALSE(tracker->AllRegistered);
    EXPECT_FALSE(tracker->singleCall);
    Frame(2);
    EXPECT_TRUE(tracker->AllRegistered);
    EXPECT_FALSE(tracker->singleCall) << "the frame that ends registration does not evaluate";
    Frame();
    EXPECT_TRUE(tracker->singleCall) << "the first evaluated frame schedules the completion";
    EXPECT_FLOAT_EQ(tracker->progress, 0) << "no way covered yet: the start distance";
}

TEST_F(TrackerTest, TheBarFillsWithMoveBackAndEmptiesWithout) {
    Alpha(1, 1);
    tracker->SetEnabled(true);
    // 132 frames, past the two seconds of registration, so the first evaluation has fixed the
    // start distance at 1 - 0.2 = 0.8.
    Step(2.2);
    EXPECT_FLOAT_EQ(tracker->OriginalFillAmount, 0.8f);
    EXPECT_FLOAT_EQ(tracker->progress, 0);
    Alpha(0, 1);  // half the body clean: average 0.5, 0.3 to go of 0.8
    Frame();
    // 0.3 / 0.8 is 0.375 still to go, so the bar reads 0.625 with MoveBack and 0.375 without. The
    // average of 0.5 is not below 0.2, so no completion is scheduled.
    EXPECT_NEAR(tracker->progress, 1 - 0.3f / 0.8f, 1e-5);
    tracker->MoveBack = false;
    Frame();
    EXPECT_NEAR(tracker->progress, 0.3f / 0.8f, 1e-5);
    EXPECT_FALSE(tracker->singleCall);
}

TEST_F(TrackerTest, CompletesOnceThenHandsOverThreeSecondsLater) {
    Alpha(1, 1);
    tracker->SetEnabled(true);
    Step(2.2);
    Alpha(0, 0);
    Frame();
    EXPECT_TRUE(tracker->IsConditionSatisfy);
    EXPECT_TRUE(tracker->singleCall);
    // isDone comes between 0.9 and 1.1 seconds after the condition first holds, and the hand-over
    // within the three seconds after that. The further five seconds leave room for a second
    // hand-over, which must not come although the condition still holds.
    Step(0.9);
    EXPECT_FALSE(tracker->isDone);
    Step(0.2);
    EXPECT_TRUE(tracker->isDone);
    Step(3.0);
    // Without a level driver the hand-over says so, once: the completion was scheduled once.
    EXPECT_EQ(log.Count("no level driver to report the task to"), 1) << log.Text();
    Step(5.0);
    EXPECT_EQ(log.Count("no level driver to report the task to"), 1);
}

TEST_F(TrackerTest, EqualHoldsOnlyOnTheExactAverage) {
    tracker->Condition = Conditions::Equal;
    tracker->RatioThreshold = 0.5f;
    Alpha(1, 1);
    tracker->SetEnabled(true);
    Step(2.2);
    EXPECT_FALSE(tracker->IsConditionSatisfy);
    // The average is exactly 0.5, so this misses by 0.00001; a comparison with a tolerance would
    // pass here and break the rule. The threshold is read anew at the next frame, so setting it
    // back to 0.5 is enough to make the condition hold.
    tracker->RatioThreshold = 0.50001f;
    Alpha(1, 0);
    Frame();
    EXPECT_FALSE(tracker->IsConditionSatisfy) << "near is not equal";
    tracker->RatioThreshold = 0.5f;
    Frame();
    EXPECT_TRUE(tracker->IsConditionSatisfy);
}

// The average starts at 0.5, the threshold itself, so the start distance is 0 and the usual
// division would be 0 / 0. Progress must read 1 instead, and the completion is scheduled at once.
TEST_F(TrackerTest, AStartAlreadyAtTheThresholdReadsDoneNotUndefined) {
    tracker->Condition = Conditions::Equal;
    tracker->RatioThreshold = 0.5f;
    Alpha(1, 0);
    tracker->SetEnabled(true);
    Step(2.2);
    EXPECT_FLOAT_EQ(tracker->OriginalFillAmount, 0);
    EXPECT_FLOAT_EQ(tracker->progress, 1) << "no distance to cover is all of it covered";
    EXPECT_TRUE(tracker->singleCall);
}

TEST_F(TrackerTest, HoldingHShowsThePartsThatStillFail) {
    Alpha(1, 1);
    tracker->SetEnabled(true);
    Step(2.2);
    // The parts are judged one by one, not by their average of 0.5: the body's 1 fails the test
    // for below 0.2 and the door's 0 passes it.
    Alpha(1, 0);  // the door is clean, the body is not
    engine::InputQueue::Scripted().Push(engine::KeyEvent{"H", true});
    Frame();
    EXPECT_GT(surfaces[0]->highlight.a, 0);
    EXPECT_FLOAT_EQ(surfaces[1]->highlight.a, 0);
    // The key counts as held until this event, and the highlight must clear on the frame that
    // follows.
    engine::InputQueue::Scripted().Push(engine::KeyEvent{"H", false});
    Frame();
    EXPECT_FLOAT_EQ(surfaces[0]->highlight.a, 0);
}

// The surfaces are full, so a measured average would be 1 and the condition would fail. For this
// kind the ratio keeps its initial 0, which passes below 0.2 and schedules the completion.
TEST_F(TrackerTest, TheScraperAndPolisherKindsMeasureNothing) {
    tracker->Type = TreatmentTypes::PaintPolish;
    Alpha(1, 1);
    tracker->SetEnabled(true);
    Step(2.2);
    Frame();
    EXPECT_FLOAT_EQ(tracker->sumRatio, 0) << "never measured";
    EXPECT_TRUE(tracker->singleCall) << "the stale 0 is below the threshold";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Queues pointer and button events for components that turn things by mouse or finger. As with
// touches, an event takes effect at the next Frame.
class TurningTest : public engine::test::SceneFixture {
protected:
    TurningTest() : SceneFixture(engine::test::kInputOnly) {}
    void Pointer(float x, float y) { engine::InputQueue::Scripted().Push(engine::PointerMoveEvent{{x, y}}); }
    void Button(int button, bool down) { engine::InputQueue::Scripted().Push(engine::PointerButtonEvent{button, down}); }
};

TEST_F(TurningTest, HoldToTurnGoesEachWayByTheFingersSideAndNotNearTheCentre) {
    GameObject& car = world.CreateObject("Car");
    auto& turner = world.CreateObject("Turner").AddComponent<TouchVehicleRotate>();
    turner.target = car;
    Frame();
    EXPECT_FLOAT_EQ(turner.screenHalf, 640);
    // Half the screen is 640, so 1140 and 140 lie 500 pixels to either side and give 50 and -50,
    // while 680 is only 40 off the centre and gives 0. The button is let go after each row so that
    // the next begins with a new press.
    for (const auto& [x, rate] : std::vector<std::pair<float, float>>{{1140, 50}, {140, -50}, {680, 0}}) {
        Pointer(x, 300);
        Button(0, true);
        Frame();
        EXPECT_FLOAT_EQ(turner.rotValue, rate) << "at x " << x;
        Button(0, false);
        Frame();
    }
}

TEST_F(TurningTest, TheMouseOrbitClampsItsAnglesAndTurnsByItselfOnlyWhenAllowed) {
    // Angles beyond a full turn are wrapped before they are clamped: -400 + 360 = -40 and 370 -
    // 360 = 10 both fit the range, while 100 needs no wrap and is cut to 80.
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(-400, -80, 80), -40);
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(370, -80, 80), 10);
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(100, -80, 80), 80);
    auto& still = world.CreateObject("Still").AddComponent<CameraRotate>();
    still.rotateOnOff = 0;
    auto& idle = world.CreateObject("Idle").AddComponent<CameraRotate>();
    Frame(1);
    // Read after one frame, so the angles set at start-up don't count as turning.
    const float stillX = still.xDeg, idleX = idle.xDeg;
    // This makes 49 frames, and the 20 below make 69. A wait that adds 0.02 a frame reaches one
    // second at frame 50, between the two checks.
    Frame(48);
    EXPECT_FLOAT_EQ(idle.xDeg, idleX) << "not before a second of 0.02 steps";
    Frame(20);
    EXPECT_GT(idle.xDeg, idleX) << "then it starts to turn";
    EXPECT_FLOAT_EQ(still.xDeg, stillX) << "never with rotateOnOff 0";
    EXPECT_TRUE(world.Find("Cam Target")) << "a target is made when none is given";
}

TEST_F(TurningTest, TurntablesTurnByThemselvesAndByADrag) {
    GameObject& table = world.CreateObject("Table");
    auto& turner = world.CreateObject("Turner").AddComponent<CamRotate>();
    turner.target = table;
    turner.speed = 30;
    Frame();
    Step(1.0);
    // At 30 degrees a second a frame turns half a degree, so the frame before Step may bring the
    // total to 30.5; the margin of 1 allows for it.
    EXPECT_NEAR(table.GetTransform().EulerAngles().y, 30, 1.0) << "30 degrees a second by itself";
    const float before = table.GetTransform().EulerAngles().y;
    Pointer(600, 300);
    Button(0, true);
    Frame();
    Pointer(650, 300);
    Frame();
    // 50 pixels at 0.2 degrees each. The narrow margin also shows that the table doesn't turn by
    // itself while the button is held, since a single such frame would add half a degree.
    EXPECT_NEAR(table.GetTransform().EulerAngles().y, before + 10, 1e-3) << "50 pixels drag 10 degrees";
}

TEST_F(TurningTest, TheWheelZoomsWithinEightSteps) {
    GameObject& model = world.CreateObject("Model");
    auto& turner = model.AddComponent<RotateMobilePaint>();
    turner.camera = world.CreateObject("Camera");
    Frame();
    // Twelve notches are more than the eight allowed, in both directions, so the count must stop
    // at 8 and then at 0 without storing the surplus.
    for (int n = 0; n < 12; ++n) {
        engine::InputQueue::Scripted().Push(engine::ScrollEvent{{0, 1}});
        // 0.02 seconds rounds up to two whole frames, so one scroll event is taken in before the
        // next is queued.
        Step(0.02);
    }
    EXPECT_EQ(turner.i, 8);
    for (int n = 0; n < 12; ++n) {
        engine::InputQueue::Scripted().Push(engine::ScrollEvent{{0, -1}});
        Step(0.02);
    }
    EXPECT_EQ(turner.i, 0);
}

}  // namespace
}  // namespace game
