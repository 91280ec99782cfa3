/*
 * Tests how a content folder of JSON text and asset files becomes project settings, scenes,
 * templates and assets. Most tests build a ContentFiles map in memory, load it through LoadOrFail,
 * install the result in a World, load a scene, run one frame and then compare live objects with
 * the JSON. The two fixtures supply a shared set of templates and a real folder on disk. Failure
 * tests compare the exact error texts and their order. Wake order is observed through one journal
 * shared by the whole program, so a test that reads it empties it first.
 */
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"

#include "support/ContentTypes.h"
#include "platform/core/Schema.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace engine::content {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::ContentTestHolder;
using test::ContentTestKind;
using test::ContentTestPart;

// ContentTestHolder::wakes is static and stays pointed at this journal's entries after the test
// that set it ends. The journal therefore lives as long as the program; a local one would leave
// that pointer dangling for the holders that wake in later tests.
test::Journal journal;

// The smallest content that the scenes and templates below can lean on. A layer's number is its
// place in the list, with empty strings holding unused places, so Water is 4, Vehicle 8 and
// Traffic 9; moving an entry breaks the layer numbers expected further down. Tests add or replace
// entries in texts before loading.
ContentFiles BaseFiles() {
    ContentFiles files;
    files.root = "content";
    files.texts["project.json"] = R"({
        "tags": ["Player", "Vehicle"],
        "layers": ["Default", "", "", "", "Water", "", "", "", "Vehicle", "Traffic"],
        "buildList": []
    })";
    files.texts["assets/materials.json"] = R"({
        "CarDirt": { "colors": { "_Color": [1, 1, 1, 0] },
                     "textures": { "_MainTex": { "texture": "dirt.png", "offset": [0, 0.5], "scale": [2, 2] } } }
    })";
    return files;
}

// Reports problems with EXPECT because a fatal gtest assertion can only stand in a function
// returning void. It can therefore return null after a failure, and callers must ASSERT_NE the
// result before they dereference it.
std::unique_ptr<Content> LoadOrFail(const ContentFiles& files) {
    std::vector<std::string> errors;
    auto content = Content::LoadFiles(files, errors);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_NE(content, nullptr);
    return content;
}

// Goes through the transform, since the hierarchy is kept there. The index is passed on unchecked,
// so tests whose child count is in question assert ChildCount first.
GameObject& Child(GameObject& parent, int index) { return parent.GetTransform().GetChild(index).GetGameObject(); }

TEST(ContentTest, ProjectSettings) {
    ContentFiles files = BaseFiles();
    // Replaces the project file from BaseFiles whole; nothing of the old one is merged in. The
    // ignored pairs mix names and numbers on purpose: [8, "Water"] means layers 8 and 4, and a
    // pair may name one layer twice.
    files.texts["project.json"] = R"({
        // comments are allowed
        "tags": ["Player", "Vehicle"],
        "layers": ["Default", "TransparentFX", "", "", "Water", "", "", "", "Vehicle", "Traffic", "Pedestrian"],
        "ignoreCollisions": [["Traffic", "Pedestrian"], [8, "Water"], ["Vehicle", "Vehicle"]],
        "fixedStep": 0.01,
        "buildList": ["Menu", "Drive"]
    })";
    files.texts["scenes/Menu.json"] = R"({ "objects": [] })";
    files.texts["scenes/Drive.json"] = R"({ "objects": [] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    const Project& project = content->GetProject();
    // Untagged is not in the file: the loader puts it ahead of the listed tags.
    EXPECT_THAT(project.tags, ElementsAre("Untagged", "Player", "Vehicle"));
    EXPECT_EQ(project.LayerOf("Pedestrian"), 10);
    EXPECT_EQ(project.LayerOf(""), -1) << "an unused layer has no name to find it by";
    EXPECT_EQ(project.LayerOf("Ground"), -1);
    // Each ignored pair is asked in both orders, because the file lists it in one order only and
    // the answer must be symmetric.
    EXPECT_FALSE(project.Collide(9, 10));
    EXPECT_FALSE(project.Collide(10, 9));
    EXPECT_FALSE(project.Collide(4, 8));
    EXPECT_FALSE(project.Collide(8, 4));
    EXPECT_FALSE(project.Collide(8, 8));
    EXPECT_TRUE(project.Collide(8, 9));
    // Layers run from 0 to 31 and collide unless a pair says otherwise, even when unnamed, as 31
    // is here. 32 is out of range and collides with nothing.
    EXPECT_TRUE(project.Collide(0, 31));
    EXPECT_FALSE(project.Collide(0, 32));
    // Scene names come back sorted, whereas the build list below keeps the order written in the
    // project file, Menu before Drive.
    EXPECT_THAT(content->SceneNames(), ElementsAre("Drive", "Menu"));

    World world;
    content->Install(world);
    EXPECT_THAT(world.BuildList(), ElementsAre("Menu", "Drive"));
    EXPECT_FLOAT_EQ(world.Time().FixedDelta(), 0.01f);
}

