/*
 * Checks the life of objects and behaviours in a World: the order of hooks, late starts, activity
 * through parents, destruction, hooks that throw, scaled time, lookups, scene loads and the
 * structure version. Recorder and UpdateOnly write the hooks they receive as "label.Hook" into one
 * shared journal. A test acts on the world, runs it on with Frame and compares what Take hands
 * over. Take also empties the journal, so tests call it without a check to drop entries that do
 * not matter to them.
 */
#include "platform/core/World.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Journal;

// Shared by the tests here. Behaviours still write to it while a world is being destroyed at the
// end of a test, so WorldTest empties it in its constructor.
Journal journal;

class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { journal.Note(label + ".Awake"); }
    void OnEnable() override { journal.Note(label + ".OnEnable"); }
    void Start() override { journal.Note(label + ".Start"); }
    void FixedUpdate() override { journal.Note(label + ".FixedUpdate"); }
    void Update() override { journal.Note(label + ".Update"); }
    void LateUpdate() override { journal.Note(label + ".LateUpdate"); }
    void OnDisable() override { journal.Note(label + ".OnDisable"); }
    void OnDestroy() override { journal.Note(label + ".OnDestroy"); }
};

// One fixed step per frame keeps the expected lists short.
class WorldTest : public test::SceneFixture {
protected:
    WorldTest() {
        dt = 0.02;
        journal.Take();
    }
    // The label is set after AddComponent. On an active object Awake and OnEnable have run by then
    // and were noted under the default "r". Tests that want these two under their own label put
    // the object below an inactive parent or make it inside a World::Build; others drop the
    // entries with Take.
    Recorder& Make(const std::string& label, Transform* parent = nullptr) {
        Recorder& r = world.CreateObject(label, parent).AddComponent<Recorder>();
        r.label = label;
        return r;
    }
};

const std::vector<std::string> kOneFrame = {"r.FixedUpdate", "r.Update", "r.LateUpdate"};

struct LifeStep {
    const char* what;
    // Gets the reference itself and not a copy, so the "create" step can fill it for the steps
    // after it.
    std::function<void(World&, Ref<Recorder>&)> act;
    std::vector<std::string> expected;
};

TEST_F(WorldTest, HookOrderThroughALife) {
    Ref<Recorder> r;
    auto frame = [this](World&, Ref<Recorder>&) { Frame(); };
    const std::vector<LifeStep> steps = {
        {"create", [this](World&, Ref<Recorder>& ref) { ref = &Make("r"); }, {"r.Awake", "r.OnEnable"}},
        {"first frame", frame, {"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"second frame", frame, kOneFrame},
        {"deactivate", [](World&, Ref<Recorder>& ref) { ref->GetGameObject().SetActive(false); }, {"r.OnDisable"}},
        {"frame while inactive", frame, {}},
        {"reactivate", [](World&, Ref<Recorder>& ref) { ref->GetGameObject().SetActive(true); }, {"r.OnEnable"}},
        {"frame after reactivation, no second Start", frame, kOneFrame},
        {"disable the behaviour", [](World&, Ref<Recorder>& ref) { ref->SetEnabled(false); }, {"r.OnDisable"}},
        {"enable it again", [](World&, Ref<Recorder>& ref) { ref->SetEnabled(true); }, {"r.OnEnable"}},
        {"destroy waits for the end of the frame", [](World& w, Ref<Recorder>& ref) { w.Destroy(ref->GetGameObject()); }, {}},
        {"the frame runs, then destruction", frame,
         {"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}},
        {"nothing after", frame, {}},
    };
    // Each step starts from the state the one before it left, so the order of the table matters.
    for (const LifeStep& step : steps) {
        step.act(world, r);
        EXPECT_EQ(journal.Take(), step.expected) << step.what;
    }
    // A Ref turns empty when its target is destroyed, which a plain pointer could not show.
    EXPECT_FALSE(r);
}

TEST_F(WorldTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    Make("child", &parent.GetTransform());
    Frame();
    EXPECT_THAT(journal.Take(), IsEmpty());
    // The child wakes within this call, without a frame.
    parent.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.Awake", "child.OnEnable"));
}

TEST_F(WorldTest, DisabledBehaviourIsAwokenButNotEnabled) {
    GameObject& object = world.CreateObject("d");
    // Inactive while the component is set up, so that the label and the disabled state are in
    // place before Awake runs.
    object.SetActive(false);
    Recorder& r = object.AddComponent<Recorder>();
    r.label = "d";
    r.SetEnabled(false);
    object.SetActive(true);
    Frame();
    EXPECT_THAT(journal.Take(), ElementsAre("d.Awake"));
    world.Destroy(object);
    Frame();
    // It was never enabled, so there is no OnDisable, only the OnDestroy that answers its Awake.
    EXPECT_THAT(journal.Take(), ElementsAre("d.OnDestroy"));
}

TEST_F(WorldTest, NeverAwokenObjectIsDestroyedSilently) {
    GameObject& object = world.CreateObject("n");
    object.SetActive(false);
    object.AddComponent<Recorder>().label = "n";
    world.Destroy(object);
    Frame();
    // An object that never had its Awake gets no OnDestroy either, yet it is gone from the count.
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, DeactivatingAParentStopsTheSubtreeParentFirst) {
    Recorder& a = Make("a");
    Make("b", &a.GetTransform());
    Frame();
    journal.Take();
    a.GetGameObject().SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "b.OnDisable"));
    // Find passes over b, which is inactive through its parent though its own flag was not
    // touched.
    EXPECT_FALSE(world.Find("b"));
    a.GetGameObject().SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "b.OnEnable"));
}

