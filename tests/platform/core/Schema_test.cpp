/*
 * Checks how classes describe their fields and methods by name, how methods are then called by
 * name, and how clones, click lists, scene loads and inert worlds behave. The Describe functions
 * fill a TypeInfo that tests look up in TypeRegistry and call through; InvokeAll and Instantiate
 * are run on objects that carry the described classes. Methods under test write each call as text,
 * which shows both the overload chosen and the arguments as they arrived. Where a refusal is
 * expected in the log, the LogCapture has to be made before the call that causes it.
 */
#include "platform/core/Schema.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// Names without a value go on from the one before, as in a plain C++ enum: Wash is 1, Repair 2,
// and Polish, after Paint = 10, is 11. The gap shows that the values are recorded and not just the
// positions.
ENGINE_ENUM(SchemaTestKind, Park = 0, Wash, Repair, Paint = 10, Polish)

struct SchemaTestStep {
    std::string text;
    SchemaTestKind kind = SchemaTestKind::Park;
    // Sits in a record that itself sits in a list, so a clone has to go down through both to
    // redirect it.
    Ref<Transform> marker;
    static void Describe(Schema<SchemaTestStep>& s) {
        s.Field("text", &SchemaTestStep::text);
        s.Field("kind", &SchemaTestStep::kind);
        s.Field("marker", &SchemaTestStep::marker);
    }
};

// Has no Describe and no hooks; it gives a reference to a component type something to point at.
class SchemaTestPart : public Behaviour {};

// Mixes a plain value, references to an object, a component and a transform, and lists of
// references, records and calls, so one class serves the tests of description, calling and
// cloning.
class SchemaTestHolder : public Behaviour {
public:
    // The schema gets the address of this pointer, so the type's singleton follows whatever it
    // holds at the time. The last holder to awake takes it over, a clone included.
    static SchemaTestHolder* instance;
    int count = 0;
    // Named by where the target lies when the holder's tree is cloned: inside must move over to
    // the copy, outside must keep its target.
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<SchemaTestPart> part;
    std::vector<Ref<Transform>> markers;
    std::vector<SchemaTestStep> steps;
    std::vector<MethodCall> onClick;
    int clicks = 0;
    void Click() { ++clicks; }
    void Add(int n) { count += n; }

    static void Describe(Schema<SchemaTestHolder>& s) {
        s.Field("count", &SchemaTestHolder::count)
            .Field("inside", &SchemaTestHolder::inside)
            .Field("outside", &SchemaTestHolder::outside)
            .Field("part", &SchemaTestHolder::part)
            .Field("markers", &SchemaTestHolder::markers)
            .Field("steps", &SchemaTestHolder::steps)
            .Field("onClick", &SchemaTestHolder::onClick)
            .Method("Click", &SchemaTestHolder::Click)
            .Method("Add", &SchemaTestHolder::Add)
            .Singleton(&SchemaTestHolder::instance);
    }
    void Awake() override { instance = this; }
    void OnDestroy() override {
        // A later holder may have taken the pointer over, and the end of an earlier one must not
        // clear it.
        if (instance == this) instance = nullptr;
    }
};
SchemaTestHolder* SchemaTestHolder::instance = nullptr;
ENGINE_REGISTER(SchemaTestHolder)
ENGINE_REGISTER(SchemaTestPart)

