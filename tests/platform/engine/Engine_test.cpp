// The engine assembly: what it plugs where, what options leave out, and the frame's stages in
// the order the contract gives them, seen through a recording package in every slot.
#include "platform/engine/Engine.h"
#include "platform/core/Schema.h"

#include "platform/physics/ZoneProbe.h"
#include "platform/render/Window.h"
#include "platform/ui/UiInput.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// One journal for the packages, the behaviours and the scene's load function, so that their
// relative order can be compared. It outlives each test, so a test clears it before the frame it
// examines and again when done.
std::vector<std::string> gStages;

// Stands in a slot and notes every call it gets, under the slot's name.
class RecordingPackage final : public System {
public:
    explicit RecordingPackage(std::string slot) : slot_(std::move(slot)) {}
    void BeginFrame(World&) override { gStages.push_back(slot_ + " begins the frame"); }
    void FixedStep(World&, float) override { gStages.push_back(slot_ + " steps"); }
    void ReportContacts(World&) override { gStages.push_back(slot_ + " reports contacts"); }
    void Draw(World&) override { gStages.push_back(slot_ + " draws"); }

private:
    std::string slot_;
};

// Notes its hooks, and in the frame it is armed asks for a delayed call and for routines that
// resume at each of the routine stages.
class StageRecorder final : public Behaviour {
public:
    // Invoke asks for the delayed call by name, so Delayed is described under the same name that
    // Update passes.
    static void Describe(Schema<StageRecorder>& s) { s.Method("Delayed", &StageRecorder::Delayed); }
    void Start() override { gStages.push_back("Start"); }
    void FixedUpdate() override { gStages.push_back("FixedUpdate"); }
    void Update() override {
        gStages.push_back("Update");
        if (!armed) return;
        // Disarming first makes this a one-off: later frames note their plain hooks and queue
        // nothing more.
        armed = false;
        Invoke("Delayed", 0);
        StartRoutine(AtEndOfFrame());
    }
    void LateUpdate() override { gStages.push_back("LateUpdate"); }
    void Delayed() { gStages.push_back("delayed call"); }

    // Only the code after the wait leaves a note, so the entry marks the stage at which the
    // routine is resumed, not the moment it was started. The two routines below work the same way.
    Routine AtFixedStep() {
        co_await WaitFixedStep{};
        gStages.push_back("fixed-step routine");
    }
    Routine AtNextFrame() {
        co_await WaitNextFrame{};
        gStages.push_back("frame routine");
    }
    Routine AtEndOfFrame() {
        co_await WaitEndOfFrame{};
        gStages.push_back("end-of-frame routine");
    }

    using Behaviour::StartRoutine;
    bool armed = false;
};
ENGINE_REGISTER(StageRecorder)

// Made by a scene load: starts, and asks for its own end at once.
class Newcomer final : public Behaviour {
public:
    // The object asks for its end in its very first hook, yet OnDestroy is expected as the last
    // entry of the frame: Destroy only marks the object, and the removal waits until everything
    // else has run.
    void Start() override {
        gStages.push_back("Start");
        GetGameObject().GetWorld().Destroy(GetGameObject());
    }
    void OnDestroy() override { gStages.push_back("OnDestroy"); }
};

