// Broken content, one fault per case, and the exact lines the loader must give for it.
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "support/QuietStderr.h"
#include "platform/core/Schema.h"
#include "platform/paint/Paint.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::content {
namespace {

// The values run 0, 1, 2, so the 7 in EnumValueNoMemberHas belongs to no member. The problem lines
// list the names in the order declared here, so adding or moving a member changes the expected
// texts.
ENGINE_ENUM(ContentErrTestKind, Park = 0, Wash, Repair)

struct ContentErrTestStep {
    // A step may leave its fields out: in UnknownEnumMemberDeepInARecordList the two steps written
    // {} pass, and just the third, with "Waxing", is reported, at steps/2/kind.
    ContentErrTestKind kind = ContentErrTestKind::Park;
    Ref<Transform> marker;
    static void Describe(Schema<ContentErrTestStep>& s) {
        s.Field("kind", &ContentErrTestStep::kind).Field("marker", &ContentErrTestStep::marker);
    }
};

// The component type that the part field of ContentErrTestHolder takes. The wheel of the base
// template and the bay of the truck scene carry one, which gives references something to hit or,
// from a field of another type, something to be refused for.
class ContentErrTestPart : public Behaviour {
public:
    int n = 0;
    static void Describe(Schema<ContentErrTestPart>& s) { s.Field("n", &ContentErrTestPart::n); }
};

// Derives from Component and not from Behaviour, which is the very reason its "enabled" key is
// refused.
class ContentErrTestPlain : public Component {};

// Game code can throw from a constructor; the loader must report it, not fall over. Armed only
// by its own test, so that nothing else making registered types trips over it.
class ContentErrTestThrower : public Behaviour {
public:
    // Static because the loader makes the instances itself, so a test has none to set the flag on
    // beforehand.
    static inline bool armed = false;
    ContentErrTestThrower() {
        if (armed) throw std::runtime_error("no wheels today");
    }
};

// Holds a list of an engine record that has a rule of its own: a brush needs a radius above 0.
// BrushWithoutARadius gives 0.2 and then -1, and the pointer brushes/1/radius shows that the
// second alone is refused.
class ContentErrTestSprayer : public Behaviour {
public:
    std::vector<PaintBrush> brushes;
    static void Describe(Schema<ContentErrTestSprayer>& s) { s.Field("brushes", &ContentErrTestSprayer::brushes); }
};

// Gathers many kinds of value in one component, so that a case can break one field and leave the
// others at their defaults.
class ContentErrTestHolder : public Behaviour {
public:
    bool flag = false;
    // The loader neither wraps, rounds nor converts: 2147483648, one more than the largest int, is
    // refused, and so are 1.5 and "3".
    int count = 0;
    float ratio = 0;
    Vec3 at{0, 0, 0};
    // A bad channel is reported at its own index, so [1, 0, 255] gives tint/2, whereas a list of
    // the wrong length, such as [1, 2] for the vector above, is reported at the field itself.
    Color tint;
    ContentErrTestKind kind = ContentErrTestKind::Park;
    std::vector<ContentErrTestStep> steps;
    // Takes "#id" for an object of the same file or "template:path"; a bare "truck" is no
    // reference. A component named after a slash must exist, so "#bare/ContentErrTestPart" fails
    // even though this field wants no more than an object.
    Ref<GameObject> object;
    Ref<Transform> marker;
    // Given an object alone, the loader looks for a part on that object and not on its children:
    // "template:vehicles/quad" is refused although the wheel below its root has one.
    Ref<ContentErrTestPart> part;
    Ref<Material> paint;
    // An entry names a target object, a call written Type.Method and, where the method takes
    // something, an "arg". All three are checked while the file loads, so a bad call is found
    // before anything invokes it.
    std::vector<MethodCall> onClick;
    void Click() {}
    void Add(int) {}
    void Scale(float) {}
    static void Describe(Schema<ContentErrTestHolder>& s) {
        // The order of these calls is part of the tests: the unknown-field line lists the fields
        // as registered here, from flag to onClick, and the unknown-method line lists Click, Add
        // or Scale. A name added here has to be added to those lines too.
        s.Field("flag", &ContentErrTestHolder::flag)
            .Field("count", &ContentErrTestHolder::count)
            .Field("ratio", &ContentErrTestHolder::ratio)
            .Field("at", &ContentErrTestHolder::at)
            .Field("tint", &ContentErrTestHolder::tint)
            .Field("kind", &ContentErrTestHolder::kind)
            .Field("steps", &ContentErrTestHolder::steps)
            .Field("object", &ContentErrTestHolder::object)
            .Field("marker", &ContentErrTestHolder::marker)
            .Field("part", &ContentErrTestHolder::part)
            .Field("paint", &ContentErrTestHolder::paint)
            .Field("onClick", &ContentErrTestHolder::onClick)
            .Method("Click", &ContentErrTestHolder::Click)
            .Method("Add", &ContentErrTestHolder::Add)
            .Method("Scale", &ContentErrTestHolder::Scale);
    }
};

// A name with an overload of none and of one, and a method of three arguments.
class ContentErrTestWasher : public Behaviour {
public:
    std::vector<MethodCall> onClick;
    // A call is refused when neither overload fits, and the line then describes both: "takes no
    // argument or an object". Given [1, 2] it fails on the count, given 1 on the type.
    void Finish() {}
    void Finish(GameObject*) {}
    // Arguments are matched by position: [0.5, 3, 1] fails on its second, an int where a string
    // belongs, and [0.5, "Time up!"] fails for being one short.
    void Fail(float, std::string, int) {}
    static void Describe(Schema<ContentErrTestWasher>& s) {
        using W = ContentErrTestWasher;
        // The casts pick one overload each, since &W::Finish alone could mean either.
        s.Field("onClick", &W::onClick)
            .Method("Finish", static_cast<void (W::*)()>(&W::Finish))
            .Method("Finish", static_cast<void (W::*)(GameObject*)>(&W::Finish))
            .Method("Fail", &W::Fail);
    }
};

// Content names component types by string, so a type has to be registered before a file can use
// it. The registered names also feed the suggestions: "ContentErrTestHoldr" is answered with
// ContentErrTestHolder.
ENGINE_REGISTER(ContentErrTestWasher)
ENGINE_REGISTER(ContentErrTestPart)
ENGINE_REGISTER(ContentErrTestPlain)
ENGINE_REGISTER(ContentErrTestThrower)
ENGINE_REGISTER(ContentErrTestHolder)
ENGINE_REGISTER(ContentErrTestSprayer)

using Files = std::vector<std::pair<std::string, std::string>>;

// A folder that loads as it is; each case adds or replaces files.
ContentFiles Base() {
    // The files are held in memory, keyed by their path below root; the problem lines join the
    // two, as in content/scenes/X.json.
    ContentFiles files;
    files.root = "content";
    // A layer's place in the list counts, which is why the unnamed slots are written out: Water is
    // at 4 and Vehicle at 8. Problem lines skip the empty names. A case that replaces this file
    // loses these tags and layers, so ProblemsInSeveralFiles expects just Untagged and Default to
    // be offered.
    files.texts["project.json"] = R"({
        "tags": ["Untagged", "Player", "Vehicle"],
        "layers": ["Default", "", "", "", "Water", "", "", "", "Vehicle"],
        "buildList": ["Yard"]
    })";
    files.texts["assets/materials.json"] = R"({ "CarDirt": { "colors": { "_Color": [1, 1, 1, 1] } } })";
    // The reference "#wheel" names a child that has a part, so the template is valid. Other files
    // refer to it as vehicles/quad: the folder below templates/ belongs to the name, the .json
    // does not.
    files.texts["templates/vehicles/quad.json"] = R"({ "id": "quad",
        "components": [ { "type": "ContentErrTestHolder", "part": "#wheel" } ],
        "children": [ { "id": "wheel", "components": [ { "type": "ContentErrTestPart" } ] } ] })";
    // The buildList above names Yard, so this scene has to exist even with no objects in it;
    // without it the base would be refused in the way BuildListEntryWithNoScene shows.
    files.texts["scenes/Yard.json"] = R"({ "objects": [] })";
    return files;
}