TEST(SchemaTest, DescribesFieldsOfEveryKindItHolds) {
    const TypeInfo* info = TypeRegistry::Find("SchemaTestHolder");
    ASSERT_NE(info, nullptr);
    // Dereferences the field it finds without a check, so it is for names known to exist; the
    // missing name is looked up directly at the end of the test.
    const auto kindOf = [&](const char* field) { return info->record.FindField(field)->type->kind; };
    EXPECT_EQ(kindOf("count"), ValueKind::Int);
    EXPECT_EQ(kindOf("inside"), ValueKind::Ref);
    EXPECT_EQ(info->record.FindField("part")->type->refClass, RefClass::Component);
    EXPECT_EQ(info->record.FindField("markers")->type->element->refClass, RefClass::Transform);
    // SchemaTestStep is not registered itself. Its description is reached as the element type of
    // the list that holds it.
    const ValueType& step = *info->record.FindField("steps")->type->element;
    EXPECT_EQ(step.kind, ValueKind::Record);
    EXPECT_EQ(step.name, "SchemaTestStep");
    const ValueType& kind = *step.FindField("kind")->type;
    EXPECT_EQ(kind.name, "SchemaTestKind");
    using Member = std::pair<std::string, int>;
    EXPECT_THAT(kind.members, ::testing::ElementsAre(Member{"Park", 0}, Member{"Wash", 1}, Member{"Repair", 2},
                                                     Member{"Paint", 10}, Member{"Polish", 11}));
    EXPECT_EQ(kindOf("onClick"), ValueKind::List);
    EXPECT_EQ(info->record.FindField("nothing"), nullptr);
}

TEST(SchemaTest, CallsMethodsByNameWithTheirArgument) {
    World world;
    SchemaTestHolder& holder = world.CreateObject("h").AddComponent<SchemaTestHolder>();
    const TypeInfo& info = *TypeRegistry::Find("SchemaTestHolder");
    std::string error;
    EXPECT_TRUE(info.Call(holder, "Add", 3, &error));
    EXPECT_EQ(holder.count, 3);
    // No text is turned into a number: the string "3" is refused for an int, and the message names
    // both kinds.
    EXPECT_FALSE(info.Call(holder, "Add", std::string("3"), &error));
    EXPECT_EQ(error, "SchemaTestHolder.Add takes an int, given a string");
    EXPECT_FALSE(info.Call(holder, "Ad", {}, &error));
    EXPECT_EQ(error, "SchemaTestHolder has no method \"Ad\"");
    // Adding the component to an active object ran its Awake, which set the pointer returned here.
    EXPECT_EQ(info.singleton(), &holder);
}

// Methods of several arguments, and names that hold an overload for each count.
class SchemaTestCalls : public Behaviour {
public:
    // A static method has no object to record its call on, so Report writes here, and stays silent
    // while this is null.
    static inline std::vector<std::string>* journal = nullptr;
    std::vector<std::string> calls;

    void Park() { calls.push_back("Park()"); }
    // An empty reference arrives as null and is written as "none", which keeps it apart from the
    // call without an argument.
    void Park(GameObject* at) { calls.push_back("Park(" + (at ? at->Name() : std::string("none")) + ")"); }
    // Between them the methods take a string by value here, by const reference in Mark and as a
    // view in Report, so each of these parameter forms is called through the schema.
    void Fail(float seconds, std::string statement, int reason) {
        // std::to_string writes a float with six decimals, so 0.5 appears as 0.500000 in the
        // expected texts.
        calls.push_back("Fail(" + std::to_string(seconds) + ", " + statement + ", " + std::to_string(reason) + ")");
    }
    void Honk() { calls.push_back("Honk()"); }
    void Honk(int times) { calls.push_back("Honk(" + std::to_string(times) + ")"); }
    void Honk(int times, float pitch) { calls.push_back("Honk(" + std::to_string(times) + ", " + std::to_string(pitch) + ")"); }
    void Mark(const std::string& label, bool on) { calls.push_back("Mark(" + label + ", " + (on ? "on" : "off") + ")"); }
    static void Report(std::string_view name, int points) {
        if (journal) journal->push_back("Report(" + std::string(name) + ", " + std::to_string(points) + ")");
    }

    using Behaviour::Invoke;
    using Behaviour::IsInvoking;