// Makes one Recorder from within an update pass. The new object is inactive until its label is
// set, so its Awake is noted as "late.Awake", and the flag keeps later frames from making more.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        GameObject& late = GetWorld().CreateObject("late");
        late.SetActive(false);
        late.AddComponent<Recorder>().label = "late";
        late.SetActive(true);
    }
    bool spawned = false;
};

TEST_F(WorldTest, ObjectMadeDuringUpdateStartsNextFrame) {
    world.CreateObject("spawner").AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable at once; its ticks wait for its Start.
    EXPECT_THAT(journal.Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Frame();
    EXPECT_THAT(journal.Take(), ElementsAre("late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"));
}

// Start is owed to every behaviour that runs, however long it waited: stopped before its first
// frame, brought back after frames in which nothing new ran, or beside one destroyed unstarted.
TEST_F(WorldTest, ABehaviourStoppedBeforeItsStartStartsWhenItRunsAgain) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    // Both are stopped before their first frame, so both are still owed a Start; b is destroyed as
    // well.
    a.SetEnabled(false);
    b.GetGameObject().SetActive(false);
    world.Destroy(b.GetGameObject());
    journal.Take();
    Frame(3);
    // b had been awoken and was already disabled, so OnDestroy is all it has left to receive. The
    // disabled a stays silent.
    EXPECT_THAT(journal.Take(), ElementsAre("b.OnDestroy"));
    a.SetEnabled(true);
    Frame();
    // OnEnable comes from SetEnabled itself; the owed Start comes at the head of the next frame,
    // before the first fixed step.
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    Recorder& c = Make("c");
    c.GetGameObject().SetActive(false);
    Frame(2);
    c.GetGameObject().SetActive(true);
    // Drops c's waking, disabling and enabling, so that its late Start opens the next list.
    journal.Take();
    Frame();
    EXPECT_THAT(journal.Take(), ElementsAre("c.Start", "a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"));
}

// Has Update alone and so adds one entry a frame. Placed between Recorders, it shows whether a
// pass keeps its order across types.
class UpdateOnly : public Behaviour {
public:
    std::string label;
    void Update() override { journal.Note(label + ".Update"); }
};