// The scene X with a truck holding the component fields FIELDS, a bay with a part, and a bare object.
std::pair<std::string, std::string> Truck(const std::string& fields) {
    // The fields go in right after a comma, so the string must hold at least one member and end
    // without a comma, or the JSON itself is malformed and the case tests the parser instead. The
    // truck must stay the first object and the holder its first component, because kAt points
    // there. The bay and the bare object are targets for references that find a component of the
    // wrong type or none.
    return {"scenes/X.json", R"({ "objects": [
        { "id": "truck", "components": [ { "type": "ContentErrTestHolder", )" + fields + R"( } ] },
        { "id": "bay", "components": [ { "type": "ContentErrTestPart" } ] },
        { "id": "bare" } ] })"};
}

// Wraps one or more root objects, separated by commas, into the same scene X. The first is
// /objects/0 in the problem lines and the next /objects/1, as in DuplicateId.
std::pair<std::string, std::string> Scene(const std::string& objects) {
    return {"scenes/X.json", R"({ "objects": [ )" + objects + " ] }"};
}

// Leads to the first component of the first root object and ends in the slash that a field name
// follows. It is a plain character pointer, so the cases wrap it in std::string before adding to
// it; two such pointers cannot be joined with +.
constexpr const char* kAt = "content/scenes/X.json: /objects/0/components/0/";