    // Park and Honk need the casts because their names alone stand for several functions and the
    // cast picks one. Fail, Mark and Report have a single form. MethodNames is expected to follow
    // the order in which names first appear here.
    static void Describe(Schema<SchemaTestCalls>& s) {
        using C = SchemaTestCalls;
        s.Method("Park", static_cast<void (C::*)()>(&C::Park))
            .Method("Park", static_cast<void (C::*)(GameObject*)>(&C::Park))
            .Method("Fail", &C::Fail)
            .Method("Honk", static_cast<void (C::*)()>(&C::Honk))
            .Method("Honk", static_cast<void (C::*)(int)>(&C::Honk))
            .Method("Honk", static_cast<void (C::*)(int, float)>(&C::Honk))
            .Method("Mark", &C::Mark)
            .Method("Report", &C::Report);
    }
};
ENGINE_REGISTER(SchemaTestCalls)

struct CallCase {
    const char* name;
    const char* method;
    std::vector<MethodArg> args;  // an object argument as the string "#bay" (the test makes the object)
    const char* made;             // the call it makes, or empty
    const char* error;            // the refusal, or empty
};

class SchemaCallTest : public test::SceneFixture, public ::testing::WithParamInterface<CallCase> {};

TEST_P(SchemaCallTest, PicksTheOverloadByCountAndRefusesWhatFitsNone) {
    const CallCase& c = GetParam();
    GameObject& bay = world.CreateObject("bay");
    SchemaTestCalls& calls = world.CreateObject("h").AddComponent<SchemaTestCalls>();
    std::vector<std::string> reports;
    SchemaTestCalls::journal = &reports;
    // Works on a copy: the table of cases is built before this test's world exists, so the
    // reference to bay can only be put in now.
    std::vector<MethodArg> args = c.args;
    for (MethodArg& arg : args) {
        if (arg == MethodArg(std::string("#bay"))) arg = Ref<GameObject>(bay);
    }
    std::string error;
    const bool made = TypeRegistry::Find("SchemaTestCalls")->CallWith(calls, c.method, args, &error);
    // Pointed at a local list, so it is reset before the checks and does not outlast the test.
    SchemaTestCalls::journal = nullptr;
    // A case expects a call when its made text is not empty. Its error text is then empty, so the
    // next check also shows that a call that goes through leaves no message.
    EXPECT_EQ(made, *c.made != '\0') << error;
    EXPECT_EQ(error, c.error);
    // Static calls go behind those recorded on the object, so a single check covers both and a
    // second, unwanted call would fail it.
    calls.calls.insert(calls.calls.end(), reports.begin(), reports.end());
    if (made) {
        EXPECT_THAT(calls.calls, ::testing::ElementsAre(c.made));
    } else {
        EXPECT_THAT(calls.calls, ::testing::IsEmpty());
    }
}