// One object sets a field of each supported kind, and the checks read them back from the live
// component. The yard also mixes the ways of writing one thing: a layer by name or number, an enum
// by name or number, and a scale as one number or three.
TEST(ContentTest, SetsFieldsOfEveryKind) {
    ContentFiles files = BaseFiles();
    files.texts["templates/props/cone.json"] = R"({ "name": "Cone" })";
    // The truck comes before the bay it refers to, so its references can only be resolved once
    // both objects exist. The second step is an empty record, there to show the defaults.
    files.texts["scenes/Yard.json"] = R"({ "objects": [
        { "id": "truck", "name": "Truck", "tag": "Vehicle", "layer": "Vehicle", "position": [1, 2, 3],
          "rotation": [0, 90, 0], "scale": 2,
          "components": [ { "type": "ContentTestHolder",
              "flag": true, "count": -7, "ratio": 2, "label": "wash me", "offset": [1, 2], "at": [1, 2, 3],
              "turn": [0, 90, 0], "tint": "#ff000080", "kind": 10,
              "inside": "#bay", "outside": "template:props/cone", "marker": "#bay", "part": "#bay",
              "leader": "#truck/ContentTestHolder", "paint": "material:CarDirt", "shape": "mesh:box",
              "markers": ["#bay", null, "#truck"],
              "steps": [ { "text": "park", "kind": "Wash", "marker": "#bay" }, {} ],
              "onClick": [ { "target": "#truck", "call": "ContentTestHolder.Scale", "arg": 3 },
                           { "target": "#truck", "call": "ContentTestHolder.Say", "arg": "hello" },
                           { "target": "#truck", "call": "ContentTestHolder.Click" } ] } ] },
        { "id": "bay", "layer": 4, "active": false, "scale": [1, 2, 3],
          "components": [ { "type": "ContentTestPart", "enabled": false, "n": 5 } ] }
    ] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    World world;
    content->Install(world);
    world.LoadScene("Yard");
    world.RunFrame(1.0 / 60);

    GameObject* truck = world.Find("Truck");
    ASSERT_NE(truck, nullptr);
    // Searches the object list by name instead of calling Find, so the result does not hang on how
    // Find treats an inactive object such as the bay.
    GameObject* bay = nullptr;
    for (GameObject* o : world.Objects()) {
        if (o->Name() == "bay") bay = o;
    }
    ASSERT_NE(bay, nullptr) << "an object is named after its id";
    EXPECT_FALSE(bay->ActiveSelf());
    EXPECT_EQ(bay->Layer(), 4);
    EXPECT_EQ(bay->GetTransform().LocalScale(), Vec3(1, 2, 3));
    EXPECT_FALSE(bay->GetComponent<ContentTestPart>()->Enabled());
    EXPECT_EQ(bay->GetComponent<ContentTestPart>()->n, 5);

    EXPECT_EQ(truck->Tag(), "Vehicle");
    // The name Vehicle was looked up in the layer list of BaseFiles, where it stands at place 8.
    EXPECT_EQ(truck->Layer(), 8);
    EXPECT_EQ(truck->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(truck->GetTransform().LocalEulerAngles().y, 90, 1e-3);
    // A single number for scale is spread over all three axes.
    EXPECT_EQ(truck->GetTransform().LocalScale(), Vec3(2, 2, 2));

    const ContentTestHolder& h = *truck->GetComponent<ContentTestHolder>();
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.count, -7);
    EXPECT_EQ(h.label, "wash me");
    EXPECT_EQ(h.offset, Vec2(1, 2));
    EXPECT_EQ(h.at, Vec3(1, 2, 3));
    // The file gives degrees but the field holds a rotation, so the angle is converted there and
    // back and needs a tolerance.
    EXPECT_NEAR(EulerAngles(h.turn).y, 90, 1e-3);
    // The hex digits are red, green, blue and alpha: the last pair, 80, is 128 of 255.
    EXPECT_EQ(h.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(h.kind, ContentTestKind::Paint);
    // The same text, "#bay", fills inside, marker and part. The field's type decides what is taken
    // from the object: the object itself, its transform or its component of that type.
    EXPECT_EQ(h.inside.Get(), bay);
    EXPECT_EQ(h.outside.Get(), content->FindTemplate("props/cone"));
    EXPECT_EQ(h.marker.Get(), &bay->GetTransform());
    EXPECT_EQ(h.part.Get(), bay->GetComponent<ContentTestPart>());
    // A component can refer to itself, here with the component named after the slash.
    EXPECT_EQ(h.leader.Get(), &h);
    EXPECT_EQ(h.paint.Get(), content->Assets().Find<Material>("CarDirt"));
    EXPECT_EQ(h.paint->GetTexture("_MainTex").offset, Vec2(0, 0.5f));
    EXPECT_EQ(h.shape.Get(), content->Assets().Find<Mesh>("box"));
    ASSERT_EQ(h.markers.size(), 3u);
    EXPECT_EQ(h.markers[0].Get(), &bay->GetTransform());
    // A null in the list keeps its place as an empty reference, so the entries after it do not
    // move up.
    EXPECT_FALSE(h.markers[1]);
    EXPECT_EQ(h.markers[2].Get(), &truck->GetTransform());
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[0].text, "park");
    EXPECT_EQ(h.steps[0].kind, ContentTestKind::Wash);
    EXPECT_EQ(h.steps[0].marker.Get(), &bay->GetTransform());
    EXPECT_EQ(h.steps[1].kind, ContentTestKind::Park) << "a record's fields left out keep their defaults";

    ASSERT_EQ(h.onClick.size(), 3u);
    EXPECT_EQ(h.onClick[0].arg, MethodArg(3.0f)) << "an int given to a float method is stored as a float";
    InvokeAll(h.onClick);
    // The scene starts ratio at 2 and the first call runs Scale with 3, which gives 6. The calls
    // run only when InvokeAll is reached, so this line must come after it.
    EXPECT_FLOAT_EQ(h.ratio, 6);
    EXPECT_THAT(h.said, ElementsAre("hello"));
    EXPECT_EQ(h.clicks, 1);
}