struct BrokenCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Laid over Base(): a path that is already there replaces that file whole, as project.json
    // does in ProjectMistakes, and a new path adds a file.
    Files files;
    // The loader's complete answer in its order, so a line too many fails the case just as a
    // missing one does.
    std::vector<std::string> expected;
};

// Builds from the inside out: the text starts as the innermost {} and each turn wraps it in one
// more parent. The loop starts at 1 because {} is already a level, so Nested(3) wraps twice and
// gives three objects, one inside the other. A depth below 1 still gives {}.
std::string Nested(int depth) {
    std::string text = "{}";
    for (int i = 1; i < depth; ++i) text = R"({ "children": [ )" + text + " ] }";
    return text;
}

// Points at the innermost object of Nested(depth) when that is the first root of a scene, and so
// must count levels the same way: NestedPointer(3) is /objects/0/children/0/children/0. In TooDeep
// it leads to the 65th object, the first one beyond the limit of 64.
std::string NestedPointer(int depth) {
    std::string pointer = "/objects/0";
    for (int i = 1; i < depth; ++i) pointer += "/children/0";
    return pointer;
}

// The test passes a row only if the content is refused, so a limit that is just met needs a trick.
// DeepEnough nests 64 levels, which must be accepted, and adds scenes/Y.json with a fault of its
// own. The one line expected is about Y.json; that X.json gets none is the real check.
std::vector<BrokenCase> Cases() {
    // Loops are reported once, at the reference that closes them. In TemplateCycle loop/a leads to
    // b and b to c, whose child 1 goes back to a, so the line is in c.json and its chain starts
    // from c. Text that does not parse has no pointer, so line and column are given instead: in
    // MalformedJson the stray } is the 18th character of the second line. In ProjectMistakes and
    // MaterialMistakes the unknown key is expected first, although it is written after the bad
    // values.
    return {
        {"UnknownComponentType", {Scene(R"({ "components": [ { "type": "ContentErrTestHoldr" } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/type: unknown component type \"ContentErrTestHoldr\" "
          "(expected a registered component type; did you mean \"ContentErrTestHolder\"?)"}},
        {"ComponentWithoutType", {Scene(R"({ "components": [ { "count": 1 } ] })")},
         {"content/scenes/X.json: /objects/0/components/0: a component needs a \"type\" (the name of a registered component type)"}},
        {"UnknownField", {Truck(R"("cuont": 3)")},
         {std::string(kAt) + "cuont: unknown field \"cuont\" on ContentErrTestHolder (expected flag, count, ratio, at, tint, "
                             "kind, steps, object, marker, part, paint or onClick; did you mean \"count\"?)"}},
        {"UnknownFieldInARecord", {Truck(R"("steps": [ { "knd": "Wash" } ])")},
         {std::string(kAt) + "steps/0/knd: unknown field \"knd\" on ContentErrTestStep (expected kind or marker; did you mean \"kind\"?)"}},
        {"StringForAnInt", {Truck(R"("count": "3")")}, {std::string(kAt) + "count: expected an int, found a string"}},
        {"FractionForAnInt", {Truck(R"("count": 1.5)")}, {std::string(kAt) + "count: expected an int, found a float (1.5)"}},
        {"IntOutOfRange", {Truck(R"("count": 2147483648)")},
         {std::string(kAt) + "count: 2147483648 is out of range for an int (-2147483648..2147483647)"}},
        {"FloatOutOfRange", {Truck(R"("ratio": 1e300)")}, {std::string(kAt) + "ratio: 1e+300 is out of range for a float"}},
        {"NumberForABool", {Truck(R"("flag": 1)")}, {std::string(kAt) + "flag: expected true or false, found an int (1)"}},
        {"ShortVector", {Truck(R"("at": [1, 2])")}, {std::string(kAt) + "at: expected [x, y, z], found a list of 2"}},
        {"ColourOutOfRange", {Truck(R"("tint": [1, 0, 255])")}, {std::string(kAt) + "tint/2: colour channels go from 0 to 1, found 255"}},
        {"BadHexColour", {Truck(R"("tint": "#ff00zz")")},
         {std::string(kAt) + "tint: expected a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"), "
                             "found \"#ff00zz\""}},
        {"UnknownEnumMemberDeepInARecordList", {Truck(R"("steps": [ {}, {}, { "kind": "Waxing" } ])")},
         {std::string(kAt) + "steps/2/kind: unknown ContentErrTestKind \"Waxing\" (expected Park, Wash, Repair)"}},
        {"EnumValueNoMemberHas", {Truck(R"("kind": 7)")},
         {std::string(kAt) + "kind: no ContentErrTestKind has the value 7 (expected Park, Wash, Repair)"}},
        {"ObjectForAList", {Truck(R"("steps": {})")},
         {std::string(kAt) + "steps: expected a list of ContentErrTestStep, found an object"}},
        {"MissingReference", {Truck(R"("object": "#Truk")")}, {std::string(kAt) + "object: no object with id \"Truk\" in this file"}},
        {"ReferenceOfTheWrongComponentType", {Truck(R"("part": "#truck/ContentErrTestHolder")")},
         {std::string(kAt) + "part: \"#truck/ContentErrTestHolder\" is a ContentErrTestHolder component; this field takes a "
                             "ContentErrTestPart component"}},
        {"ReferenceToAnObjectWithoutTheComponent", {Truck(R"("part": "#bare")")},
         {std::string(kAt) + "part: \"#bare\" has no component this field takes (expected a ContentErrTestPart component)"}},
        {"ReferenceNamingAComponentTheObjectLacks", {Truck(R"("object": "#bare/ContentErrTestPart")")},
         {std::string(kAt) + "object: \"#bare\" has no ContentErrTestPart component"}},
        {"ComponentWhereAnObjectIsTaken", {Truck(R"("marker": "#bay/ContentErrTestPart")")},
         {std::string(kAt) + "marker: \"#bay/ContentErrTestPart\" is a ContentErrTestPart component; this field takes an object "
                             "(its transform)"}},
        {"AssetOfTheWrongKind", {Truck(R"("paint": "mesh:box")")},
         {std::string(kAt) + "paint: \"mesh:box\" is a mesh; this field takes a material"}},
        {"ObjectWhereAnAssetIsTaken", {Truck(R"("paint": "#bay")")},
         {std::string(kAt) + "paint: \"#bay\" is an object; this field takes a material (\"material:Name\" or null)"}},
        {"UnknownAsset", {Truck(R"("paint": "material:CarDrit")")}, {std::string(kAt) + "paint: unknown material \"CarDrit\""}},
        {"NotAReference", {Truck(R"("object": "truck")")},
         {std::string(kAt) + "object: \"truck\" is not a reference (expected \"#id\", \"template:path\" or null)"}},
        {"NumberForAReference", {Truck(R"("part": 3)")},
         {std::string(kAt) + "part: expected a reference (\"#id\", \"#id/Type\", \"template:path\", \"template:path/Type\" or "
                             "null), found an int (3)"}},
        {"UnknownTemplateReference", {Truck(R"("object": "template:../../etc/passwd")")},
         {std::string(kAt) + "object: unknown template \"../../etc/passwd\" (expected the path of a file under templates/, "
                             "without .json)"}},
        {"TemplateReferenceToAComponentItLacks", {Truck(R"("part": "template:vehicles/quad")")},
         {std::string(kAt) + "part: \"template:vehicles/quad\" has no component this field takes (expected a "
                             "ContentErrTestPart component)"}},
        {"DuplicateId", {Scene(R"({ "id": "truck" }, { "children": [ { "id": "truck" } ] })")},
         {"content/scenes/X.json: /objects/1/children/0/id: duplicate id \"truck\" (first at /objects/0)"}},
        {"IdWithASlash", {Scene(R"({ "id": "a/b" })")},
         {"content/scenes/X.json: /objects/0/id: an id is a non-empty name without '/', found \"a/b\""}},
        {"UnknownTag", {Scene(R"({ "tag": "Plyer" })")},
         {"content/scenes/X.json: /objects/0/tag: unknown tag \"Plyer\" (expected a tag of the project, Untagged, Player or "
          "Vehicle; did you mean \"Player\"?)"}},
        {"UnknownLayer", {Scene(R"({ "layer": "Watr" })")},
         {"content/scenes/X.json: /objects/0/layer: unknown layer \"Watr\" (expected a layer of the project, Default, Water or "
          "Vehicle, or a number 0..31; did you mean \"Water\"?)"}},
        {"LayerNumberOutOfRange", {Scene(R"({ "layer": 32 })")},
         {"content/scenes/X.json: /objects/0/layer: layer 32 is outside 0..31"}},
        {"TriggerOfANegativeSize", {Scene(R"({ "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [1, -2147483649, 1] } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/size/1: -2.147484e+09 is not a size: it must be above 0 and at most 10000"}},
        {"HugeScale", {Scene(R"({ "scale": 9.2e18 })")}, {"content/scenes/X.json: /objects/0/scale: 9.2e+18 is not a scale: it must be above 0 and at most 10000"}},
        {"FlatScale", {Scene(R"({ "scale": [1, 0, -1] })")},
         {"content/scenes/X.json: /objects/0/scale/1: 0 is not a scale: it must be above 0 and at most 10000", "content/scenes/X.json: /objects/0/scale/2: -1 is not a scale: it must be above 0 and at most 10000"}},
        {"PositionOutsideTheWorld", {Scene(R"({ "position": [0, 0, 1e7] })")}, {"content/scenes/X.json: /objects/0/position/2: 1e+07 is outside the world: positions are within 10000 of the origin"}},
        {"TemplateInstanceOutsideTheWorld", {Scene(R"({ "template": "vehicles/quad", "position": [-20000, 0, 0] })")},
         {"content/scenes/X.json: /objects/0/position/0: -20000 is outside the world: positions are within 10000 of the origin"}},
        {"ColliderCentreOutsideTheWorld", {Scene(R"({ "components": [ { "type": "SphereCollider", "center": [0, 1e9, 0] } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/center/1: 1e+09 is outside the world: positions are within 10000 of the origin"}},
        {"NoMass", {Scene(R"({ "components": [ { "type": "Rigidbody", "mass": 0 } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/mass: 0 is not a mass: it must be above 0 and at most 1000000"}},
        {"NegativeSeconds", {Scene(R"({ "components": [ { "type": "Toast", "seconds": -2 } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/seconds: -2 is not a time: it must be 0 seconds or more, at most 1000000"}},
        {"UnknownObjectKey", {Scene(R"({ "positon": [0, 0, 0] })")},
         {"content/scenes/X.json: /objects/0/positon: unknown key \"positon\" (expected id, name, tag, layer, active, position, "
          "rotation, scale, surviveLoads, components or children; did you mean \"position\"?)"}},
        {"ComponentsOnATemplateInstance", {Scene(R"({ "template": "vehicles/quad", "components": [] })")},
         {"content/scenes/X.json: /objects/0/components: unknown key \"components\" (a template instance takes only template, id, "
          "name, tag, layer, active, position, rotation, scale, surviveLoads or forShow)"}},
        {"ForShowNotABool", {Scene(R"({ "template": "vehicles/quad", "forShow": "yes" })")},
         {"content/scenes/X.json: /objects/0/forShow: expected true or false, found a string"}},
        {"PaintSurfaceOfNoPowerOfTwo",
         {Scene(R"({ "components": [ { "type": "MeshRenderer", "mesh": "mesh:box" }, { "type": "PaintSurface", "size": 300 } ] })")},
         {"content/scenes/X.json: /objects/0/components/1: PaintSurface takes no paint: size 300 is not a power of two from 1 "
          "to 4096"}},
        {"PaintSurfaceWithoutAMesh", {Scene(R"({ "components": [ { "type": "PaintSurface", "size": 64 } ] })")},
         {"content/scenes/X.json: /objects/0/components/0: PaintSurface takes no paint: no MeshRenderer with a mesh on its object"}},
        {"BrushWithoutARadius",
         {Scene(R"({ "components": [ { "type": "ContentErrTestSprayer", "brushes": [ { "radius": 0.2 }, { "radius": -1 } ] } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/brushes/1/radius: a PaintBrush needs a radius above 0, found -1"}},
        {"SurvivingChild", {Scene(R"({ "children": [ { "surviveLoads": true } ] })")},
         {"content/scenes/X.json: /objects/0/children/0/surviveLoads: only a root object of a scene can survive loads"}},
        {"EnabledOnAComponentThatIsNoBehaviour", {Scene(R"({ "components": [ { "type": "ContentErrTestPlain", "enabled": false } ] })")},
         {"content/scenes/X.json: /objects/0/components/0/enabled: ContentErrTestPlain is not a behaviour: it cannot be enabled "
          "or disabled"}},
        {"TooDeep", {Scene(Nested(65))},
         {"content/scenes/X.json: " + NestedPointer(65) + ": objects nest deeper than 64 levels"}},
        {"DeepEnough", {Scene(Nested(64)), {"scenes/Y.json", "{}"}},
         {"content/scenes/Y.json: a scene needs \"objects\" (a list of its root objects)"}},
        {"UnknownTemplate", {Scene(R"({ "template": "vehicles/qaud" })")},
         {"content/scenes/X.json: /objects/0/template: unknown template \"vehicles/qaud\" (expected the path of a file under "
          "templates/, without .json; did you mean \"vehicles/quad\"?)"}},
        {"TemplateCycle",
         {{"templates/loop/a.json", R"({ "template": "loop/b" })"},
          {"templates/loop/b.json", R"({ "children": [ { "template": "loop/c" } ] })"},
          {"templates/loop/c.json", R"({ "children": [ {}, { "template": "loop/a" } ] })"}},
         {"content/templates/loop/c.json: /children/1/template: template cycle loop/c -> loop/a -> loop/b -> loop/c"}},
        {"TemplatePlacingItself", {{"templates/self.json", R"({ "children": [ { "template": "self" } ] })"}},
         {"content/templates/self.json: /children/0/template: template cycle self -> self"}},
        {"TemplatesReferringToEachOther",
         {{"templates/ping.json", R"({ "components": [ { "type": "ContentErrTestHolder", "object": "template:pong" } ] })"},
          {"templates/pong.json", R"({ "components": [ { "type": "ContentErrTestHolder", "object": "template:ping" } ] })"}},
         {"content/templates/pong.json: /components/0/object: templates refer to each other in a loop pong -> ping -> pong "
          "(a template may refer only to templates that do not lead back to it)"}},
        {"SurvivingTemplateRoot", {{"templates/keeper.json", R"({ "surviveLoads": true })"}},
         {"content/templates/keeper.json: /surviveLoads: a template root cannot survive loads: set it where the scene places the "
          "object"}},
        {"TemplateThatIsNoObject", {{"templates/list.json", "[]"}},
         {"content/templates/list.json: expected an object, found a list"}},
        {"MalformedJson", {{"scenes/X.json", "{ \"objects\": [\n  { \"name\": \"a\", }\n] }"}},
         {"content/scenes/X.json:2:18: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string "
          "literal"}},
        {"NumberTooLargeForJson", {{"scenes/X.json", "{ \"objects\": [\n  { \"position\": [1e999, 0, 0] } ] }"}},
         {"content/scenes/X.json:2:18: malformed JSON: number overflow parsing '1e999'"}},
        {"BytesThatAreNotUtf8", {{"scenes/X.json", "{ \"objects\": [ { \"name\": \"\xff\xfe\" } ] }"}},
         {"content/scenes/X.json:1:27: malformed JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
          "last read: '\"?'"}},
        {"BuildListEntryWithNoScene", {{"project.json", R"({ "buildList": ["Yard", "Gameplay"] })"}},
         {"content/project.json: /buildList/1: no scene \"Gameplay\" (expected a file content/scenes/Gameplay.json)"}},
        {"ProjectMistakes",
         {{"project.json", R"({ "tags": ["Player", "Player"], "layers": ["Default", "Default"], "fixedStep": 0,
                               "ignoreCollisions": [["Default", "Nowhere"]], "buildlist": [] })"}},
         {"content/project.json: /buildlist: unknown key \"buildlist\" (expected tags, layers, ignoreCollisions, fixedStep or "
          "buildList; did you mean \"buildList\"?)",
          "content/project.json: /tags/1: duplicate tag \"Player\"", "content/project.json: /layers/1: duplicate layer \"Default\"",
          "content/project.json: /ignoreCollisions/0/1: unknown layer \"Nowhere\" (expected a layer of the project, Default, or a "
          "number 0..31)",
          "content/project.json: /fixedStep: expected a step of more than 0 and at most 1 second, found 0"}},
        {"UnknownCallType", {Truck(R"("onClick": [ { "target": "#truck", "call": "Nothing.Click" } ])")},
         {std::string(kAt) + "onClick/0/call: unknown component type \"Nothing\" (expected a registered component type)"}},
        {"UnknownMethod", {Truck(R"("onClick": [ { "target": "#truck", "call": "ContentErrTestHolder.Clik" } ])")},
         {std::string(kAt) + "onClick/0/call: ContentErrTestHolder has no method \"Clik\" (expected Click, Add or Scale; did you "
                             "mean \"Click\"?)"}},
        {"CallOnAnObjectWithoutTheComponent", {Truck(R"("onClick": [ { "target": "#bay", "call": "ContentErrTestHolder.Click" } ])")},
         {std::string(kAt) + "onClick/0/target: \"#bay\" has no ContentErrTestHolder component to call"}},
        {"CallWithTheWrongArgument", {Truck(R"("onClick": [ { "target": "#truck", "call": "ContentErrTestHolder.Add", "arg": 1.5 },
                                                            { "target": "#truck", "call": "ContentErrTestHolder.Click", "arg": "x" } ])")},
         {std::string(kAt) + "onClick/0/arg: ContentErrTestHolder.Add takes an int, given a float",
          std::string(kAt) + "onClick/1/arg: ContentErrTestHolder.Click takes no argument, given a string"}},
        {"CallsWhoseArgumentsFitNoOverload",
         {Scene(R"({ "id": "w", "components": [ { "type": "ContentErrTestWasher", "onClick": [
                        { "target": "#w", "call": "ContentErrTestWasher.Finish", "arg": [1, 2] },
                        { "target": "#w", "call": "ContentErrTestWasher.Finish", "arg": 1 },
                        { "target": "#w", "call": "ContentErrTestWasher.Fail", "arg": [0.5, 3, 1] },
                        { "target": "#w", "call": "ContentErrTestWasher.Fail", "arg": [0.5, "Time up!"] },
                        { "target": "#w", "call": "ContentErrTestWasher.Fail" },
                        { "target": "#w", "call": "ContentErrTestWasher.Fail", "arg": [] },
                        { "target": "#w", "call": "ContentErrTestWasher.Fail", "arg": [0.5, ["Time up!"], 1] },
                        { "target": "#w", "call": "ContentErrTestWasher.Finish", "arg": [{ "object": "#gone" }] },
                        { "target": "#w", "call": "ContentErrTestWasher.Finish", "arg": {} } ] } ] })")},
         {std::string(kAt) + "onClick/0/arg: ContentErrTestWasher.Finish takes no argument or an object, given an int and an int",
          std::string(kAt) + "onClick/1/arg: ContentErrTestWasher.Finish takes no argument or an object, given an int",
          std::string(kAt) + "onClick/2/arg: ContentErrTestWasher.Fail takes a float, a string and an int, given a float, an int and "
                             "an int",
          std::string(kAt) + "onClick/3/arg: ContentErrTestWasher.Fail takes a float, a string and an int, given a float and a string",
          std::string(kAt) + "onClick/4: ContentErrTestWasher.Fail takes a float, a string and an int; \"arg\" is missing",
          std::string(kAt) + "onClick/5/arg: an empty list of arguments (leave \"arg\" out for a call without one)",
          std::string(kAt) + "onClick/6/arg/1: expected an int, a float, true or false, a string or {\"object\": \"#id\"}, found "
                             "a list",
          std::string(kAt) + "onClick/7/arg/0/object: no object with id \"gone\" in this file",
          std::string(kAt) + "onClick/8/arg: expected an int, a float, true or false, a string, {\"object\": \"#id\"} or a list of "
                             "these for several arguments, found an object"}},
        {"CallToAMissingTarget", {Truck(R"("onClick": [ { "target": "#gone", "call": "ContentErrTestHolder.Click" } ])")},
         {std::string(kAt) + "onClick/0/target: no object with id \"gone\" in this file"}},
        {"MaterialMistakes", {{"assets/materials.json", R"({ "Mud": { "colors": { "_Color": [2, 0, 0] }, "texture": {} } })"}},
         {"content/assets/materials.json: /Mud/texture: unknown key \"texture\" (expected colors or textures; did you mean "
          "\"textures\"?)",
          "content/assets/materials.json: /Mud/colors/_Color/0: colour channels go from 0 to 1, found 2"}},
        {"FontFileThatIsNotThere", {{"assets/fonts.json", R"({ "Gone": "/nonexistent/gone.ttf" })"}},
         {"content/assets/fonts.json: /Gone: no font file at \"/nonexistent/gone.ttf\""}},
        {"NotAContentFile", {{"scenes/deeper/X.json", "{}"}},
         {"content/scenes/deeper/X.json: not a content file (expected project.json, scenes/*.json, templates/**/*.json, "
          "assets/materials.json or assets/fonts.json)"}},
        // Every problem of every file is reported, each file's in order, files in path order.
        {"ProblemsInSeveralFiles",
         {Scene(R"({ "tag": "Nope", "layer": "Nope" })"), {"templates/t.json", R"({ "active": "yes" })"},
          {"project.json", R"({ "buildList": ["Yard", "Gone"] })"}},
         {"content/project.json: /buildList/1: no scene \"Gone\" (expected a file content/scenes/Gone.json)",
          "content/scenes/X.json: /objects/0/tag: unknown tag \"Nope\" (expected a tag of the project, Untagged)",
          "content/scenes/X.json: /objects/0/layer: unknown layer \"Nope\" (expected a layer of the project, Default, or a "
          "number 0..31)",
          "content/templates/t.json: /active: expected true or false, found a string"}},
    };
}

class ContentErrorsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ContentErrorsTest, RefusesWithTheseExactLines) {
    ContentFiles files = Base();
    // Base() makes a new set for each row, so the files replaced here do not carry over to the
    // next one.
    for (const auto& [path, text] : GetParam().files) files.texts[path] = text;
    std::vector<std::string> errors;
    test::QuietStderr quiet;
    const auto content = Content::LoadFiles(files, errors);
    // One problem in any file refuses the whole folder: no partial content comes back, even where
    // the other files are sound.
    EXPECT_EQ(content, nullptr);
    EXPECT_THAT(errors, ::testing::ElementsAreArray(GetParam().expected));
}

// The lambda puts the row's name in place of its number, so a failure reads
// Content/ContentErrorsTest.RefusesWithTheseExactLines/TooDeep and a single row can be run by that
// name.
INSTANTIATE_TEST_SUITE_P(Content, ContentErrorsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows rest on this: if the base had a problem of its own, its line would turn up in the
// answer to the rows that keep the file, and a refusal would prove nothing about their change.
TEST(ContentErrorsBaseTest, TheFolderTheCasesBreakLoads) {
    std::vector<std::string> errors;
    EXPECT_NE(Content::LoadFiles(Base(), errors), nullptr);
    EXPECT_THAT(errors, ::testing::IsEmpty());
}

// A template with problems is reported once, in its own file; the files that use it report only
// their own problems.
TEST(ContentErrorsBaseTest, ABrokenTemplateIsReportedOnlyWhereItIsWritten) {
    ContentFiles files = Base();
    files.texts["templates/props/cone.json"] = "{ \"name\": ";
    // Leans on the broken cone in three ways: as a child, through that child's id and as a
    // template reference. None of them may add a line, since nothing written in this file is
    // wrong.
    files.texts["templates/props/stack.json"] = R"({ "children": [ { "template": "props/cone", "id": "c" } ],
        "components": [ { "type": "ContentErrTestHolder", "object": "#c", "marker": "template:props/cone" } ] })";
    // Places the broken cone too, but has a mistake of its own in the tag, which must still be
    // found although the template cannot be used.
    files.texts["scenes/X.json"] = R"({ "objects": [ { "template": "props/cone", "tag": "Nope" } ] })";
    std::vector<std::string> errors;
    test::QuietStderr quiet;
    EXPECT_EQ(Content::LoadFiles(files, errors), nullptr);
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    // Files are taken in path order, so the scene's line comes before the template's.
    EXPECT_THAT(errors[0], ::testing::StartsWith("content/scenes/X.json: /objects/0/tag: unknown tag \"Nope\""));
    EXPECT_THAT(errors[1], ::testing::StartsWith("content/templates/props/cone.json:1:11: malformed JSON: "));
}

TEST(ContentErrorsBaseTest, AComponentThatThrowsWhenMadeIsAProblemOfItsFile) {
    ContentFiles files = Base();
    files.texts["scenes/X.json"] = R"({ "objects": [ { "components": [ { "type": "ContentErrTestThrower" } ] } ] })";
    // The loader makes the components of templates too while it loads, so this file gets a line of
    // its own even though no scene places it.
    files.texts["templates/t.json"] = R"({ "components": [ { "type": "ContentErrTestThrower" } ] })";
    std::vector<std::string> errors;
    ContentErrTestThrower::armed = true;
    test::QuietStderr quiet;
    EXPECT_EQ(Content::LoadFiles(files, errors), nullptr);
    // Cleared before the last check. The check above is an EXPECT, which lets the test go on when
    // it fails; an ASSERT would return at once and leave the flag set for later tests in the same
    // process.
    ContentErrTestThrower::armed = false;
    // A line gives the file and the text of the exception, but no pointer to the component that
    // threw.
    EXPECT_THAT(errors, ::testing::ElementsAre("content/scenes/X.json: could not be built: no wheels today",
                                               "content/templates/t.json: could not be built: no wheels today"));
}

}  // namespace
}  // namespace engine::content