TEST(EngineStages, OneFrameRunsTheStagesInTheContractsOrder) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    // The step is as long as the frames run below, so each frame holds one fixed step and the
    // fixed stages appear once in the list.
    world.Time().SetFixedDelta(1.0 / 60);
    RecordingPackage input("input"), clicks("clicks"), physics("physics"), audio("audio"), draw("draw");
    world.Plug(World::Slot::Input, &input);
    world.Plug(World::Slot::Clicks, &clicks);
    world.Plug(World::Slot::Physics, &physics);
    world.Plug(World::Slot::Audio, &audio);
    world.Plug(World::Slot::Draw, &draw);

    GameObject& keeper = world.CreateObject("keeper");
    // Loading the scene would otherwise take the recorder away with the rest of the old objects,
    // and its hooks would be missing from the frame under test.
    world.DontDestroyOnLoad(keeper);
    StageRecorder& recorder = keeper.AddComponent<StageRecorder>();
    world.RegisterScene("Stage", [](World& w) {
        gStages.push_back("scene load");
        w.CreateObject("newcomer").AddComponent<Newcomer>();
    });
    // A warm-up frame gets the recorder's own Start out of the way. The single Start expected
    // later is then the newcomer's.
    world.RunFrame(1.0 / 60);

    // Everything this frame has a stage to show itself in.
    world.LoadScene("Stage");
    // These two are started from outside, which the public using-declaration in StageRecorder
    // allows. The end-of-frame routine and the delayed call are requested from Update instead,
    // once armed is set.
    recorder.StartRoutine(recorder.AtFixedStep());
    recorder.StartRoutine(recorder.AtNextFrame());
    recorder.armed = true;
    // Cleared after LoadScene on purpose: the scene load entry still turns up below, which shows
    // that the load is put off until the frame runs.
    gStages.clear();
    world.RunFrame(1.0 / 60);

    // The match is exact, so it also fixes which calls each slot does not get. Every package would
    // note all four calls, yet only input and clicks begin the frame, only physics steps and
    // reports contacts, and only audio and draw are asked to draw.
    EXPECT_THAT(gStages, ElementsAre("input begins the frame", "clicks begins the frame", "scene load", "Start",
                                     "FixedUpdate", "physics steps", "physics reports contacts", "fixed-step routine",
                                     "Update", "delayed call", "frame routine", "LateUpdate", "audio draws",
                                     "draw draws", "end-of-frame routine", "OnDestroy"));
    gStages.clear();
}

TEST(EngineStages, NoFixedStepRunsWhileTimeStands) {
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    RecordingPackage physics("physics");
    world.Plug(World::Slot::Physics, &physics);
    // With a scale of 0 the 0.1 s frame adds no game time, so physics is not called at all.
    world.Time().SetScale(0);
    gStages.clear();
    world.RunFrame(0.1);
    EXPECT_TRUE(gStages.empty());
    world.Time().SetScale(1);
    // One step follows, not the several that a banked 0.1 s would add: time that passed while the
    // scale was 0 is not made up for later.
    world.RunFrame(0.02);
    EXPECT_THAT(gStages, ElementsAre("physics steps", "physics reports contacts"));
    gStages.clear();
}

TEST(EngineAssembly, PlugsEveryPackageIntoItsSlot) {
    Engine engine;
    World& world = engine.GetWorld();
    EXPECT_EQ(world.Plugged(World::Slot::Input), engine.GetInput());
    EXPECT_EQ(world.Plugged(World::Slot::Clicks), engine.Clicks());
    EXPECT_EQ(world.Plugged(World::Slot::Physics), engine.Physics());
    EXPECT_EQ(world.Plugged(World::Slot::Audio), engine.Audio());
    EXPECT_EQ(world.Plugged(World::Slot::Draw), nullptr) << "headless: nothing draws";
    EXPECT_NE(engine.GetInput(), nullptr);
    EXPECT_EQ(Input::Current(), engine.GetInput());
    // Addresses are compared: without an inputQueue option the engine reads the shared scripted
    // queue itself.
    EXPECT_EQ(&engine.Queue(), &InputQueue::Scripted());
    EXPECT_FALSE(engine.Audio()->HasDevice());
    EXPECT_TRUE(engine.Error().empty());
}

TEST(EngineAssembly, OptionsLeaveOutWhatIsNamed) {
    // Declared before the engine, which is given its address, so that the queue is destroyed after
    // it.
    InputQueue own;
    Engine engine({.clicks = false, .audio = false, .inputQueue = &own, .currentInput = false});
    World& world = engine.GetWorld();
    EXPECT_NE(engine.GetInput(), nullptr);
    EXPECT_EQ(engine.Clicks(), nullptr);
    EXPECT_EQ(engine.Audio(), nullptr);
    EXPECT_EQ(world.Plugged(World::Slot::Clicks), nullptr);
    EXPECT_EQ(world.Plugged(World::Slot::Audio), nullptr);
    // With currentInput off the engine still makes an Input, but does not publish it. Code that
    // reads Input::Current() will not find this one.
    EXPECT_NE(Input::Current(), engine.GetInput());
    own.Push(KeyEvent{"W", true});
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(engine.GetInput()->GetKey("W")) << "it samples the queue it was given";
}