TEST(ContentTest, ACallListsSeveralArgumentsAndPicksTheOverloadOfThatCount) {
    ContentFiles files = BaseFiles();
    // Say is called with one argument and with two, and the loader must pick the overload by
    // count. An object argument is written as { "object": "#bay" }, while a bare string such as
    // "once" is passed as text.
    files.texts["scenes/Yard.json"] = R"({ "objects": [
        { "id": "truck", "name": "Truck",
          "components": [ { "type": "ContentTestHolder",
              "onClick": [ { "target": "#truck", "call": "ContentTestHolder.Say", "arg": ["two words", 2] },
                           { "target": "#truck", "call": "ContentTestHolder.Say", "arg": "once" },
                           { "target": "#truck", "call": "ContentTestHolder.Say", "arg": ["alone"] },
                           { "target": "#truck", "call": "ContentTestHolder.Pick", "arg": [{ "object": "#bay" }, 4] } ] } ] },
        { "id": "bay" }
    ] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    World world;
    content->Install(world);
    world.LoadScene("Yard");
    world.RunFrame(1.0 / 60);
    const ContentTestHolder& h = *world.Find("Truck")->GetComponent<ContentTestHolder>();
    ASSERT_EQ(h.onClick.size(), 4u);
    EXPECT_EQ(h.onClick[0].arg, MethodArg(std::string("two words")));
    // The first argument is kept in arg and those after it in more. This 2 stays an int because
    // the chosen overload takes one, unlike the 4 given to Pick, which becomes 4.0f.
    EXPECT_THAT(h.onClick[0].more, ElementsAre(MethodArg(2)));
    EXPECT_THAT(h.onClick[1].more, IsEmpty()) << "one argument is stored as it always was";
    EXPECT_THAT(h.onClick[2].more, IsEmpty()) << "a list of one is that one argument";
    EXPECT_THAT(h.onClick[3].more, ElementsAre(MethodArg(4.0f))) << "an int given where a float is taken is stored as a float";
    InvokeAll(h.onClick);
    // The text "two words" appears twice from a single call, because the count of 2 went with it;
    // the other two calls add one entry each.
    EXPECT_THAT(h.said, ElementsAre("two words", "two words", "once", "alone"));
    ASSERT_TRUE(h.object);
    EXPECT_EQ(h.object->Name(), "bay");
    EXPECT_FLOAT_EQ(h.ratio, 4);
}

TEST(ContentTest, ObjectsWakeOnlyOnceTheWholeSceneIsBuiltAndEachLoadBuildsAfresh) {
    ContentFiles files = BaseFiles();
    // The first object refers to the last one, which does not exist yet when the first is made.
    files.texts["scenes/Yard.json"] = R"({ "objects": [
        { "name": "first", "components": [ { "type": "ContentTestHolder", "inside": "#last", "part": "#last" } ] },
        { "id": "last", "components": [ { "type": "ContentTestPart" },
                                        { "type": "ContentTestHolder", "enabled": false } ] }
    ] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    // Must be set before the scene loads, or the first wakes go unrecorded. The Take that follows
    // throws away what earlier tests left in the journal.
    ContentTestHolder::wakes = &journal.entries;
    journal.Take();
    World world;
    content->Install(world);
    world.LoadScene("Yard");
    world.RunFrame(1.0 / 60);
    // Each entry is written as the object wakes and names what its references hold at that moment.
    // That "first" already sees "last" proves that references are filled in before anything wakes;
    // the entries follow the order of the objects in the file.
    EXPECT_THAT(journal.Take(), ElementsAre("first wakes; inside last, part last", "last wakes; inside none, part none"))
        << "a disabled behaviour still wakes";
    GameObject* first = world.Find("first");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetComponent<ContentTestHolder>()->Runs());
    EXPECT_FALSE(world.Find("last")->GetComponent<ContentTestHolder>()->Runs());

    // Leaves a mark on the live component so that the second load can show whether the object was
    // rebuilt: a reused one would still have 99, a fresh one has the default 0.
    first->GetComponent<ContentTestHolder>()->count = 99;
    world.LoadScene("Yard");
    world.RunFrame(1.0 / 60);
    // Still two and not four: loading the scene again removed the objects of the first load.
    EXPECT_EQ(world.ObjectCount(), 2u);
    EXPECT_EQ(world.Find("first")->GetComponent<ContentTestHolder>()->count, 0) << "built from the file, not kept";
}

