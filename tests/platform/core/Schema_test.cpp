#include "platform/core/Schema.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

ENGINE_ENUM(SchemaTestKind, Park = 0, Wash, Repair, Paint = 10, Polish)

struct SchemaTestStep {
    std::string text;
    SchemaTestKind kind = SchemaTestKind::Park;
    Ref<Transform> marker;
    static void Describe(Schema<SchemaTestStep>& s) {
        s.Field("text", &SchemaTestStep::text);
        s.Field("kind", &SchemaTestStep::kind);
        s.Field("marker", &SchemaTestStep::marker);
    }
};

class SchemaTestPart : public Behaviour {};

class SchemaTestHolder : public Behaviour {
public:
    static SchemaTestHolder* instance;
    int count = 0;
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
        if (instance == this) instance = nullptr;
    }
};
SchemaTestHolder* SchemaTestHolder::instance = nullptr;
ENGINE_REGISTER(SchemaTestHolder)
ENGINE_REGISTER(SchemaTestPart)

TEST(SchemaTest, DescribesFieldsOfEveryKindItHolds) {
    const TypeInfo* info = TypeRegistry::Find("SchemaTestHolder");
    ASSERT_NE(info, nullptr);
    const auto kindOf = [&](const char* field) { return info->record.FindField(field)->type->kind; };
    EXPECT_EQ(kindOf("count"), ValueKind::Int);
    EXPECT_EQ(kindOf("inside"), ValueKind::Ref);
    EXPECT_EQ(info->record.FindField("part")->type->refClass, RefClass::Component);
    EXPECT_EQ(info->record.FindField("markers")->type->element->refClass, RefClass::Transform);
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
    EXPECT_FALSE(info.Call(holder, "Add", std::string("3"), &error));
    EXPECT_EQ(error, "SchemaTestHolder.Add takes an int, given a string");
    EXPECT_FALSE(info.Call(holder, "Ad", {}, &error));
    EXPECT_EQ(error, "SchemaTestHolder has no method \"Ad\"");
    EXPECT_EQ(info.singleton(), &holder);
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
    holder.markers = {Ref<Transform>(point.GetTransform()), Ref<Transform>(town.GetTransform())};
    holder.steps = {{"park here", SchemaTestKind::Wash, Ref<Transform>(point.GetTransform())}};
    holder.onClick = {{Ref<GameObject>(truck), "SchemaTestHolder", "Click", {}}};

    GameObject& copy = world.Instantiate(truck);
    const SchemaTestHolder& cloned = *copy.GetComponent<SchemaTestHolder>();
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

    InvokeAll(cloned.onClick);
    EXPECT_EQ(cloned.clicks, 1);
    EXPECT_EQ(holder.clicks, 0);
}

TEST_F(CloneTest, AClickListReportsCallsItCannotMake) {
    GameObject& button = world.CreateObject("button");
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
        world.SetBuildList({"Splash", "MenuScene"});
    }
};

TEST_F(SceneLoadTest, ByBuildIndex) {
    ASSERT_TRUE(world.LoadScene(1));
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
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.ActiveScene(), "Splash");
    load->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveScene(), "MenuScene");
    EXPECT_NE(world.Find("menu"), nullptr);
    EXPECT_EQ(world.Find("splash"), nullptr);
}

TEST(InertWorldTest, HoldsObjectsWithoutWakingThemAndClonesWakeElsewhere) {
    static int awakes = 0;
    struct Counter : Behaviour {
        void Awake() override { ++awakes; }
    };
    World library;
    library.SetInert(true);
    GameObject& original = library.CreateObject("quad");
    original.AddComponent<Counter>();
    EXPECT_EQ(awakes, 0);
    World live;
    GameObject& clone = live.Instantiate(original);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(&clone.GetWorld(), &live);
}

}  // namespace
}  // namespace engine
