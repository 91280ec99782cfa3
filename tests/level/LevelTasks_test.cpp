// The task sequence of the level driver against the small gameplay scene: reports that begin the
// next task or end the level, the water and polish mini-games through the UI's pointer handling,
// coins, pedestrian hits, and the guarded steps that report a missing object and play on.
#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/DamageManager.h"
#include "level/LevelObjectives.h"
#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "stations/PolishVehicleInfo.h"
#include "tools/PaintableProgressDisplay.h"
#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"
#include "platform/tween/ScaleTween.h"
#include "support/TempStore.h"

#include "platform/analytics/Analytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace game {
namespace {

using engine::GameObject;

// A null reference counts as inactive, so a false result does not prove that the object exists.
// Activity is taken through the parents too: an object switched on under a hidden parent is not
// active.
bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
bool Active(const engine::Ref<engine::Text>& text) { return text && text->GetGameObject().ActiveInHierarchy(); }
bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-3f; }
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
// before it is compared with 1.
bool Near(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
bool AtPose(const GameObject& object, const engine::Transform& pose) {
    return Near(object.GetTransform().Position(), pose.Position()) && Near(object.GetTransform().Rotation(), pose.Rotation());
}
bool Kinematic(const GameObject& vehicle) { return vehicle.GetComponent<engine::Rigidbody>()->isKinematic; }
// The bars are shown and hidden through the object that holds them, so the parent is what gets
// asked. The widget must have one.
bool ParentActive(const engine::Component& widget) { return widget.GetTransform().Parent()->GetGameObject().ActiveInHierarchy(); }

// One and a half frames at 60 a second, 0.025 s. Events are noticed on frame boundaries, so a
// measured delay can be a frame off without being wrong.
constexpr double kFrame = 1.5 / 60;

// The accessors go through the live singletons on each call, so they may be used only after Play
// has loaded the scene.
class LevelTasksTest : public test::LevelStartFixture {
protected:
    explicit LevelTasksTest(const engine::EngineOptions& options = engine::kBareWorld) : LevelStartFixture(options) {}

    LevelManger& Driver() const { return *LevelManger::instance; }
    UIManagerObject& Ui() const { return *UIManagerObject::instance; }
    // Returns the running level's own task by reference. The index is not checked, so it has to be
    // below the number of tasks in the level.
    Task& TaskAt(int index) const { return Driver().levelObjective->taskHandler.tasks[static_cast<std::size_t>(index)]; }
    // Follows whichever vehicle the driver currently holds. That changes between tasks, so a test
    // that needs the earlier vehicle keeps the reference it took before the change.
    GameObject& Driven() const { return Driver().vehicleTransform->GetGameObject(); }
    const engine::AudioSource& Effects() const { return *SoundManager::Instance->resource->GetComponent<engine::AudioSource>(); }

    // Parks the vehicle of the first task and waits for the second task to begin.
    void ParkFirst() {
        // Until returns -1 when the time runs out, which the comparison with 0 turns into a
        // failure. A fatal assertion leaves this helper but not the test that called it.
        Driver().VehicleParked();
        ASSERT_GT(Until([&] { return Driver().currentTask == 1; }, 3), 0) << log.Text();
    }
};

// Input and clicks on the scripted queue, so touches reach the UI's widgets as a finger's would.
class LevelTasksTouchTest : public LevelTasksTest {
protected:
    // The queue is emptied so that a test starts with no touches left in it. The reference below
    // is bound before this body runs, which is why it can be used here.
    LevelTasksTouchTest() : LevelTasksTest({.physics = false, .audio = false}) { queue.Clear(); }
    // Each call sends one event of finger 0 and runs one frame, so a touch costs dt of game time.
    // The timing checks below subtract that frame.
    void Touch(engine::Vec2 at, engine::TouchPhase phase) {
        queue.Push(engine::TouchEvent{0, at, phase});
        Frame();
    }

    // Initialised from a member of the base fixture, which is fully built by then.
    engine::InputQueue& queue = engine.Queue();
};

TEST_F(LevelTasksTest, ParkingSnapsTheVanAndASecondLaterThePaintViewOpens) {
    Play(PrefsManager::kChallengeMode, 31, 2);
    GameObject& van = Driven();
    EXPECT_EQ(van.Name(), "Van(Clone)");
    Driver().VehicleParked();
    EXPECT_TRUE(AtPose(van, *TaskAt(0).endPos));
    EXPECT_TRUE(Kinematic(van));
    EXPECT_EQ(Driver().currentTask, 0) << "the next task waits a second";

    // The vehicle was parked at time zero after the start, so the returned time is itself the
    // delay.
    const double paintView = Until([&] { return Driver().currentTask == 1; }, 3);
    EXPECT_NEAR(paintView, 1.0, kFrame);
    EXPECT_EQ(Ui().currentTaskText->text, "Paint Vehicle");
    EXPECT_TRUE(log.Contains("Starting Task: DirtRemove 1"));
    // The finished task's object is switched off and the new one's on, so one task object shows at
    // a time.
    EXPECT_FALSE(Active(TaskAt(0).taskObj));
    EXPECT_TRUE(Active(TaskAt(1).taskObj));
    ASSERT_TRUE(Driver().paintVehicle);
    EXPECT_TRUE(AtPose(*Driver().paintVehicle, *TaskAt(1).startPos));
    EXPECT_TRUE(Active(Driver().paintCamera));
    EXPECT_FALSE(Active(Driver().rccCamera));
    EXPECT_TRUE(Active(Driver().PaintSprey));
    // The canvas stays on because it carries the progress bar; just the driving controls inside it
    // are hidden.
    EXPECT_TRUE(Active(Ui().rcc_canvas));
    EXPECT_FALSE(Active(Ui().RccInnerControl));
    EXPECT_TRUE(ParentActive(*Ui().paintProgressBar));
    EXPECT_FLOAT_EQ(Ui().paintProgressBar->fillAmount, 0);
    Frame();
    EXPECT_EQ(Ui().dialogText->text, "Well parked!") << "the parking task's success message";

    // The tracker hands the finished paint task over: the last task, so the level is complete.
    auto* tracker = Driver().paintVehicle->GetComponentInChildren<PaintableProgressDisplay>(true);
    ASSERT_NE(tracker, nullptr);
    // Reports the paint job as finished without any painting, which leaves the hand-over from
    // tracker to driver as the thing under test.
    tracker->TaskCompleteNow();
    // The flag is raised when the panel is asked for, two seconds before the panel can be seen.
    // Code that must not run twice at the end can rely on the flag sooner than on the menu.
    EXPECT_TRUE(Ui().isAnyPanel);
    const double asked = Since();
    const double shown = Until([&] { return Active(Ui().levelCompleteMenu); }, 4);
    EXPECT_NEAR(shown - asked, 2.0, kFrame);
    EXPECT_TRUE(Driver().paintVehicle) << "the last task's objects stay for the panel";
}

TEST_F(LevelTasksTest, AfterTheWashTheRepairViewOpensAndIgnoresReports) {
    Play(PrefsManager::kChallengeMode, 32, 2);
    GameObject& car = Driven();
    GameObject& truck = Driver().truckTransform->GetGameObject();
    // Checked up front so that the marker being hidden further down is a change made by parking,
    // not its state from the start.
    ASSERT_TRUE(Active(truck.GetComponent<CarController>()->parkingPoint));

    Driver().VehicleParked();  // at the truck
    EXPECT_TRUE(AtPose(car, *TaskAt(0).endPos));
    EXPECT_TRUE(Kinematic(car));
    EXPECT_FALSE(car.GetComponent<engine::VehicleController>()->canControl);
    EXPECT_FALSE(Active(truck.GetComponent<CarController>()->parkingPoint));
    EXPECT_TRUE(log.Contains("has no washingHandler")) << "the fixture's truck has no washing run";

    // Without a washing run nothing in the scene would end this task, so the test makes the report
    // itself.
    Driver().TaskCompleted();  // what the washing run reports when it ends
    Frame();
    // The reference taken at the top refers to a destroyed object from here on and must not be
    // read again.
    EXPECT_FALSE(Driver().vehicleTransform) << "the washed vehicle is gone";
    EXPECT_EQ(Driver().currentTask, 1);
    EXPECT_EQ(Ui().currentTaskText->text, "Repair Vehicle");
    EXPECT_TRUE(AtPose(*Driver().rccCamera, *TaskAt(1).cameraPos));
    // The repair view is a fixed shot: following is switched off, since otherwise the camera would
    // leave the pose it was just given.
    EXPECT_FALSE(Driver().rccCamera->GetComponent<engine::DrivingCamera>()->followEnabled);
    EXPECT_FLOAT_EQ(Driver().rccCamera->GetComponent<engine::Camera>()->farClip, 110);

    // Three seconds is well beyond the one second that separates a report from the next task
    // elsewhere, so a report that had been accepted would show by now.
    Driver().TaskCompleted();
    Step(3);
    EXPECT_EQ(Driver().currentTask, 1) << "a repair ends by other means";
    EXPECT_TRUE(Active(TaskAt(1).taskObj));
    EXPECT_FALSE(Active(TaskAt(2).taskObj));
    EXPECT_FALSE(Ui().isAnyPanel);
}

TEST_F(LevelTasksTest, AParkedTruckOpensWithItsTrailerBackInPlace) {
    Play(PrefsManager::kChallengeMode, 33, 2);
    GameObject& truck = Driven();
    const auto& rig = *truck.GetComponent<CarController>();
    // Moved well away from its resting place first; otherwise the restored pose below would hold
    // even if parking did nothing to the trailer.
    rig.truckTrailer->SetLocalPosition({3, 0, -12});  // swung out on the way
    Driver().VehicleParked();
    EXPECT_TRUE(AtPose(truck, *TaskAt(0).endPos));
    EXPECT_TRUE(Kinematic(truck));
    EXPECT_EQ(rig.truckAnimator->GetInteger("state"), 1);
    // The truck's x scale is 2, and 2 * 1.35 = 2.7.
    EXPECT_TRUE(Near(truck.GetTransform().LocalScale(), {2.7f, 2.7f, 2.7f})) << "the x scale times 1.35 on every axis";
    EXPECT_TRUE(Near(rig.truckTrailer->LocalPosition(), {0, 0, -8}));
    EXPECT_TRUE(Near(rig.truckTrailer->LocalRotation(), engine::Euler(0, 10, 0)));
    EXPECT_TRUE(Kinematic(rig.truckTrailer->GetGameObject()));
}

TEST_F(LevelTasksTest, ABroughtVanIsParkedNextAndTheCameraFollowsIt) {
    Play(PrefsManager::kChallengeMode, 33, 2);
    GameObject& truck = Driven();
    Driver().VehicleParked();
    // One report moves the level on by two tasks. Task 1 puts the van in place and completes
    // itself, so the test waits for 2 directly, and the log lines below show that task 1 did
    // begin.
    ASSERT_GT(Until([&] { return Driver().currentTask == 2; }, 3), 0) << "the van's task ends at once";

    GameObject& van = Driven();
    EXPECT_EQ(van.Name(), "Van(Clone)");
    // The current task is already 2, yet the van stands at the start of task 1: the parking task
    // takes over the vehicle the task before it brought and does not move it.
    EXPECT_TRUE(AtPose(van, *TaskAt(1).startPos));
    EXPECT_FALSE(Kinematic(van)) << "the parking task lets it drive";
    EXPECT_FALSE(truck.GetComponent<engine::VehicleController>()->canControl);
    EXPECT_EQ(Ui().currentTaskText->text, "Park Vehicle at Parking Point");
    const auto& follow = *Driver().rccCamera->GetComponent<engine::DrivingCamera>();
    EXPECT_TRUE(follow.followEnabled);
    // Camera and pursuit are handed over separately: the camera targets the vehicle's controller,
    // the AI controller the object. Both must leave the truck when the driven vehicle changes.
    EXPECT_EQ(follow.target.Get(), van.GetComponent<engine::VehicleController>());
    EXPECT_TRUE(Active(Driver().rccCamera));
    EXPECT_EQ(Driver().aiContoller->player.Get(), &van);
    EXPECT_FALSE(Active(TaskAt(1).taskObj));
    EXPECT_TRUE(Active(TaskAt(2).taskObj));
    EXPECT_TRUE(log.Contains("Starting Task: DirtRemove 1"));
    EXPECT_TRUE(log.Contains("Starting Task: DirtRemove 2"));

    Driver().VehicleParked();
    // Parking earlier in a level snaps the vehicle to an end pose; after the last task the vehicle
    // keeps the pose it has.
    EXPECT_TRUE(AtPose(van, *TaskAt(1).startPos)) << "the last report asks for the panel, it does not snap";
    EXPECT_TRUE(Ui().isAnyPanel);
}

TEST_F(LevelTasksTouchTest, HoldingTheWaterButtonFillsTheTankInTenSecondsOfHolding) {
    Play(PrefsManager::kChallengeMode, 34, 2);
    ParkFirst();
    UIManagerObject& ui = Ui();
    ASSERT_TRUE(Active(ui.waterSupplyButton));
    EXPECT_TRUE(ParentActive(*ui.waterFillBar));
    EXPECT_FALSE(Active(ui.resetButton));
    EXPECT_TRUE(AtPose(*Driver().rccCamera, *TaskAt(1).cameraPos));
    EXPECT_EQ(ui.currentTaskText->text, "Fill Water Tank");
    const engine::UiRect button = engine::ScreenRect(*ui.waterSupplyButton);
    // The centre is worked out from the laid-out rectangle, so the touch still hits when the
    // fixture's layout changes.
    const engine::Vec2 on = (button.min + button.max) * 0.5f;
    const engine::Animator& driver = *TaskAt(1).driverAnimator;

    Touch(on, engine::TouchPhase::Began);
    EXPECT_TRUE(Driver().isWaterSupplyDown);
    EXPECT_TRUE(driver.GetBool("Fill"));
    EXPECT_FALSE(Active(ui.waterSupplyButton->GetTransform().GetChild(0).GetGameObject())) << "the hint goes";
    EXPECT_TRUE(log.Contains("flag si True"));
    // The touch above already ran one frame of holding, so this brings the total to 6 s. At ten
    // seconds for a full tank that is 0.6.
    Step(6 - dt);
    EXPECT_NEAR(ui.waterFillBar->FillAmount(), 0.6f, 1e-3f);
    Touch(on, engine::TouchPhase::Ended);
    EXPECT_FALSE(Driver().isWaterSupplyDown);
    EXPECT_FALSE(driver.GetBool("Fill"));
    // The level of the tank is kept between presses: it neither drains nor goes on filling while
    // the button is up.
    Step(2);
    EXPECT_NEAR(ui.waterFillBar->FillAmount(), 0.6f, 1e-3f) << "let go, nothing fills";

    Touch(on, engine::TouchPhase::Began);
    // Touch returns after its frame has run, so the press itself lies one dt back.
    const double pressed = Since() - dt;
    const double full = Until([&] { return !Active(ui.waterSupplyButton); }, 6);
    // 0.6 was already filled, which leaves 0.4 of ten seconds, or 4 s.
    EXPECT_NEAR(full - pressed, 4.0, kFrame);
    // When the tank is full the bar is reset, the button hidden and the driver's animation stopped
    // in the same step, while the task index waits two more seconds.
    EXPECT_FLOAT_EQ(ui.waterFillBar->FillAmount(), 0);
    EXPECT_FALSE(driver.GetBool("Fill"));
    EXPECT_FALSE(Driver().isWaterSupplyDown);
    EXPECT_EQ(Driver().currentTask, 1);
    const double next = Until([&] { return Driver().currentTask == 2; }, 4);
    EXPECT_NEAR(next - full, 2.0, kFrame);
    EXPECT_FALSE(ParentActive(*ui.waterFillBar));
}

TEST_F(LevelTasksTouchTest, RubbingThePolishBarCompletesItAtTheHundredAndEightiethDrag) {
    Play(PrefsManager::kChallengeMode, 35, 2);
    ParkFirst();
    UIManagerObject& ui = Ui();
    LevelManger& driver = Driver();
    ASSERT_TRUE(driver.polishVehicle);
    EXPECT_TRUE(AtPose(*driver.polishVehicle, *TaskAt(1).startPos));
    EXPECT_EQ(ui.currentTaskText->text, "Polish Vehicle");
    ASSERT_TRUE(driver.polishMat);
    EXPECT_EQ(driver.polishMat->Name(), "PolishBody");
    Frame();  // the clone's start-up runs too: it starts unpolished as well
    EXPECT_EQ(driver.polishMat->GetColor("_ReflectColor"), (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(Active(ui.polishDragArea));
    EXPECT_TRUE(Active(ui.polishHandle->GetGameObject()));
    EXPECT_FLOAT_EQ(ui.polishBarImage->fillAmount, 0);
    EXPECT_FALSE(Active(ui.resetButton));
    const GameObject& camera = *driver.polishVehicle->GetComponent<PolishVehicleInfo>()->camObject;

    // Down, then one move a frame: the first past the drag threshold begins the drag.
    engine::Vec2 at{300, 300};
    // A finger that is merely down is not a drag yet. The 12 pixel move that follows passes the
    // threshold and counts as the first drag, which is why the loop starts at 2.
    Touch(at, engine::TouchPhase::Began);
    EXPECT_FALSE(driver.isDraggingPolishBar);
    at.x += 12;
    Touch(at, engine::TouchPhase::Moved);
    EXPECT_TRUE(driver.isDraggingPolishBar);
    EXPECT_FALSE(Active(ui.polishDragArea->GetTransform().GetChild(0).GetGameObject())) << "the hint goes";
    EXPECT_EQ(Effects().clip->Name(), "typing") << "the spray sound (the fixture's typing clip)";
    for (int drag = 2; drag <= 179; ++drag) {
        at.x += 2;
        Touch(at, engine::TouchPhase::Moved);
        // Each drag adds 0.005, so 99 drags make 0.495 and the button stays hidden; the hundredth
        // makes 0.5 and brings it up.
        if (drag == 99) {
            EXPECT_FALSE(Active(ui.completePolishButton));
        }
        if (drag == 100) {
            EXPECT_TRUE(Active(ui.completePolishButton)) << "offered once the bar is half full";
        }
    }
    // 179 * 0.005 = 0.895, one drag short of the 0.9 at which the job counts as done.
    EXPECT_NEAR(ui.polishBarImage->FillAmount(), 0.895f, 1e-4f);
    EXPECT_FALSE(camera.ActiveSelf());
    const engine::UiRect handle = engine::ScreenRect(ui.polishHandle->GetGameObject());
    // The handle is drawn 80 pixels off the touch point on both axes, so its centre is compared
    // with the shifted position.
    EXPECT_TRUE(Near(glm::vec3((handle.min + handle.max) * 0.5f, 0), glm::vec3(at + engine::Vec2(80, 80), 0)))
        << "the handle rides beside the finger";
    const engine::Color shine = driver.polishMat->GetColor("_ReflectColor");
    EXPECT_GT(shine.r, 0.5f);
    EXPECT_LT(shine.r, 0.6f);

    at.x += 2;
    // The bar reaches 0.9 here, and in the same frame the drag ends, the finishing camera comes on
    // and the HUD is hidden.
    Touch(at, engine::TouchPhase::Moved);  // the 180th
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_FALSE(driver.isDraggingPolishBar);
    EXPECT_FALSE(Active(ui.rcc_canvas)) << "the HUD makes way for the finished car";
    const double done = Since();
    // The finger is still down and moving, as a player's would be, so late drags do arrive after
    // the end and have to leave the bar alone.
    at.x += 2;
    Touch(at, engine::TouchPhase::Moved);
    EXPECT_NEAR(ui.polishBarImage->FillAmount(), 0.9f, 1e-4f) << "drags after the end polish no more";
    Touch(at, engine::TouchPhase::Ended);

    const double next = Until([&] { return driver.currentTask == 2; }, 7);
    // Two waits follow each other and each is rounded to a frame, so the allowance is doubled.
    EXPECT_NEAR(next - done, 5.0, 2 * kFrame) << "4 s to the report, then a second before the next task";
    EXPECT_FALSE(driver.polishVehicle);
    EXPECT_FALSE(Active(ui.polishDragArea));
    EXPECT_FALSE(Active(ui.completePolishButton));
    EXPECT_TRUE(Active(ui.resetButton));
}

TEST_F(LevelTasksTest, ThePolishButtonFinishesAtOnce) {
    Play(PrefsManager::kChallengeMode, 35, 2);
    ParkFirst();
    // A drag is opened first so that the button has one to close.
    Driver().OnBeginDragPolishBar();
    Driver().AutoCompletePolish();
    const double pressed = Since();
    EXPECT_FALSE(Driver().isDraggingPolishBar);
    // The button fills the bar to the top, whereas rubbing stops at 0.9.
    EXPECT_FLOAT_EQ(Ui().polishBarImage->fillAmount, 1);
    EXPECT_TRUE(Active(Driver().polishVehicle->GetComponent<PolishVehicleInfo>()->camObject));
    const double next = Until([&] { return Driver().currentTask == 2; }, 7);
    EXPECT_NEAR(next - pressed, 5.0, 2 * kFrame) << "4 s to the report, then a second before the next task";
}

struct WorkCase {
    const char* name;
    int level;
    const char* text;  // the task's plate
    const char* hint;  // the work button's hint
};

// GoogleTest finds this overload through the parameter's namespace and uses it to print the case
// by name instead of as raw bytes.
void PrintTo(const WorkCase& work, std::ostream* out) { *out << work.name; }

class HeldWorkTest : public LevelTasksTouchTest, public testing::WithParamInterface<WorkCase> {};

// Repair and brush work, as a level's last task, is the water button held until its bar is full;
// the complete panel follows two seconds after the bar's report.
TEST_P(HeldWorkTest, HoldingTheWorkButtonTenSecondsEndsTheLevel) {
    const WorkCase& work = GetParam();
    Play(PrefsManager::kChallengeMode, work.level, 2);
    ParkFirst();
    UIManagerObject& ui = Ui();
    EXPECT_EQ(ui.currentTaskText->text, work.text);
    ASSERT_TRUE(Active(ui.waterSupplyButton));
    EXPECT_TRUE(ParentActive(*ui.waterFillBar));
    EXPECT_FLOAT_EQ(ui.waterFillBar->FillAmount(), 0);
    // Repair and brush work share one button, so its first child has to be given the text of the
    // task at hand.
    EXPECT_EQ(ui.waterSupplyButton->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Text>()->text, work.hint);
    const engine::UiRect button = engine::ScreenRect(*ui.waterSupplyButton);
    const engine::Vec2 on = (button.min + button.max) * 0.5f;

    Touch(on, engine::TouchPhase::Began);
    // The frame run by Touch already counted as holding, so the press is dated one dt earlier.
    const double pressed = Since() - dt;
    const double full = Until([&] { return !Active(ui.waterSupplyButton); }, 12);
    EXPECT_NEAR(full - pressed, 10.0, kFrame);
    Touch(on, engine::TouchPhase::Ended);
    // A full bar does not end the level by itself; the report that does comes later, so no panel
    // may be up yet.
    EXPECT_FALSE(ui.isAnyPanel);
    const double panel = Until([&] { return ui.isAnyPanel; }, 3);
    EXPECT_NEAR(panel - full, 2.0, 2 * kFrame) << "the report two seconds after the bar, the panel asked for at once";
}

// The last argument turns a case into the suffix of its test name, so each name must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(LastTasks, HeldWorkTest,
                         testing::Values(WorkCase{"Repair", 38, "Repair Vehicle", "Hold to repair the vehicle"},
                                         WorkCase{"Brush", 39, "Brush Vehicle", "Hold to brush the vehicle"}),
                         [](const testing::TestParamInfo<WorkCase>& info) { return std::string(info.param.name); });

struct HumanCase {
    const char* name;
    // A negative count skips the video step altogether; zero would mean a video watched before any
    // hit.
    int killsBeforeVideo;  // -1: no video
    int killsAfterVideo;
    bool fails;
};

class PedestrianHitsTest : public LevelTasksTest, public testing::WithParamInterface<HumanCase> {};

// The allowance starts at 5. Four hits leave 1, the video makes it 6, five more leave 1 and the
// level goes on, and a sixth brings it to 0 and fails it. Without a video the fifth hit does that.
TEST_P(PedestrianHitsTest, FiveHitsFailTheLevelUnlessAVideoAddsFive) {
    const HumanCase& c = GetParam();
    Play(PrefsManager::kChallengeMode, 1, 0);
    LevelManger& driver = Driver();
    UIManagerObject& ui = Ui();
    EXPECT_EQ(driver.TotalHuman, 5);
    if (c.killsBeforeVideo >= 0) {
        for (int i = 0; i < c.killsBeforeVideo; ++i) driver.KillHuman();
        driver.UpdateHumanHits();
        EXPECT_EQ(ui.humankillText->text, std::to_string(driver.TotalHuman));
        EXPECT_FALSE(Effects().loop) << "the video stops the warning";
    }
    for (int i = 0; i < c.killsAfterVideo; ++i) driver.KillHuman();
    EXPECT_EQ(ui.humankillText->text, std::to_string(std::max(driver.TotalHuman, 0)));
    EXPECT_TRUE(Active(ui.humanKilltest2)) << "the hit flashes";
    // The panel flag is set with the failing hit, while the menu is looked for only after the wait
    // below, by which time the hit flash has gone too.
    EXPECT_EQ(ui.isAnyPanel, c.fails);
    Step(2.1);
    EXPECT_FALSE(Active(ui.humanKilltest2));
    EXPECT_EQ(Active(ui.levelFailMenu), c.fails);
    if (c.fails) {
        EXPECT_EQ(ui.LevelfailSetment->text, "Beware ! you killed Civillian People.");
        // The number and the text are set together, and this reason leaves the continue button on;
        // a missed coin goal carries 4 and does not.
        EXPECT_EQ(ui.LevelFailReason, 3);
        EXPECT_TRUE(Active(ui.countinebutton)) << "a pedestrian failure can be continued";
    }
}

INSTANTIATE_TEST_SUITE_P(Hits, PedestrianHitsTest,
                         testing::Values(HumanCase{"FiveHits", -1, 5, true}, HumanCase{"FourHits", -1, 4, false},
                                         HumanCase{"VideoBeforeTheFifthAllowsFiveMore", 4, 5, false},
                                         HumanCase{"AndTheSixthAfterItFails", 4, 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTasksTest, OneHitLeftWarnsAndOffersMore) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    // Four of the five allowed hits leave 1, the count at which the warning starts: red pulsing
    // text, a looping sound at half volume and the button that offers more.
    for (int i = 0; i < 4; ++i) Driver().KillHuman();
    UIManagerObject& ui = Ui();
    EXPECT_EQ(ui.humankillText->text, "1");
    EXPECT_EQ(ui.humankillText->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(ui.humankillText->GetGameObject().GetComponent<engine::ScaleTween>()->Enabled()) << "it pulses";
    EXPECT_TRUE(Active(ui.getHitHumanButton));
    EXPECT_TRUE(Effects().loop);
    EXPECT_FLOAT_EQ(Effects().volume, 0.5f);
    Driver().UpdateHumanHits();
    // 1 + 5 = 6: the video adds to what is left rather than resetting the count to 5, and it
    // undoes the warning's colour, pulse and button.
    EXPECT_EQ(ui.humankillText->text, "6");
    EXPECT_EQ(ui.humankillText->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(ui.humankillText->GetGameObject().GetComponent<engine::ScaleTween>()->Enabled());
    EXPECT_FALSE(Active(ui.getHitHumanButton));
}

TEST_F(LevelTasksTest, TheHitVideoRefillsTheVehiclesAllowance) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    Frame();  // the vehicle's start-up shows its allowance
    auto& damage = *Driver().selectPlayer[0]->GetComponent<DamageManager>();
    EXPECT_EQ(damage.hp, 100);
    EXPECT_EQ(Ui().hittext->text, "5");
    // The video adds 100 to the remaining 20, giving 120. The display counts one hit for each 20
    // points, so 100 shows as 5 and 120 as 6.
    damage.hp = 20;
    // Starts the looping warning by hand so that there is something for the video to stop.
    SoundManager::Instance->PlayTimmerSound();
    Driver().UpdateHits();
    EXPECT_EQ(damage.hp, 120);
    EXPECT_EQ(Ui().hittext->text, "6");
    EXPECT_FALSE(Effects().loop) << "the warning stops";
    EXPECT_FALSE(Effects().IsPlaying());
}

struct CoinGoalCase {
    const char* name;
    int level;
    int coins;
    bool completes;
    // Seconds from the finish until the panel shows; failing is quicker than completing.
    double after;
};

class CoinGoalTest : public LevelTasksTest, public testing::WithParamInterface<CoinGoalCase> {};

TEST_P(CoinGoalTest, TheFinishCompletesOnlyWithTheCoinsTheLevelAsks) {
    const CoinGoalCase& c = GetParam();
    Play(PrefsManager::kChallengeMode, c.level, 0);
    for (int i = 0; i < c.coins; ++i) Driver().AddCoins(1);
    Driver().CallLevelComplete();
    // Binds to the UI's own reference rather than copying it, so the wait below looks at the panel
    // this case expects and the later check at the other one.
    const engine::Ref<GameObject>& panel = c.completes ? Ui().levelCompleteMenu : Ui().levelFailMenu;
    // No frame has run since the start, so the time returned is the whole delay. On a timeout it
    // is -1, which misses either expected value.
    const double shown = Until([&] { return Active(panel); }, 7);
    EXPECT_NEAR(shown, c.after, kFrame);
    EXPECT_FALSE(Active(c.completes ? Ui().levelFailMenu : Ui().levelCompleteMenu));
    if (!c.completes) {
        EXPECT_EQ(Ui().LevelfailSetment->text, "Collect Required Coins in given time.");
        EXPECT_EQ(Ui().LevelFailReason, 4);
        EXPECT_FALSE(Active(Ui().countinebutton)) << "a missed coin goal cannot be continued";
    }
}

// Level 8 asks for three coins: two miss the goal and three meet it. Level 1 asks for none, so it
// completes with an empty counter.
INSTANTIATE_TEST_SUITE_P(Goals, CoinGoalTest,
                         testing::Values(CoinGoalCase{"NoGoal", 1, 0, true, 5.0}, CoinGoalCase{"GoalMissed", 8, 2, false, 1.0},
                                         CoinGoalCase{"GoalMet", 8, 3, true, 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CoinCase {
    const char* name;
    std::string_view mode;
    int balanceAfter;
};

class CoinPickupTest : public LevelTasksTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(CoinPickupTest, ThreeCoinsShowThirtyAndOnlyFreeModeBanksThem) {
    const CoinCase& c = GetParam();
    // Written before Play so that the run starts with a known balance: three pickups of 10 make it
    // 130 in free mode, and in challenge mode it stays at 100.
    Prefs().SetInt("COINSEARNED", 100);
    Play(c.mode, 26, 0);
    for (int i = 0; i < 3; ++i) Driver().AddCoins(10);
    // The run's own counter and its display rise in both modes; the mode decides just whether the
    // stored balance follows.
    EXPECT_EQ(Driver().coinsCounter, 30);
    EXPECT_EQ(Driver().coinAdd->text, "30");
    EXPECT_EQ(Prefs().GetInt("COINSEARNED"), c.balanceAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, CoinPickupTest,
                         testing::Values(CoinCase{"FreeMode", "free", 130}, CoinCase{"Challenge", PrefsManager::kChallengeMode, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTasksTest, StationsTakeTheVehicleAndHandItBack) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    LevelManger& driver = Driver();
    GameObject& vehicle = *driver.selectPlayer[0];
    // The station events are static, so a station can announce an arrival without holding a
    // reference to the driver; the driver answers by switching off the driving camera and
    // controls.
    TriggerObject::OnCarWashPark(2);
    EXPECT_FALSE(Active(driver.rccCamera));
    EXPECT_FALSE(Active(driver.RccControls));
    vehicle.SetActive(false);  // the station shows its display copy instead
    // Left on deliberately, so that the check after the hand-back shows the driver switching it
    // off.
    vehicle.GetComponent<TriggerObject>()->coinEffect->SetActive(true);

    GameObject& exit = world.CreateObject("Exit");
    exit.GetTransform().SetPositionAndRotation({5, 0.6f, 5}, engine::Euler(0, 90, 0));
    // With an exit given, the vehicle is reactivated and takes the exit's position and rotation.
    driver.FinishCarWash(&exit);
    EXPECT_TRUE(Active(driver.rccCamera));
    EXPECT_TRUE(Active(driver.RccControls));
    EXPECT_TRUE(vehicle.ActiveSelf());
    EXPECT_TRUE(AtPose(vehicle, exit.GetTransform()));
    EXPECT_FALSE(vehicle.GetComponent<TriggerObject>()->coinEffect->ActiveSelf());

    // The remaining stations take the same path. Lambdas have distinct types, so they are wrapped
    // in std::function to share one list.
    for (auto arrive : std::vector<std::function<void()>>{[] { TriggerObject::OnCarParkForFuel(); }, [] { TriggerObject::OnTypeShopPark(); },
                                                          [] { TriggerObject::OnPaintShopPark(); }, [] { TriggerObject::OnWorkShopPark(); }}) {
        arrive();
        EXPECT_FALSE(Active(driver.rccCamera));
        // Without an exit the vehicle keeps its pose, which is still the one it got from the car
        // wash above.
        driver.FinishCarWash();
        EXPECT_TRUE(Active(driver.rccCamera));
        EXPECT_TRUE(AtPose(vehicle, exit.GetTransform())) << "handed back where it stood";
    }
}

TEST_F(LevelTasksTest, MakeNocZeroEmptiesTheNitrousOfTheDrivenVehicle) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    auto* controller = Driver().selectPlayer[0]->GetComponent<engine::VehicleController>();
    // Makes sure the vehicle under test is the one registered as driven, so that the check below
    // is about the right controller.
    ASSERT_EQ(engine::VehicleRegistry::Active(), controller);
    Driver().MakeNocZero();
    EXPECT_FLOAT_EQ(controller->nitrous, 0);
}

// Reads the analytics log written so far.
std::string ReadAll(const std::filesystem::path& file) {
    // The file is opened afresh on each call while the log still has it open, so events must have
    // reached the disk by then. A file that can't be opened yields an empty string.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GuardedStepTest : public LevelTasksTouchTest {
protected:
    // The folder is declared before the log because the log's path lies inside it, and members are
    // built in that order. The log is made current before Play, so reports from the start frame
    // are caught as well.
    GuardedStepTest() : analytics(folder / "analytics.jsonl") { engine::AnalyticsLog::SetCurrent(&analytics); }
    // The global pointer is cleared before the members are destroyed, so nothing can write to a
    // log that no longer exists.
    ~GuardedStepTest() override { engine::AnalyticsLog::SetCurrent(nullptr); }
    engine::test::TempFolder folder;
    engine::AnalyticsLog analytics;
};

TEST_F(GuardedStepTest, ATaskWithoutItsObjectIsReportedAndTheLevelGoesOn) {
    Play(PrefsManager::kChallengeMode, 36, 2);
    ParkFirst();
    std::string sent = ReadAll(analytics.File());
    // The event name and the key are matched exactly as they are sent, spelling included; changing
    // either in the driver breaks this search.
    EXPECT_NE(sent.find(R"("event":"Excaption","params":{"LevelManager-StartNewTask-CurrentTasktaskObj":"taskObj of task 1 is missing"})"),
              std::string::npos)
        << sent;
    EXPECT_EQ(Ui().currentTaskText->text, "Park Vehicle at Parking Point") << "the task still begins";
    EXPECT_FALSE(Kinematic(Driven()));

    Driver().VehicleParked();
    ASSERT_GT(Until([&] { return Driver().currentTask == 2; }, 3), 0);
    sent = ReadAll(analytics.File());
    // The same missing object is reported a second time under another key, now that task 1 is
    // being left and its object would be switched off.
    EXPECT_NE(sent.find(R"("LevelManager-StartNewTask-taskObj":"taskObj of task 1 is missing")"), std::string::npos) << sent;
    EXPECT_TRUE(Active(TaskAt(2).taskObj));
}

TEST_F(GuardedStepTest, APolishStrokeWithoutItsPartsReportsEachAndStillPolishes) {
    Play(PrefsManager::kChallengeMode, 35, 2);
    ParkFirst();
    // Taken away after the polish task has begun, so it is the stroke that meets the gap and not
    // the set-up of the task.
    Ui().completePolishButton = nullptr;
    world.Destroy(SoundManager::Instance->GetGameObject());
    // Lets the destruction take effect before the stroke asks for the sound manager.
    Frame();
    Driver().OnBeginDragPolishBar();
    // A hundred drags reach 0.5, the point where the button is offered, so its absence is noticed
    // at this count and not earlier.
    for (int drag = 0; drag < 100; ++drag) Driver().OnDragPolishBar();
    EXPECT_NEAR(Ui().polishBarImage->FillAmount(), 0.5f, 1e-4f);
    const std::string sent = ReadAll(analytics.File());
    EXPECT_NE(sent.find(R"("LevelManager-OnDragPolishBar-SoundManager":"SoundManager.Instance is missing")"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"("LevelManager-OnDragPolishBar-completePolishButton":"UIManagerObject.completePolishButton is missing")"),
              std::string::npos)
        << sent;
    // Parts that are present must not be reported: each guard covers one object, so one gap does
    // not drag the others into the log.
    EXPECT_EQ(sent.find("LevelManager-OnDragPolishBar-polishBarImage"), std::string::npos);
    EXPECT_EQ(sent.find("LevelManager-OnDragPolishBar-camObject"), std::string::npos);
    // Eighty more drags make 180, or 0.9, where the stroke ends and the finishing camera comes on.
    for (int drag = 100; drag < 180; ++drag) Driver().OnDragPolishBar();
    EXPECT_TRUE(Active(Driver().polishVehicle->GetComponent<PolishVehicleInfo>()->camObject)) << "and the stroke still ends the task";
}

}  // namespace
}  // namespace game