TEST(ContentTest, AnObjectMarkedToSurviveOutlivesTheNextSceneLoad) {
    ContentFiles files = BaseFiles();
    // Covers the flag on a plain object with a child, on a placed template, and its absence on
    // Logo, which must go when Menu loads.
    files.texts["scenes/Splash.json"] = R"({ "objects": [
        { "name": "Music", "surviveLoads": true, "children": [ { "name": "Speaker" } ] },
        { "template": "props/radio", "surviveLoads": true },
        { "name": "Logo" }
    ] })";
    files.texts["templates/props/radio.json"] = R"({ "name": "Radio" })";
    files.texts["scenes/Menu.json"] = R"({ "objects": [ { "name": "Buttons" } ] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    World world;
    content->Install(world);
    world.LoadScene("Splash");
    world.RunFrame(1.0 / 60);
    GameObject* music = world.Find("Music");
    ASSERT_NE(music, nullptr);
    world.LoadScene("Menu");
    world.RunFrame(1.0 / 60);
    // Comparing the pointer and not just the name shows that the very same object was kept, not
    // one built again.
    EXPECT_EQ(world.Find("Music"), music);
    // Speaker carries no flag of its own; it survives because its parent does.
    EXPECT_NE(world.Find("Speaker"), nullptr);
    EXPECT_NE(world.Find("Radio"), nullptr) << "a placed template survives too";
    EXPECT_EQ(world.Find("Logo"), nullptr);
    EXPECT_NE(world.Find("Buttons"), nullptr);
}

// Loads a family of templates that refer within themselves, to each other and to assets. The
// constructor cannot stop a test, so each test first asserts that content is not null.
class ContentTemplateTest : public ::testing::Test {
protected:
    ContentTemplateTest() {
        ContentFiles files = BaseFiles();
        files.texts["templates/props/cone.json"] = R"({ "name": "Cone", "components": [ { "type": "ContentTestPart" } ] })";
        // The ids are local to the template: "#wheel" and "#quad" point inside it, and these are
        // the references that a clone has to redirect to its own objects. The root has no name, so
        // it takes its id, quad.
        files.texts["templates/vehicles/quad.json"] = R"({
            "id": "quad", "tag": "Vehicle", "layer": "Vehicle",
            "components": [ { "type": "ContentTestHolder", "count": 4,
                "inside": "#wheel", "part": "#wheel", "marker": "#wheel", "leader": "#quad",
                "outside": "template:props/cone", "paint": "material:CarDirt",
                "steps": [ { "marker": "#wheel" } ],
                "onClick": [ { "target": "#quad", "call": "ContentTestHolder.Click" } ] } ],
            "children": [ { "id": "wheel", "position": [1, 0, 0], "components": [ { "type": "ContentTestPart" } ] } ]
        })";
        // Nested templates: the convoy places two quads and refers into the first.
        files.texts["templates/vehicles/convoy.json"] = R"({
            "id": "convoy",
            "components": [ { "type": "ContentTestHolder", "inside": "#lead", "leader": "#lead/ContentTestHolder",
                              "part": "template:vehicles/quad/ContentTestPart" } ],
            "children": [ { "template": "vehicles/quad", "id": "lead", "name": "Lead", "position": [0, 0, 5],
                            "tag": "Player", "active": false },
                          { "template": "vehicles/quad" } ]
        })";
        // Makes one reference text ambiguous: "template:vehicles/quad/ContentTestPart" could mean
        // a component of the quad or the template at this longer path. The quad's root has no such
        // component, only its wheel has one.
        files.texts["templates/vehicles/quad/ContentTestPart.json"] =
            R"({ "name": "OddlyNamed", "components": [ { "type": "ContentTestPart" } ] })";
        // The id parked serves references within the scene only. Layer 0 overrides the template's
        // Vehicle, and it is given explicitly to show that zero counts as a value and not as
        // unset.
        files.texts["scenes/Yard.json"] = R"({ "objects": [
            { "template": "vehicles/quad", "id": "parked", "position": [3, 0, 0], "layer": 0 },
            { "name": "Garage", "components": [ { "type": "ContentTestHolder", "inside": "#parked",
                                                  "leader": "#parked/ContentTestHolder",
                                                  "outside": "template:vehicles/convoy" } ] }
        ] })";
        content = LoadOrFail(files);
    }
    std::unique_ptr<Content> content;
};

