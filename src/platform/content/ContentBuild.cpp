// Building the objects of a scene or template file: objects, template instances, ids and
// components. Their fields are set afterwards, in ContentFields.cpp.
#include "platform/content/ContentParts.h"

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"

#include <algorithm>

namespace engine::content {
namespace {

// Turns the JSON of a scene or template into objects in a World, in two passes. BuildObject walks
// the tree, handing entries with a "template" to Instance, and notes ids in ids_ and components in
// made_; AssignFields then sets the component fields, when every id of the file is known.
// BuildScene and BuildTemplate run both passes with a FileBuild of their own, so ids belong to one
// file. BuildTemplate leaves the root and depth that Instance reads, so a template has to be built
// before the files that place it.
const std::vector<std::string> kObjectKeys = {"id",       "name",     "tag",          "layer",      "active",  "position",
                                              "rotation", "scale",    "surviveLoads", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"template", "id",       "name",     "tag",   "layer",       "active",
                                                "position", "rotation", "scale",    "surviveLoads", "forShow"};

// ORIGINAL's look under PARENT: its objects with their names, layers, active flags and poses, and
// their mesh renderers. Tags and every other component stay behind, so the copy drives, collides,
// sounds and reacts to nothing, and whoever looks for the original by tag never finds the copy.
GameObject& LookAlike(World& world, const GameObject& original, Transform* parent) {
    // Made under the copied parent, so that the local pose set below places it as in the original.
    GameObject& copy = world.CreateObject(original.Name(), parent);
    copy.SetLayer(original.Layer());
    copy.SetActive(original.ActiveSelf());
    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (const auto& component : original.Components()) {
        // A renderer is copied only while it is not destroyed and its type has a clone operation.
        if (!component->Destroyed() && dynamic_cast<const MeshRenderer*>(component.get()) && component->Ops().clone) {
            copy.Attach(component->Ops().clone(*component));
        }
    }
    // Recurses with the copy's transform as parent, which gives the copy the same tree shape as
    // the original.
    for (const Transform* child : from.Children()) LookAlike(world, child->GetGameObject(), &to);
    return copy;
}

}  // namespace

// Returns null only when the entry is no object or would nest too deep. Other faults are reported
// and the object is kept, so that ids on it and below it still resolve and one run reports as much
// as possible.
GameObject* FileBuild::BuildObject(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place) {
    if (!v.is_object()) {
        report_.Expected(pointer, "an object", v);
        return nullptr;
    }
    // Roots have depth 1, so exactly kMaxDepth levels are allowed. The check also bounds this
    // function's own recursion.
    if (depth > kMaxDepth) {
        report_(pointer, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // Decided before CheckKeys because an instance has its own key list, in which "components" and
    // "children" are not allowed.
    if (v.contains("template")) return Instance(v, pointer, parent, depth, place);
    CheckKeys(v, pointer, kObjectKeys, report_);
    deepest_ = std::max(deepest_, depth);
    const std::string id = ReadId(v, pointer);
    // The name comes from "name", else from the id, else it is "GameObject": an object with only
    // the id "door" is called "door".
    std::string name = id.empty() ? "GameObject" : id;
    if (const auto n = v.find("name"); n != v.end()) ReadString(*n, At(pointer, "name"), report_, name);
    GameObject& object = world_.CreateObject(name, parent);
    // Done before the children are built, so when a child repeats its parent's id, the parent
    // keeps it and the child is reported.
    Remember(id, object, pointer);
    ApplyCommon(v, pointer, object);
    ApplySurvival(v, pointer, object, place);
    if (const auto components = v.find("components"); components != v.end()) {
        const std::string at = At(pointer, "components");
        if (!components->is_array()) {
            report_.Expected(at, "a list of components", *components);
        } else {
            // Components are attached in list order and ahead of those of the children, so made_
            // follows the same order.
            for (std::size_t i = 0; i < components->size(); ++i) AddComponent((*components)[i], At(at, i), object);
        }
    }
    if (const auto children = v.find("children"); children != v.end()) {
        const std::string at = At(pointer, "children");
        if (!children->is_array()) {
            report_.Expected(at, "a list of objects", *children);
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                // A child that fails is reported inside the call and left out; its siblings are
                // still built. Place::Child makes "surviveLoads" an error at any depth below the
                // root.
                BuildObject((*children)[i], At(at, i), &object.GetTransform(), depth + 1, Place::Child);
            }
        }
    }
    return &object;
}

// An absent and an invalid id both come back empty, which Remember passes over.
std::string FileBuild::ReadId(const Json& v, const std::string& pointer) {
    const auto id = v.find("id");
    if (id == v.end()) return {};
    std::string text;
    if (!ReadString(*id, At(pointer, "id"), report_, text)) return {};
    // References separate id and component type by '/', so "#a/b" means type b on object a; an id
    // containing '/' could never be found.
    if (text.empty() || text.find('/') != std::string::npos) {
        report_(At(pointer, "id"), "an id is a non-empty name without '/', found " + Quote(text));
        return {};
    }
    return text;
}

void FileBuild::Remember(const std::string& id, GameObject& object, const std::string& pointer) {
    if (id.empty()) return;
    // emplace leaves an existing entry alone, so references go to the first object with the id,
    // and "it" then supplies the place of that first use for the message.
    const auto [it, added] = ids_.emplace(id, Named{&object, pointer});
    if (!added) {
        // The root of a template has the empty pointer, which would leave a gap in the message.
        report_(At(pointer, "id"), "duplicate id " + Quote(id) + " (first at " +
                                       (it->second.pointer.empty() ? std::string("the root") : it->second.pointer) + ")");
    }
}

// Touches only what the JSON names. Instance relies on this: whatever the instance does not
// mention stays as the template set it.
void FileBuild::ApplyCommon(const Json& v, const std::string& pointer, GameObject& object) {
    if (const auto tag = v.find("tag"); tag != v.end()) {
        std::string name;
        if (ReadString(*tag, At(pointer, "tag"), report_, name)) {
            if (state_.project.HasTag(name)) {
                object.SetTag(name);
            } else {
                report_(At(pointer, "tag"), "unknown tag " + Quote(name) + " (expected a tag of the project, " +
                                                Join(state_.project.tags) + Suggest(name, state_.project.tags) + ")");
            }
        }
    }
    if (const auto layer = v.find("layer"); layer != v.end()) {
        // A negative number means the layer could not be read, and the object keeps the layer it
        // has.
        const int number = ReadLayer(*layer, At(pointer, "layer"), state_.project, report_);
        if (number >= 0) object.SetLayer(number);
    }
    if (const auto active = v.find("active"); active != v.end()) {
        bool on = true;
        if (ReadBool(*active, At(pointer, "active"), report_, on)) object.SetActive(on);
    }
    Transform& transform = object.GetTransform();
    if (const auto position = v.find("position"); position != v.end()) {
        Vec3 p;
        // A position is checked only once it has been read, and applied only if both steps
        // succeed; otherwise the transform keeps its old one.
        if (ReadVec3(*position, At(pointer, "position"), report_, p) && CheckPosition(p, At(pointer, "position"), report_)) {
            transform.SetLocalPosition(p);
        }
    }
    if (const auto rotation = v.find("rotation"); rotation != v.end()) {
        Vec3 degrees;
        if (ReadVec3(*rotation, At(pointer, "rotation"), report_, degrees)) transform.SetLocalRotation(Euler(degrees));
    }
    if (const auto scale = v.find("scale"); scale != v.end()) {
        Vec3 s;
        float uniform = 1;
        // A single number scales all axes alike: 2 gives (2, 2, 2).
        if (scale->is_number()) {
            if (ReadFloat(*scale, At(pointer, "scale"), report_, uniform) && CheckScale(uniform, At(pointer, "scale"), report_)) {
                transform.SetLocalScale(Vec3(uniform));
            }
        } else if (scale->is_array()) {
            if (ReadVec3(*scale, At(pointer, "scale"), report_, s) && CheckScale(s, At(pointer, "scale"), report_)) {
                transform.SetLocalScale(s);
            }
        } else {
            report_.Expected(At(pointer, "scale"), "[x, y, z] or a number", *scale);
        }
    }
}

void FileBuild::ApplySurvival(const Json& v, const std::string& pointer, GameObject& object, Place place) {
    const auto survive = v.find("surviveLoads");
    if (survive == v.end()) return;
    bool survives = false;
    if (!ReadBool(*survive, At(pointer, "surviveLoads"), report_, survives)) return;
    // Where the key stands is checked whatever its value, so even "surviveLoads": false on a child
    // or template root is reported.
    if (place != Place::SceneRoot) {
        report_(At(pointer, "surviveLoads"), place == Place::TemplateRoot
                                                 ? "a template root cannot survive loads: set it where the scene places the object"
                                                 : "only a root object of a scene can survive loads");
    } else if (survives) {
        world_.DontDestroyOnLoad(object);
    }
}

GameObject* FileBuild::Instance(const Json& v, const std::string& pointer, Transform* parent, int depth, Place place) {
    CheckKeys(v, pointer, kInstanceKeys, report_, "a template instance takes only ");
    const std::string id = ReadId(v, pointer);
    std::string path;
    const TemplateFile* original = nullptr;
    // The const operator[] needs the key to exist; BuildObject calls this function only when it
    // does.
    if (ReadString(v["template"], At(pointer, "template"), report_, path)) {
        const auto found = state_.templates.find(path);
        if (found == state_.templates.end()) {
            std::vector<std::string> known;
            // Gathers the known paths only for the message, so that Suggest can offer a similar
            // one.
            for (const auto& t : state_.templates) known.push_back(t.first);
            report_(At(pointer, "template"), "unknown template " + Quote(path) +
                                                 " (expected the path of a file under templates/, without .json" +
                                                 Suggest(path, known) + ")");
        } else {
            original = &found->second;
        }
    }
    // The template's root takes up the level it is placed on, hence the - 1: a template of 3
    // levels placed at depth 2 reaches 2 + 3 - 1 = 4.
    if (original && depth + original->depth - 1 > kMaxDepth) {
        report_(pointer, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels with template " + Quote(path) +
                             " (" + std::to_string(original->depth) + " levels) placed here");
        return nullptr;
    }
    bool forShow = false;
    if (const auto show = v.find("forShow"); show != v.end()) ReadBool(*show, At(pointer, "forShow"), report_, forShow);
    GameObject* object = nullptr;
    if (original && original->root) {
        // forShow takes the copy with only mesh renderers; otherwise the world instantiates the
        // whole template.
        object = forShow ? &LookAlike(world_, *original->root, parent) : &world_.Instantiate(*original->root, parent);
        // Either copy starts with the template root's own name, which the instance's "name"
        // replaces further down.
        object->SetName(original->root->Name());
        deepest_ = std::max(deepest_, depth + original->depth - 1);
    } else {
        // The template's own file has the problem; a stand-in keeps ids resolving so that
        // this file reports only its own.
        object = &world_.CreateObject(path.empty() ? "GameObject" : path, parent);
        deepest_ = std::max(deepest_, depth);
    }
    if (const auto n = v.find("name"); n != v.end()) {
        std::string name;
        if (ReadString(*n, At(pointer, "name"), report_, name)) object->SetName(name);
    }
    // Only the instance's own id enters ids_. Ids inside the template belong to the build of that
    // file, so "#id" in this file can't reach them.
    Remember(id, *object, pointer);
    // Runs after the copy is made, so a position, rotation or scale given here replaces the one of
    // the template's root.
    ApplyCommon(v, pointer, *object);
    ApplySurvival(v, pointer, *object, place);
    return object;
}

// Attaches the component and settles "enabled", but leaves its fields for AssignFields, because
// they may refer to objects that are not built yet.
void FileBuild::AddComponent(const Json& v, const std::string& pointer, GameObject& object) {
    if (!v.is_object()) {
        report_.Expected(pointer, "a component {\"type\": ...}", v);
        return;
    }
    const auto typeName = v.find("type");
    if (typeName == v.end()) {
        report_(pointer, "a component needs a \"type\" (the name of a registered component type)");
        return;
    }
    std::string name;
    if (!ReadString(*typeName, At(pointer, "type"), report_, name)) return;
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        UnknownType(name, At(pointer, "type"));
        return;
    }
    // A registered type may lack a create function; this has to be caught before the call below.
    if (!type->create) {
        report_(At(pointer, "type"), name + " cannot be made from content: it has no default constructor");
        return;
    }
    Component& component = object.Attach(type->create());
    if (const auto enabled = v.find("enabled"); enabled != v.end()) {
        bool on = true;
        if (ReadBool(*enabled, At(pointer, "enabled"), report_, on)) {
            // Only a Behaviour can be switched on and off; for other components the key is
            // reported and the component stays attached.
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
                behaviour->SetEnabled(on);
            } else {
                report_(At(pointer, "enabled"), name + " is not a behaviour: it cannot be enabled or disabled");
            }
        }
    }
    // Keeps the address of the JSON, not a copy, so the document has to stay alive and unchanged
    // until AssignFields has run.
    made_.push_back({&component, type, &v, pointer});
}