// The number of arguments picks the overload, then each argument's kind has to fit. An int is
// taken for a float, so 2 arrives as 2.000000, but 1.5 is refused for an int. A refusal lists the
// overloads in the order they were described, with one of several arguments in brackets when it
// stands beside others: "no argument, an int or (an int and a float)".
INSTANTIATE_TEST_SUITE_P(
    Schema, SchemaCallTest,
    ::testing::Values(
        CallCase{"NoArgumentsPickTheOverloadOfNone", "Park", {}, "Park()", ""},
        CallCase{"AnObjectPicksTheOverloadOfOne", "Park", {std::string("#bay")}, "Park(bay)", ""},
        CallCase{"AnEmptyObjectIsStillAnObject", "Park", {Ref<GameObject>()}, "Park(none)", ""},
        CallCase{"ThreeArgumentsInOrder", "Fail", {0.5f, std::string("Time up!"), 1}, "Fail(0.500000, Time up!, 1)", ""},
        CallCase{"AnIntWhereAFloatIsTaken", "Fail", {2, std::string("x"), 4}, "Fail(2.000000, x, 4)", ""},
        CallCase{"AnIntInTheSecondPlace", "Honk", {3, 2}, "Honk(3, 2.000000)", ""},
        CallCase{"AStaticFunction", "Report", {std::string("Taxi"), 3}, "Report(Taxi, 3)", ""},
        CallCase{"AStringByReferenceAndABool", "Mark", {std::string("bay"), true}, "Mark(bay, on)", ""},
        CallCase{"TooFewArguments", "Fail", {0.5f, std::string("x")}, "",
                 "SchemaTestCalls.Fail takes a float, a string and an int, given a float and a string"},
        CallCase{"AWrongKindInTheMiddle", "Fail", {0.5f, 1, 1}, "",
                 "SchemaTestCalls.Fail takes a float, a string and an int, given a float, an int and an int"},
        CallCase{"AFloatWhereAnIntIsTaken", "Fail", {0.5f, std::string("x"), 1.5f}, "",
                 "SchemaTestCalls.Fail takes a float, a string and an int, given a float, a string and a float"},
        CallCase{"ACountNoOverloadHas", "Park", {std::string("#bay"), std::string("#bay")}, "",
                 "SchemaTestCalls.Park takes no argument or an object, given an object and an object"},
        CallCase{"TheRightCountOfTheWrongKind", "Park", {3}, "", "SchemaTestCalls.Park takes no argument or an object, given an int"},
        CallCase{"ThreeOverloadsListed", "Honk", {std::string("loud")}, "",
                 "SchemaTestCalls.Honk takes no argument, an int or (an int and a float), given a string"},
        CallCase{"AnUnknownName", "Hnk", {}, "", "SchemaTestCalls has no method \"Hnk\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaTest, ANameListsEachOfItsOverloadsOnce) {
    const TypeInfo& info = *TypeRegistry::Find("SchemaTestCalls");
    EXPECT_THAT(info.MethodNames(), ::testing::ElementsAre("Park", "Fail", "Honk", "Mark", "Report"));
    // A method is found by its name and its argument count together, which is why two overloads of
    // one name may not share a count.
    EXPECT_EQ(info.FindMethod("Honk", 2)->args, (std::vector<ArgKind>{ArgKind::Int, ArgKind::Float}));
    EXPECT_EQ(info.FindMethod("Honk", 3), nullptr);
}

TEST(SchemaTest, ASecondOverloadOfOneCountIsRefusedWhenRegistered) {
    // A TypeInfo of its own keeps the clash made below out of the registered type, which other
    // tests read. Its name is filled in by hand because the refusal message begins with it.
    TypeInfo info;
    info.name = "SchemaTestCalls";
    Schema<SchemaTestCalls> schema(info.record, &info);
    LogCapture log;
    test::QuietStderr quiet;
    // Three functions go in under one name: Honk(int), then Park(), whose count of 0 is still
    // free, then Park(GameObject*), whose count of 1 is taken. The last is refused, which leaves
    // two methods.
    schema.Method("Honk", static_cast<void (SchemaTestCalls::*)(int)>(&SchemaTestCalls::Honk))
        .Method("Honk", static_cast<void (SchemaTestCalls::*)()>(&SchemaTestCalls::Park))  // a second count is welcome
        .Method("Honk", static_cast<void (SchemaTestCalls::*)(GameObject*)>(&SchemaTestCalls::Park));
    EXPECT_TRUE(log.Contains(
        "SchemaTestCalls.Honk: a second method taking an object is refused (methods of one name differ by their number of "
        "arguments)"))
        << log.Text();
    ASSERT_EQ(info.methods.size(), 2u);
    EXPECT_EQ(info.FindMethod("Honk", 1)->args, std::vector<ArgKind>{ArgKind::Int}) << "the first one stays";
}

class SchemaOverloadTest : public test::SceneFixture {};

TEST_F(SchemaOverloadTest, ADelayedCallRunsTheOverloadWithoutArguments) {
    SchemaTestCalls& calls = world.CreateObject("h").AddComponent<SchemaTestCalls>();
    LogCapture log;
    test::QuietStderr quiet;
    // A delayed call passes no argument. Park has an overload for that; Fail has only the one with
    // three, so it is refused here, when asked for, and not when the time is up.
    calls.Invoke("Park", 0.1f);
    calls.Invoke("Fail", 0.1f);
    EXPECT_TRUE(calls.IsInvoking("Park"));
    EXPECT_FALSE(calls.IsInvoking("Fail"));
    EXPECT_TRUE(log.Contains("method takes an argument: \"Fail\"")) << log.Text();
    // Goes past the 0.1 s delay, so Park has become due.
    Step(0.2);
    EXPECT_THAT(calls.calls, ::testing::ElementsAre("Park()"));
}

TEST_F(SchemaOverloadTest, AClickListCallsWithEveryArgumentAndClonesCarryThem) {
    GameObject& truck = world.CreateObject("truck");
    GameObject& bay = world.CreateObject("bay", &truck.GetTransform());
    SchemaTestCalls& calls = truck.AddComponent<SchemaTestCalls>();
    SchemaTestHolder& holder = truck.AddComponent<SchemaTestHolder>();
    // An entry holds the target, the component's class, the method, the first argument and a list
    // of further ones. The third gives Mark an object where it takes a bool, so that call is
    // refused while the two before it go through; its object still serves the clone check below.
    holder.onClick = {{Ref<GameObject>(truck), "SchemaTestCalls", "Fail", 0.5f, {std::string("Time up!"), 1}},
                      {Ref<GameObject>(truck), "SchemaTestCalls", "Honk", 2, {3.0f}},
                      {Ref<GameObject>(truck), "SchemaTestCalls", "Mark", std::string("bay"), {Ref<GameObject>(bay)}}};
    LogCapture log;
    test::QuietStderr quiet;
    InvokeAll(holder.onClick);
    EXPECT_THAT(calls.calls, ::testing::ElementsAre("Fail(0.500000, Time up!, 1)", "Honk(2, 3.000000)"));
    EXPECT_TRUE(log.Contains("cannot call SchemaTestCalls.Mark: SchemaTestCalls.Mark takes a string and a bool, given a string "
                             "and an object"))
        << log.Text();

    GameObject& copy = world.Instantiate(truck);
    const SchemaTestHolder& cloned = *copy.GetComponent<SchemaTestHolder>();
    ASSERT_EQ(cloned.onClick[2].more.size(), 1u);
    // The bay is the truck's child 0, so the copied argument has to name child 0 of the copy and
    // no longer the original bay.
    EXPECT_EQ(std::get<Ref<GameObject>>(cloned.onClick[2].more[0]).Get(), &copy.GetTransform().GetChild(0).GetGameObject())
        << "an object among the further arguments follows the clone";
}

class CloneTest : public test::SceneFixture {};

TEST_F(CloneTest, ReferencesInsideTheTreeFollowTheCloneAndOutsideOnesStay) {
    GameObject& town = world.CreateObject("town");
    GameObject& truck = world.CreateObject("truck");
    GameObject& point = world.CreateObject("ParkingPoint", &truck.GetTransform());
    SchemaTestPart& part = point.AddComponent<SchemaTestPart>();
    SchemaTestHolder& holder = truck.AddComponent<SchemaTestHolder>();
    holder.inside = point;
    holder.outside = town;
    holder.part = part;
    // One marker inside the cloned tree and one outside it in the same list: each element has to
    // be decided by itself.
    holder.markers = {Ref<Transform>(point.GetTransform()), Ref<Transform>(town.GetTransform())};
    holder.steps = {{"park here", SchemaTestKind::Wash, Ref<Transform>(point.GetTransform())}};
    holder.onClick = {{Ref<GameObject>(truck), "SchemaTestHolder", "Click", {}}};

    GameObject& copy = world.Instantiate(truck);
    const SchemaTestHolder& cloned = *copy.GetComponent<SchemaTestHolder>();
    // ParkingPoint is the truck's only child, so child 0 of the copy is its clone.
    GameObject& copiedPoint = copy.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(cloned.inside.Get(), &copiedPoint);
    EXPECT_EQ(cloned.outside.Get(), &town);
    EXPECT_EQ(cloned.part.Get(), copiedPoint.GetComponent<SchemaTestPart>());
    ASSERT_EQ(cloned.markers.size(), 2u);
    EXPECT_EQ(cloned.markers[0].Get(), &copiedPoint.GetTransform());
    EXPECT_EQ(cloned.markers[1].Get(), &town.GetTransform());
    EXPECT_EQ(cloned.steps[0].marker.Get(), &copiedPoint.GetTransform());
    EXPECT_EQ(cloned.steps[0].kind, SchemaTestKind::Wash);
    EXPECT_EQ(cloned.onClick[0].target.Get(), &copy);
    // The original is untouched.
    EXPECT_EQ(holder.inside.Get(), &point);

    // The target in the list was redirected as well, so the call raises the counter of the copy
    // and leaves the original's at 0.
    InvokeAll(cloned.onClick);
    EXPECT_EQ(cloned.clicks, 1);
    EXPECT_EQ(holder.clicks, 0);
}

TEST_F(CloneTest, AClickListReportsCallsItCannotMake) {
    GameObject& button = world.CreateObject("button");
    // The button is alive but has no SchemaTestHolder, and the second entry has no object at all.
    // Each gets its own message, so the first failure does not end the walk through the list.
    std::vector<MethodCall> list = {{Ref<GameObject>(button), "SchemaTestHolder", "Click", {}},
                                    {Ref<GameObject>(), "SchemaTestHolder", "Click", {}}};
    LogCapture log;
    test::QuietStderr quiet;
    InvokeAll(list);
    EXPECT_TRUE(log.Contains("cannot call SchemaTestHolder.Click: no SchemaTestHolder on 'button'")) << log.Text();
    EXPECT_TRUE(log.Contains("cannot call SchemaTestHolder.Click: its object is gone")) << log.Text();
}

class SceneLoadTest : public test::SceneFixture {
protected:
    SceneLoadTest() {
        world.RegisterScene("Splash", [](World& w) { w.CreateObject("splash"); });
        world.RegisterScene("MenuScene", [](World& w) { w.CreateObject("menu"); });
        // The position in this list is the build index: 0 is Splash, 1 is MenuScene, and 2 is the
        // first index past the end.
        world.SetBuildList({"Splash", "MenuScene"});
    }
};

TEST_F(SceneLoadTest, ByBuildIndex) {
    ASSERT_TRUE(world.LoadScene(1));
    // LoadScene accepts the request; the switch shows after the next frame.
    Frame();
    EXPECT_EQ(world.ActiveScene(), "MenuScene");
    LogCapture log;
    test::QuietStderr quiet;
    EXPECT_FALSE(world.LoadScene(2));
    EXPECT_TRUE(log.Contains("no scene at build index 2"));
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNineTenthsUntilAllowed) {
    world.LoadScene(0);
    Frame();
    auto load = world.LoadSceneAsync(1);
    ASSERT_TRUE(load);
    // Has to be cleared before the next Frame, or the load could go on to switch scenes.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    // Takes the progress after each of six frames. It must never fall, and it must stand at 0.9 at
    // the end while Splash is still the active scene.
    for (int i = 0; i < 6; ++i) {
        Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.ActiveScene(), "Splash");
    load->allowSceneActivation = true;
    // One frame after the permission is enough: the load is done, MenuScene is active and the
    // objects of Splash are gone.
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveScene(), "MenuScene");
    EXPECT_NE(world.Find("menu"), nullptr);
    EXPECT_EQ(world.Find("splash"), nullptr);
}

TEST(InertWorldTest, HoldsObjectsWithoutWakingThemAndClonesWakeElsewhere) {
    // Static because the local class Counter cannot use automatic variables of the enclosing
    // function.
    static int awakes = 0;
    struct Counter : Behaviour {
        void Awake() override { ++awakes; }
    };
    World library;
    // Set before any object exists, so that the component added below is not awoken.
    library.SetInert(true);
    GameObject& original = library.CreateObject("quad");
    original.AddComponent<Counter>();
    EXPECT_EQ(awakes, 0);
    World live;
    // The world that makes the call owns the clone, wherever the original lives, so the clone
    // awakes although its original never did. Counter is cloned here without being registered by
    // name.
    GameObject& clone = live.Instantiate(original);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(&clone.GetWorld(), &live);
}

}  // namespace
}  // namespace engine