TEST_F(ContentTemplateTest, ACloneRefersToItsOwnObjectsAndSharesWhatLiesOutside) {
    ASSERT_NE(content, nullptr);
    GameObject* quad = content->FindTemplate("vehicles/quad");
    ASSERT_NE(quad, nullptr);
    // Templates live as real objects in an inert world of their own, which is why their components
    // exist and hold references but do not run.
    EXPECT_TRUE(quad->GetWorld().Inert());
    EXPECT_FALSE(quad->GetComponent<ContentTestHolder>()->Runs()) << "a template is data";

    World world;
    // Instantiate takes the template object directly, so this world needs no Install.
    GameObject& clone = world.Instantiate(*quad);
    GameObject& wheel = Child(clone, 0);
    const ContentTestHolder& h = *clone.GetComponent<ContentTestHolder>();
    EXPECT_TRUE(h.Runs());
    EXPECT_EQ(h.count, 4);
    EXPECT_EQ(clone.Tag(), "Vehicle");
    EXPECT_EQ(clone.Layer(), 8);
    // From here on the checks sort references into two groups. Those into the template must point
    // at the clone's counterparts, including ones buried in a record or a call target; those to
    // other templates and assets must keep the original pointer.
    EXPECT_EQ(h.inside.Get(), &wheel);
    EXPECT_EQ(h.part.Get(), wheel.GetComponent<ContentTestPart>());
    EXPECT_EQ(h.marker.Get(), &wheel.GetTransform());
    EXPECT_EQ(h.leader.Get(), &h);
    EXPECT_EQ(h.steps[0].marker.Get(), &wheel.GetTransform());
    EXPECT_EQ(h.onClick[0].target.Get(), &clone);
    EXPECT_EQ(h.outside.Get(), content->FindTemplate("props/cone")) << "a reference outside the template stays";
    EXPECT_EQ(h.paint.Get(), quad->GetComponent<ContentTestHolder>()->paint.Get()) << "assets are shared";
    EXPECT_EQ(h.paint.Get(), content->Assets().Find<Material>("CarDirt"));
    EXPECT_EQ(quad->GetComponent<ContentTestHolder>()->inside.Get(), &Child(*quad, 0)) << "the template is untouched";
}

TEST_F(ContentTemplateTest, NestedTemplatesKeepTheirOwnReferencesAndTheOverrides) {
    ASSERT_NE(content, nullptr);
    GameObject* convoy = content->FindTemplate("vehicles/convoy");
    ASSERT_NE(convoy, nullptr);
    ASSERT_EQ(convoy->GetTransform().ChildCount(), 2);
    GameObject& lead = Child(*convoy, 0);
    GameObject& tail = Child(*convoy, 1);
    // The first child overrides name, tag, position and active state, while the second overrides
    // nothing and shows what the quad gives by itself.
    EXPECT_EQ(lead.Name(), "Lead");
    EXPECT_EQ(tail.Name(), "quad") << "an instance is named after the template's root, without (Clone)";
    EXPECT_EQ(lead.Tag(), "Player");
    EXPECT_EQ(tail.Tag(), "Vehicle");
    EXPECT_FALSE(lead.ActiveSelf());
    EXPECT_EQ(lead.GetTransform().LocalPosition(), Vec3(0, 0, 5));
    // Each placed quad refers to its own wheel. If the two shared references, the tail would point
    // into the lead or back into the quad template.
    EXPECT_EQ(lead.GetComponent<ContentTestHolder>()->inside.Get(), &Child(lead, 0));
    EXPECT_EQ(tail.GetComponent<ContentTestHolder>()->inside.Get(), &Child(tail, 0));
    const ContentTestHolder& own = *convoy->GetComponent<ContentTestHolder>();
    // "#lead" is the id given where the quad is placed, and it names that instance's root even
    // though the quad calls its root "quad".
    EXPECT_EQ(own.inside.Get(), &lead);
    EXPECT_EQ(own.leader.Get(), lead.GetComponent<ContentTestHolder>());
    EXPECT_EQ(own.part.Get(), content->FindTemplate("vehicles/quad/ContentTestPart")->GetComponent<ContentTestPart>())
        << "the longest template path that matches wins";

    World world;
    GameObject& clone = world.Instantiate(*convoy);
    GameObject& cloneLead = Child(clone, 0);
    // Cloning the convoy must redirect references at two levels: from the convoy's root into the
    // nested quad, and from the nested quad to its own wheel.
    EXPECT_EQ(clone.GetComponent<ContentTestHolder>()->leader.Get(), cloneLead.GetComponent<ContentTestHolder>());
    EXPECT_EQ(cloneLead.GetComponent<ContentTestHolder>()->inside.Get(), &Child(cloneLead, 0));
    EXPECT_EQ(cloneLead.GetComponent<ContentTestHolder>()->outside.Get(), content->FindTemplate("props/cone"));
}