// Each pass takes the behaviours that have its hook in the order they were made, whatever their
// types, and one made during a pass waits for the next.
TEST_F(WorldTest, APassKeepsTheOrderOfMakingAcrossTypes) {
    Make("a");
    world.CreateObject("b").AddComponent<UpdateOnly>().label = "b";
    Make("c");
    Frame();
    journal.Take();
    Frame();
    // b's Update stands between those of a and c. Running one type after the other would give a,
    // c, b.
    EXPECT_THAT(journal.Take(), ElementsAre("a.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                            "c.LateUpdate"));
    // Takes the first one out and adds one at the end: the rest must keep their order and d must
    // come last.
    world.Destroy(*world.Find("a"));
    world.CreateObject("d").AddComponent<UpdateOnly>().label = "d";
    // a still runs in this frame and is destroyed at its end, and d has its first frame here, so
    // the order is read from the frame after.
    Frame();
    journal.Take();
    Frame();
    EXPECT_THAT(journal.Take(), ElementsAre("c.FixedUpdate", "b.Update", "c.Update", "d.Update", "c.LateUpdate"));
}

TEST_F(WorldTest, BuildWakesEverythingAfterTheTreeIsComplete) {
    {
        // Holds back the waking while it lives; its destructor at the closing brace lets the
        // objects wake. The labels are set by then, and the parent gets both its hooks before the
        // child gets any.
        World::Build build(world);
        Recorder& a = Make("a");
        Make("b", &a.GetTransform());
        EXPECT_THAT(journal.Take(), IsEmpty());
    }
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(WorldTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    // Made before r, so its Update throws first and r's entries show that the pass went on.
    world.CreateObject("bad").AddComponent<Thrower>();
    Make("r");
    journal.Take();
    LogCapture log;
    test::QuietStderr quiet;
    Frame();
    // The message holds the class name with its namespaces, so moving or renaming Thrower changes
    // the expected text.
    EXPECT_TRUE(log.Contains("[scene] engine::(anonymous namespace)::Thrower on 'bad' threw in Update: boom"))
        << log.Text();
    EXPECT_THAT(journal.Take(), ElementsAre("r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));
}

TEST_F(WorldTest, AHookThatThrowsEveryFrameIsToldOnceASecondWithItsCount) {
    // Sixty frames make one second, which lets the test count the throws of a second exactly.
    dt = 1.0 / 60;
    Thrower& thrower = world.CreateObject("bad").AddComponent<Thrower>();
    world.CreateObject("worse").AddComponent<Thrower>();
    LogCapture log;
    test::QuietStderr quiet;
    Frame(60);  // the first second: every frame throws, twice
    // One full message for each thrower, from its first throw; the repeats are gathered in
    // silence.
    EXPECT_EQ(log.Count("threw in Update"), 2) << log.Text();
    EXPECT_EQ(log.Count("on 'bad' threw in Update: boom"), 1) << "each thrower on its own line";
    // Frame 61 closes the second: the throws of frames 2 to 61 are told as one line with the count
    // 60, again for each thrower.
    Frame(1);
    EXPECT_TRUE(log.Contains("[scene] engine::(anonymous namespace)::Thrower on 'bad' threw in Update 60 more times in "
                             "the last second: boom"))
        << log.Text();
    EXPECT_EQ(log.Count("threw in Update"), 4);
    Frame(59);
    EXPECT_EQ(log.Count("threw in Update"), 4) << "nothing more within the second";
    Frame(1);
    // Two such lines came at frame 61 and two more at frame 121.
    EXPECT_EQ(log.Count("60 more times in the last second"), 4) << log.Text();

    // Quiet for a second, then it throws again: told in full, as news.
    thrower.SetEnabled(false);
    Frame(120);
    // The other thrower kept on throwing meanwhile, so the log is emptied and the check below asks
    // for 'bad' by name.
    log.Clear();
    thrower.SetEnabled(true);
    Frame(1);
    EXPECT_TRUE(log.Contains("on 'bad' threw in Update: boom")) << log.Text();
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    Recorder& r = Make("r");
    dt = 0.05;  // 2.5 fixed steps a frame
    Frame(20);  // one second
    auto count = [](const std::vector<std::string>& entries) {
        return std::count(entries.begin(), entries.end(), "r.FixedUpdate");
    };
    // The half step left over in a frame has to carry into the next: 20 * 2.5 = 50, where dropping
    // it would give 40.
    EXPECT_EQ(count(journal.Take()), 50);
    world.Time().SetScale(0);
    Frame(20);
    EXPECT_EQ(count(journal.Take()), 0);
    world.Time().SetScale(0.5f);
    Frame(20);
    // At half speed twenty frames are 0.5 s of scaled time, which is 25 steps of 0.02 s.
    EXPECT_EQ(count(journal.Take()), 25);
    EXPECT_TRUE(r.Runs());
}

TEST_F(WorldTest, FindByTagAndTypeTakeTheFirstActiveInCreationOrder) {
    GameObject& first = world.CreateObject("first");
    GameObject& second = world.CreateObject("second");
    first.SetTag("Player");
    second.SetTag("Player");
    Recorder& r1 = first.AddComponent<Recorder>();
    Recorder& r2 = second.AddComponent<Recorder>();
    EXPECT_EQ(world.FindWithTag("Player"), &first);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &r1);
    first.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &second);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &r2);
    // Passing true counts inactive objects too, which brings the first one back.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), &r1);
    EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
}

TEST_F(WorldTest, SceneLoadKeepsOnlySurvivingObjects) {
    // The label is set after AddComponent, yet the Awake below is noted as "townie.Awake": a
    // scene's objects wake after its function has built them.
    world.RegisterScene("Town", [](World& w) {
        Recorder& r = w.CreateObject("townie").AddComponent<Recorder>();
        r.label = "townie";
    });
    Recorder& keeper = Make("keeper");
    Make("child", &keeper.GetTransform());
    world.DontDestroyOnLoad(world.Find("child")->GetTransform().GetGameObject());  // marks its root
    Recorder& leaver = Make("leaver");
    // Outlives the object, so it can be asked both before and after the load.
    const Ref<Recorder> leaverRef(leaver);
    Frame();
    journal.Take();

    ASSERT_TRUE(world.LoadScene("Town"));
    EXPECT_TRUE(leaverRef) << "the load waits for the next frame";
    Frame();
    const auto entries = journal.Take();
    // The objects that leave get their last hooks before the new scene's wake. Just the first four
    // entries are compared, as the frame's usual ticks follow them.
    EXPECT_THAT(std::vector<std::string>(entries.begin(), entries.begin() + 4),
                ElementsAre("leaver.OnDisable", "leaver.OnDestroy", "townie.Awake", "townie.OnEnable"));
    EXPECT_FALSE(leaverRef);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("child"), nullptr);
    EXPECT_EQ(world.ActiveScene(), "Town");

    LogCapture log;
    test::QuietStderr quiet;
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
}

TEST_F(WorldTest, WorldDestructionTellsEveryBehaviour) {
    {
        World other;
        Recorder& r = other.CreateObject("x").AddComponent<Recorder>();
        r.label = "x";
        // Drops the entries of the waking, so that what is left comes from the world's destructor
        // at the closing brace.
        journal.Take();
    }
    EXPECT_THAT(journal.Take(), ElementsAre("x.OnDisable", "x.OnDestroy"));
}

TEST_F(WorldTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& shelf = world.CreateObject("shelf");
    shelf.SetActive(false);
    Recorder& r = Make("r");
    Frame();
    journal.Take();
    // The parent chain decides whether an object is active, so the hook runs at once, without a
    // frame. The object's own flag stays true, which is why leaving the shelf is enough to enable
    // it again.
    r.GetTransform().SetParent(&shelf.GetTransform());
    EXPECT_THAT(journal.Take(), ElementsAre("r.OnDisable"));
    EXPECT_FALSE(r.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(r.GetGameObject().ActiveSelf());
    r.GetTransform().SetParent(nullptr);
    EXPECT_THAT(journal.Take(), ElementsAre("r.OnEnable"));
}

TEST_F(WorldTest, DestroyAfterSecondsWaitsScaledTime) {
    Recorder& r = Make("r");
    const Ref<Recorder> ref(r);
    world.Destroy(r.GetGameObject(), 0.1f);
    Frame(4);  // 0.08 s
    EXPECT_TRUE(ref);
    world.Time().SetScale(0);
    Frame(10);
    EXPECT_TRUE(ref);
    world.Time().SetScale(1);
    // The ten paused frames count for nothing, so this is the fifth that does: 5 * 0.02 = 0.1 s,
    // and the object goes within this frame.
    Frame(1);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    Recorder& r = Make("r");
    // Taken now because r must not be used once its component is destroyed.
    GameObject& object = r.GetGameObject();
    const Ref<Recorder> ref(r);
    world.Destroy(r);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.Find("r"), &object);
}

// Readers that keep lists of components rescan only when the version moves: every change that
// can add an object's components to such a list or take them off must move it, and a move of a
// transform (which every frame of a driving car makes) must not.
struct StructureCase {
    const char* name;
    std::function<void(World&, GameObject& object, GameObject& other)> change;
    bool moves;
};

class StructureVersionTest : public WorldTest, public testing::WithParamInterface<StructureCase> {};

TEST_P(StructureVersionTest, MovesWithWhatListsOfComponentsDependOn) {
    GameObject& object = Make("object").GetGameObject();
    GameObject& other = world.CreateObject("other");
    // Lets the new objects have their first frame, so that their start does not count as the
    // change under test.
    Frame();
    const std::uint64_t before = world.StructureVersion();
    GetParam().change(world, object, other);
    // A destruction waits for the end of the frame, so the version can be judged only after one
    // has run.
    Frame();
    EXPECT_EQ(world.StructureVersion() != before, GetParam().moves);
}

// A new layer counts as a change though the components stay the same. "Nothing" shows that running
// a frame does not move the version by itself.
INSTANTIATE_TEST_SUITE_P(
    Changes, StructureVersionTest,
    testing::Values(
        StructureCase{"ComponentAdded", [](World&, GameObject& o, GameObject&) { o.AddComponent<Recorder>(); }, true},
        StructureCase{"ComponentDestroyed",
                      [](World& w, GameObject& o, GameObject&) { w.Destroy(*o.GetComponent<Recorder>()); }, true},
        StructureCase{"ObjectDestroyed", [](World& w, GameObject& o, GameObject&) { w.Destroy(o); }, true},
        StructureCase{"Deactivated", [](World&, GameObject& o, GameObject&) { o.SetActive(false); }, true},
        StructureCase{"Reparented",
                      [](World&, GameObject& o, GameObject& p) { o.GetTransform().SetParent(&p.GetTransform()); }, true},
        StructureCase{"LayerChanged", [](World&, GameObject& o, GameObject&) { o.SetLayer(3); }, true},
        StructureCase{"Moved", [](World&, GameObject& o, GameObject&) { o.GetTransform().SetPosition({4, 5, 6}); },
                      false},
        StructureCase{"Nothing", [](World&, GameObject&, GameObject&) {}, false}),
    [](const testing::TestParamInfo<StructureCase>& info) { return info.param.name; });

TEST(StructureVersionWorldsTest, NoTwoWorldsShareAVersion) {
    auto first = std::make_unique<World>();
    const std::uint64_t old = first->StructureVersion();
    // The first world is gone before the second is made, so the second may even get the same
    // address. A reader that kept the old number must still see that its list is out of date.
    first.reset();
    const World second;
    EXPECT_NE(second.StructureVersion(), old);
}

// Two runs of the same scene make the same random choices unless play seeds them from the machine:
// a scenario script that passed once passes every time.
TEST(WorldChanceTest, WorldsDrawTheSameUntilReseeded) {
    World first;
    World second;
    std::vector<int> a, b;
    for (int i = 0; i < 8; ++i) {
        a.push_back(first.Chance().Range(0, 1000));
        b.push_back(second.Chance().Range(0, 1000));
    }
    EXPECT_EQ(a, b);
    // second has already drawn eight numbers and third none, so equal draws after this show that a
    // seed restarts the whole sequence.
    second.Chance().Seed(7);
    World third;
    third.Chance().Seed(7);
    EXPECT_EQ(second.Chance().Next(), third.Chance().Next());
    EXPECT_EQ(first.Chance().Range(5, 5), 5) << "an empty range gives its low end";
}

}  // namespace
}  // namespace engine