TEST(EngineAssembly, ClicksBringTheirInputAndTheCurrentInputGoesWithTheEngine) {
    {
        // Input is switched off here, but clicks are left on and depend on it, so the engine makes
        // and publishes an Input all the same. The inner scope ends the engine before the last
        // check, which expects no dangling current Input.
        Engine engine({.input = false, .physics = false, .audio = false});
        ASSERT_NE(engine.Clicks(), nullptr);
        EXPECT_NE(engine.GetInput(), nullptr);
        EXPECT_EQ(Input::Current(), engine.GetInput());
    }
    EXPECT_EQ(Input::Current(), nullptr);
}

TEST(EngineAssembly, ANewLayerMatrixReplacesPhysicsInItsSlot) {
    Engine engine(test::kPhysicsOnly);
    World& world = engine.GetWorld();
    world.Time().SetFixedDelta(0.02);
    GameObject& a = world.CreateObject("a");
    a.AddComponent<BoxCollider>();
    // Without gravity the body stays at the origin, so only the moves of b decide whether the two
    // boxes overlap.
    a.AddComponent<Rigidbody>().useGravity = false;
    GameObject& b = world.CreateObject("b");
    b.AddComponent<BoxCollider>().isTrigger = true;
    ZoneProbe& probe = b.AddComponent<ZoneProbe>();
    world.RunFrame(0.02);
    EXPECT_EQ(probe.entered, 1) << "every layer meets every layer by default";

    // From here on engine.Physics() is asked for again rather than kept from before the call,
    // since the object in the slot is a new one.
    engine.UseLayerMatrix(PhysicsWorld::LayerMatrix{});  // no layer meets any
    EXPECT_EQ(world.Plugged(World::Slot::Physics), engine.Physics());
    // The trigger is moved 50 units away for one step and then back, so that a fresh entry could
    // happen. Had it stayed in place, a count still at 1 would prove little. With layers that met,
    // the return would make it 2.
    b.GetTransform().SetPosition({50, 0, 0});
    world.RunFrame(0.02);
    b.GetTransform().SetPosition({0, 0, 0});
    world.RunFrame(0.02);
    EXPECT_EQ(probe.entered, 1) << "the new physics keeps the new matrix";
}

// Going to the background and back, as the window reports it, is told once each way.
struct BackgroundCase {
    const char* name;
    // Both lists run in step: told[i] is the answer to changes[i]. True means the window went to
    // the background, false that it came back, and nullopt that nothing changed as a whole.
    std::vector<BackgroundState::Change> changes;
    std::vector<std::optional<bool>> told;
};
using Change = BackgroundState::Change;

class BackgroundStateTest : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundStateTest, TellsOnlyMovesIntoAndOutOfTheBackground) {
    // A new state counts as shown and focused, which is why a first FocusGained is no news. Each
    // cause is a flag and not a tally: after FocusLost twice, a single FocusGained brings the
    // window back.
    BackgroundState state;
    std::vector<std::optional<bool>> told;
    for (Change change : GetParam().changes) told.push_back(state.Apply(change));
    EXPECT_EQ(told, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Window, BackgroundStateTest,
    ::testing::Values(
        BackgroundCase{"FocusLostAndRegained", {Change::FocusLost, Change::FocusGained}, {true, false}},
        BackgroundCase{"MinimisedAndRestored", {Change::Minimised, Change::Restored}, {true, false}},
        // Minimising takes the focus too: one pause, and back only once both have returned.
        BackgroundCase{"MinimisedThenFocusLost",
                       {Change::Minimised, Change::FocusLost, Change::Restored, Change::FocusGained},
                       {true, std::nullopt, std::nullopt, false}},
        BackgroundCase{"FocusGainedWhileShownIsNoNews", {Change::FocusGained, Change::Restored}, {std::nullopt, std::nullopt}},
        BackgroundCase{"LostTwice", {Change::FocusLost, Change::FocusLost, Change::FocusGained}, {true, std::nullopt, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