TEST_F(ContentTemplateTest, AScenePlacesInstancesAndRefersToThemAndToTemplates) {
    ASSERT_NE(content, nullptr);
    World world;
    content->Install(world);
    world.LoadScene("Yard");
    world.RunFrame(1.0 / 60);
    // Found as quad and not as parked: the placement gave an id but no name, so the name comes
    // from the template's root.
    GameObject* parked = world.Find("quad");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(&parked->GetWorld(), &world);
    EXPECT_EQ(parked->GetTransform().Position(), Vec3(3, 0, 0));
    EXPECT_EQ(parked->Layer(), 0);
    EXPECT_EQ(parked->GetComponent<ContentTestHolder>()->inside.Get(), &Child(*parked, 0));
    const ContentTestHolder& garage = *world.Find("Garage")->GetComponent<ContentTestHolder>();
    EXPECT_EQ(garage.inside.Get(), parked);
    EXPECT_EQ(garage.leader.Get(), parked->GetComponent<ContentTestHolder>());
    EXPECT_EQ(garage.outside.Get(), content->FindTemplate("vehicles/convoy"));
    // Paths are relative to the templates folder, lack the .json ending and come back sorted,
    // whatever order the files were added in.
    EXPECT_THAT(content->TemplatePaths(),
                ElementsAre("props/cone", "vehicles/convoy", "vehicles/quad", "vehicles/quad/ContentTestPart"));
}

// A template placed for show is its look only: the objects and their mesh renderers, sharing the
// materials, with nothing that wakes, collides or is found as the original.
TEST(ContentTest, AnInstanceForShowKeepsTheLookAndNothingElse) {
    ContentFiles files = BaseFiles();
    // The van carries what must be dropped for show: physics, a behaviour that reports its wake, a
    // second component on the body and tags on root and lamp. The lamp is inactive to show that
    // this state is kept.
    files.texts["templates/vehicles/van.json"] = R"({
        "id": "van", "tag": "Vehicle", "layer": "Vehicle",
        "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" }, { "type": "ContentTestHolder", "inside": "#body" } ],
        "children": [
            { "id": "body", "name": "Body", "position": [0, -0.3, 0], "rotation": [0, 0, 90], "scale": [1.5, 0.6, 4],
              "components": [ { "type": "MeshRenderer", "mesh": "mesh:box", "materials": ["material:CarDirt"] },
                              { "type": "ContentTestPart" } ] },
            { "name": "Lamp", "tag": "Player", "layer": "Traffic", "active": false,
              "components": [ { "type": "MeshRenderer", "mesh": "mesh:box" } ] } ]
    })";
    files.texts["scenes/Bay.json"] = R"({ "objects": [
        { "template": "vehicles/van", "forShow": true, "id": "copy", "name": "Copy", "position": [2, 1.3, 0] },
        { "name": "Bay", "components": [ { "type": "ContentTestHolder", "inside": "#copy" } ] }
    ] })";
    const auto content = LoadOrFail(files);
    ASSERT_NE(content, nullptr);
    Engine engine(kBareWorld);
    World& world = engine.GetWorld();
    content->Install(world);
    ContentTestHolder::wakes = &journal.entries;
    journal.Take();
    world.LoadScene("Bay");
    world.RunFrame(1.0 / 60);

    GameObject* copy = world.Find("Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(world.Find("Bay")->GetComponent<ContentTestHolder>()->inside.Get(), copy) << "the instance's id still names it";
    EXPECT_THAT(journal.Take(), ElementsAre("Bay wakes; inside Copy, part none")) << "nothing of the van wakes";
    EXPECT_TRUE(copy->Components().empty());
    // The tag is dropped so that a search by tag cannot return the copy in place of a real
    // vehicle, but the layer stays at 8, as the van has it.
    EXPECT_EQ(copy->Tag(), "Untagged");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(2, 1.3f, 0));
    EXPECT_EQ(world.FindWithTag("Vehicle"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<ContentTestPart>(true), nullptr);

    const GameObject* van = content->FindTemplate("vehicles/van");
    ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const GameObject& shown = Child(*copy, i);
        // Child takes a non-const parent, hence the cast; the template is only read here.
        const GameObject& original = Child(const_cast<GameObject&>(*van), i);
        EXPECT_EQ(shown.Name(), original.Name());
        EXPECT_EQ(shown.Layer(), original.Layer());
        EXPECT_EQ(shown.ActiveSelf(), original.ActiveSelf());
        EXPECT_EQ(shown.GetTransform().LocalPosition(), original.GetTransform().LocalPosition());
        EXPECT_EQ(shown.GetTransform().LocalRotation(), original.GetTransform().LocalRotation());
        EXPECT_EQ(shown.GetTransform().LocalScale(), original.GetTransform().LocalScale());
        // The body has two components in the template and must have one here, its mesh renderer.
        ASSERT_EQ(shown.Components().size(), 1u) << shown.Name();
        const auto* drawn = shown.GetComponent<MeshRenderer>();
        const auto* source = original.GetComponent<MeshRenderer>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->mesh.Get(), source->mesh.Get());
        EXPECT_EQ(drawn->materials, source->materials) << "the look-alike shows the same materials";
    }
    EXPECT_EQ(Child(*copy, 0).GetComponent<MeshRenderer>()->materials[0].Get(), content->Assets().Find<Material>("CarDirt"));
}