// Shared with the field pass, which meets type names in references and in method calls.
void FileBuild::UnknownType(const std::string& name, const std::string& pointer) {
    std::vector<std::string> names;
    for (const TypeInfo* info : TypeRegistry::All()) names.push_back(info->name);
    report_(pointer, "unknown component type " + Quote(name) + " (expected a registered component type" +
                         Suggest(name, names) + ")");
}

void BuildScene(const State& state, const SceneFile& scene, World& world, Problems& problems) {
    const Report report(problems, scene.file);
    // A scene without a parsed document is left without a report from here.
    if (!scene.doc) return;
    const Json& doc = *scene.doc;
    if (!doc.is_object()) {
        report.Expected("", "an object {\"objects\": [...]}", doc);
        return;
    }
    CheckKeys(doc, "", {"objects"}, report);
    const auto objects = doc.find("objects");
    if (objects == doc.end()) {
        report("", "a scene needs \"objects\" (a list of its root objects)");
        return;
    }
    if (!objects->is_array()) {
        report.Expected("/objects", "a list of objects", *objects);
        return;
    }
    Guarded(report, [&] {
        // Declared before the FileBuild, so it is still in force while the fields are assigned and
        // ends after the FileBuild is gone.
        World::Build build(world);
        FileBuild file(state, world, report);
        for (std::size_t i = 0; i < objects->size(); ++i) {
            file.BuildObject((*objects)[i], At("/objects", i), nullptr, 1, Place::SceneRoot);
        }
        // Comes after the loop so that a component of the first root can refer to an id in the
        // last one.
        file.AssignFields();
    });
}

// Builds into the library's world, not into a scene. The whole document is the root object, hence
// the empty pointer, and t.doc must not be null.
void BuildTemplate(State& state, TemplateFile& t, Problems& problems) {
    const Report report(problems, t.file);
    Guarded(report, [&] {
        World::Build build(state.library);
        FileBuild file(state, state.library, report);
        t.root = file.BuildObject(*t.doc, "", nullptr, 1, Place::TemplateRoot);
        file.AssignFields();
        // At least 1 even if nothing was built, so that the sum depth + original->depth - 1 in
        // Instance never falls below the instance's own depth.
        t.depth = std::max(1, file.Depth());
    });
}

}  // namespace engine::content