// A content folder on disk with asset files of every kind.
class ContentAssetFolderTest : public ::testing::Test {
protected:
    // Writes a folder that loads without errors; tests then overwrite single files to break or
    // change it. The members declared below are already initialised when this body runs.
    ContentAssetFolderTest() {
        for (const char* sub : {"scenes", "templates/deep/er", "assets/audio", "assets/meshes", "assets/fonts"}) {
            std::filesystem::create_directories(dir / sub);
        }
        Write("project.json", R"({ "buildList": ["Yard"] })");
        Write("scenes/Yard.json", R"({ "objects": [ { "components": [ { "type": "ContentTestHolder",
            "sound": "clip:beep", "shape": "mesh:crate", "font": "font:Tiny", "outside": "template:deep/er/cone" } ] } ] })");
        // Lies among the scenes without being one: the loader must pass over it and not report it.
        Write("scenes/notes.txt", "not content");
        Write("templates/deep/er/cone.json", R"({ "name": "Cone" })");
        // A relative font file is looked up under assets/fonts and an absolute one is taken as it
        // stands. A missing file is a problem, so tests that expect this folder to load need the
        // Sans file to exist on the machine.
        Write("assets/fonts.json", R"({ "Tiny": "tiny.ttf", "Sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" })");
        Write("assets/fonts/tiny.ttf", "stands in for a font: the loader only needs the file to be there");
        Write("assets/meshes/crate.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        std::string wav = "RIFF";
        // WAV numbers are little-endian, so the low byte is written first whatever the machine's
        // own order: 8000, or 0x1F40, becomes 40 1F 00 00.
        const auto add32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
        const auto add16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
        // The RIFF size counts everything after itself: 36 bytes of headers and 8 of samples, 44
        // in all.
        add32(36 + 8);
        wav += "WAVEfmt ";
        add32(16);
        // The format fields in order: PCM, one channel, 8000 samples a second, 16000 bytes a
        // second, 2 bytes a frame and 16 bits a sample. They depend on each other, so a new rate
        // or width means changing several of them.
        add16(1);
        add16(1);
        add32(8000);
        add32(16000);
        add16(2);
        add16(16);
        wav += "data";
        // Four samples of two bytes each; this must match the loop below and the 8 in the RIFF
        // size.
        add32(8);
        // The cast keeps the bit pattern of a negative sample, so -1000 is stored as 0xFC18.
        for (std::int16_t s : {0, 1000, -1000, 0}) add16(static_cast<std::uint16_t>(s));
        Write("assets/audio/beep.wav", wav);
    }
    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }
    test::TempFolder folder;
    // Refers into folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(ContentAssetFolderTest, LoadsSoundsMeshesFontsAndTemplatesAtAnyDepth) {
    std::vector<std::string> errors;
    const auto content = Content::Load(dir, errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    EXPECT_NE(content->FindTemplate("deep/er/cone"), nullptr);
    const AudioClip* beep = content->Assets().Find<AudioClip>("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->sampleRate, 8000);
    EXPECT_EQ(beep->samples.size(), 4u);
    ASSERT_NE(content->Assets().Find<Mesh>("crate"), nullptr);
    // The file's one triangle gives three indices.
    EXPECT_EQ(content->Assets().Find<Mesh>("crate")->indices.size(), 3u);
    ASSERT_NE(content->Assets().Find<Font>("Tiny"), nullptr);
    EXPECT_EQ(content->Assets().Find<Font>("Tiny")->file, dir / "assets/fonts/tiny.ttf");
    EXPECT_NE(content->Assets().Find<Font>("Sans"), nullptr);
}

// Four asset files are broken in different ways, and a single load must list them all instead of
// stopping at the first. The problems come out ordered by path, which is what lets the test
// address them by index.
TEST_F(ContentAssetFolderTest, BrokenAssetFilesAreProblemsOfTheirOwnFiles) {
    Write("assets/audio/hiss.wav", "RIFF....WAVE");
    Write("assets/meshes/box.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The face asks for vertices 2 and 7 when only one is defined. The fault is on the second line
    // of the file, hence the ":2" in the expected message.
    Write("assets/meshes/bent.obj", "v 0 0 0\nf 1 2 7\n");
    Write("assets/fonts.json", R"({ "Tiny": "gone.ttf" })");
    std::vector<std::string> errors;
    EXPECT_EQ(Content::Load(dir, errors), nullptr);
    const std::string root = dir.generic_string();
    ASSERT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], ::testing::StartsWith(root + "/assets/audio/hiss.wav: "));
    EXPECT_THAT(errors[1], ::testing::StartsWith(root + "/assets/fonts.json: /Tiny: no font file at \"" + root +
                                                 "/assets/fonts/gone.ttf\""));
    EXPECT_THAT(errors[2], ::testing::StartsWith(root + "/assets/meshes/bent.obj:2: "));
    EXPECT_EQ(errors[3], root + "/assets/meshes/box.obj: a mesh named \"box\" is built in; give the file another name");
    // A knock-on problem: the scene itself is unchanged, but the font it names could not be
    // loaded. The path after the file name leads to the field through the JSON, with list places
    // counted from 0.
    EXPECT_EQ(errors[4], root + "/scenes/Yard.json: /objects/0/components/0/font: unknown font \"Tiny\"");
}

// A folder that passed every check is remembered by its fingerprint, and its scenes are not built
// again on trial; any changed byte brings the full check back, and a broken folder is never
// remembered, so its every problem is listed however often it is loaded.
TEST_F(ContentAssetFolderTest, ARememberedCheckSkipsTheScenesTrialOnlyForTheSameBytes) {
    // The record gets a folder of its own, so writing it leaves the bytes of the content folder
    // alone.
    const test::TempFolder data;
    const std::filesystem::path record = data.Path() / "content-checked";
    // Clears the log, so each Contains below speaks of the latest load only. It does not clear
    // errors; the test does that where it goes on to check them.
    const auto load = [&](std::vector<std::string>& errors, LogCapture& log) {
        log.Clear();
        return Content::Load(dir, errors, record);
    };
    const std::string skipped = "scenes not built on trial";
    LogCapture log;
    std::vector<std::string> errors;
    ASSERT_NE(load(errors, log), nullptr) << ::testing::PrintToString(errors);
    EXPECT_FALSE(log.Contains(skipped));
    ASSERT_TRUE(std::filesystem::exists(record));
    ASSERT_NE(load(errors, log), nullptr);
    EXPECT_TRUE(log.Contains(skipped));

    // Only the scene's trial build finds this one; the record does not hide it.
    const std::string broken = "/scenes/Yard.json: /objects/0/components/0/font: unknown font \"Gone\"";
    Write("scenes/Yard.json", R"({ "objects": [ { "components": [ { "type": "ContentTestHolder", "font": "font:Gone" } ] } ] })");
    // The second pass is the point: had the failed first load been remembered, this one would skip
    // the trial and miss the problem.
    for (int i = 0; i < 2; ++i) {
        errors.clear();
        EXPECT_EQ(load(errors, log), nullptr);
        EXPECT_THAT(errors, ElementsAre(dir.generic_string() + broken));
        EXPECT_FALSE(log.Contains(skipped));
    }
    // A changed sound is a changed folder too, though no text file changed.
    Write("scenes/Yard.json", R"({ "objects": [] })");
    errors.clear();
    ASSERT_NE(load(errors, log), nullptr) << ::testing::PrintToString(errors);
    EXPECT_FALSE(log.Contains(skipped));
    std::string wav;
    {
        // The inner block closes the file before it is written again. Binary mode keeps the bytes
        // as they are on every platform.
        std::ifstream in(dir / "assets/audio/beep.wav", std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Flips the lowest bit of the last byte, which turns the final sample from 0 into 256. Header
    // and length stay valid, so the sound still loads and only the content of the folder differs.
    wav.back() = char(wav.back() ^ 1);
    Write("assets/audio/beep.wav", wav);
    ASSERT_NE(load(errors, log), nullptr);
    EXPECT_FALSE(log.Contains(skipped));
    // The load just before passed and was recorded anew, so the same bytes now skip the trial.
    ASSERT_NE(load(errors, log), nullptr);
    EXPECT_TRUE(log.Contains(skipped));
    // Without a record every load checks in full.
    log.Clear();
    ASSERT_NE(Content::Load(dir, errors), nullptr);
    EXPECT_FALSE(log.Contains(skipped));
}

TEST(ContentFolderTest, AMissingFolderOrProjectIsAProblem) {
    std::vector<std::string> errors;
    EXPECT_EQ(Content::Load("/nonexistent/content", errors), nullptr);
    EXPECT_THAT(errors, ElementsAre("/nonexistent/content: no content folder there"));
    errors.clear();
    // No texts at all, not even a project file. LoadFiles works on the map alone, so the root is
    // just a prefix for messages and no folder of that name has to exist.
    ContentFiles files;
    files.root = "content";
    EXPECT_EQ(Content::LoadFiles(files, errors), nullptr);
    EXPECT_THAT(errors, ElementsAre("content/project.json: missing (every content folder has a project file)"));
}

}  // namespace
}  // namespace engine::content
