// Setting the fields of the components a file made: values, enums, references ("#id",
// "#id/Type", "template:path", "material:Name", ...) and method calls.
#include "platform/content/ContentParts.h"

#include <algorithm>

namespace engine::content {
namespace {

// Gives the components that FileBuild has attached their field values, once all objects of the
// file exist. AssignFields walks made_, looks up each JSON key in the type's record and calls
// SetValue, which works through lists and records by recursion and passes enums, references and
// method calls to SetEnum, SetRef and SetCall. These look objects up in ids_ and templates and
// assets in the shared state. Each setter returns false after a failure, so the caller can carry
// on with the next field and still know that this one failed.
const char* const kAssetKinds[] = {"material", "clip", "mesh", "font"};

// The registered component types a reference field of TYPE takes. Only asked when a message needs
// it: it makes a throwaway instance of every registered type.
std::string AcceptedComponents(const ValueType& type) {
    std::vector<std::string> names;
    for (const TypeInfo* info : TypeRegistry::All()) {
        if (!info->create) continue;
        try {
            // accepts judges a live object, not a type name, so each type has to be made once to
            // find out.
            const std::unique_ptr<Component> probe = info->create();
            if (type.accepts(probe.get())) names.push_back(info->name);
        } catch (...) {
            // A type that cannot be made cannot be referred to either.
        }
    }
    if (names.empty()) return "a component of the field's type";
    // Keeps the message short: of six fitting types the first four are named, followed by "...".
    if (names.size() > 4) {
        names.resize(4);
        names.push_back("...");
    }
    return "a " + Join(names) + " component";
}

std::string WhatFieldTakes(const ValueType& type) {
    switch (type.refClass) {
        case RefClass::Object: return "an object";
        case RefClass::Transform: return "an object (its transform)";
        case RefClass::Component: {
            // Types register before main, so the answer for a field type never changes.
            static std::map<const ValueType*, std::string> known;
            // Keyed by the address of the ValueType, so the probing of all registered types
            // happens at most once for each field type.
            const auto found = known.find(&type);
            return found != known.end() ? found->second : known.emplace(&type, AcceptedComponents(type)).first->second;
        }
        case RefClass::Asset: return "a " + type.assetKind;
    }
    return "?";
}

std::string RefForms(const ValueType& type) {
    switch (type.refClass) {
        case RefClass::Object:
        case RefClass::Transform: return "\"#id\", \"template:path\" or null";
        case RefClass::Component: return "\"#id\", \"#id/Type\", \"template:path\", \"template:path/Type\" or null";
        case RefClass::Asset: return "\"" + type.assetKind + ":Name\" or null";
    }
    return "?";
}

}  // namespace

// The second pass over the file. It must run after the last BuildObject call, as "#id" can name
// any object in the file, including later ones.
void FileBuild::AssignFields() {
    for (const Made& made : made_) {
        // Field addresses are worked out from the object as its concrete type, which self derives
        // from the Component pointer.
        void* self = made.type->self(made.component);
        for (const auto& item : made.json->items()) {
            // AddComponent has already dealt with these two keys; looked up as fields, they could
            // be reported as unknown.
            if (item.key() == "type" || item.key() == "enabled") continue;
            const std::string at = At(made.pointer, item.key());
            const FieldInfo* field = made.type->record.FindField(item.key());
            if (!field) {
                UnknownField(item.key(), made.type->record, at);
                continue;
            }
            void* address = field->address(self);
            // The range is checked on the stored value, and only if the whole value was set, so a
            // value that failed to read gets no second report.
            if (SetValue(*field->type, address, item.value(), at)) {
                CheckFieldRange(made.type->name, field->name, *field->type, address, at, report_);
            }
        }
    }
    // Runs after the loop, when the fields of all components have been set.
    CheckPaint();
    // Drops the pointers into the JSON; a second call would find nothing to set again.
    made_.clear();
}

// Serves components and nested records alike, since both describe their fields with a ValueType.
void FileBuild::UnknownField(const std::string& key, const ValueType& record, const std::string& pointer) {
    std::vector<std::string> names;
    for (const FieldInfo& f : record.fields) names.push_back(f.name);
    report_(pointer, "unknown field " + Quote(key) + " on " + record.name +
                         (names.empty() ? " (it has no fields)" : " (expected " + Join(names) + Suggest(key, names) + ")"));
}

// The address must point to a live value of exactly the given type, because the casts below trust
// type.kind. List elements and record fields come back through this function, so they may nest.
bool FileBuild::SetValue(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
    switch (type.kind) {
        case ValueKind::Bool: return ReadBool(v, pointer, report_, *static_cast<bool*>(address));
        case ValueKind::Int: return ReadInt(v, pointer, report_, *static_cast<int*>(address));
        case ValueKind::Float: return ReadFloat(v, pointer, report_, *static_cast<float*>(address));
        case ValueKind::String: return ReadString(v, pointer, report_, *static_cast<std::string*>(address));
        case ValueKind::Vec2: return ReadVec2(v, pointer, report_, *static_cast<Vec2*>(address));
        case ValueKind::Vec3: return ReadVec3(v, pointer, report_, *static_cast<Vec3*>(address));
        case ValueKind::Rotation: {
            // Content gives angles in degrees, while the field holds a quaternion, so the three
            // numbers are read first and converted only if all are good.
            float degrees[3];
            if (!ReadFloats(v, pointer, report_, 3, degrees, "[x, y, z] in degrees")) return false;
            *static_cast<Quat*>(address) = Euler(degrees[0], degrees[1], degrees[2]);
            return true;
        }
        case ValueKind::Color: return ReadColor(v, pointer, report_, *static_cast<Color*>(address));
        case ValueKind::Enum: return SetEnum(type, address, v, pointer);
        case ValueKind::Ref: return SetRef(type, address, v, pointer);
        case ValueKind::Call: return SetCall(*static_cast<MethodCall*>(address), v, pointer);
        case ValueKind::List: {
            if (!v.is_array()) return report_.Expected(pointer, "a " + type.name, v);
            // Sized once before the elements are filled, so their addresses stay put during the
            // loop. The list ends up as long as the JSON array, including the places of elements
            // that failed.
            type.resize(address, v.size());
            bool ok = true;
            for (std::size_t i = 0; i < v.size(); ++i) {
                // The call stands before "&& ok" so that it runs for every element. In [1, "x", 3]
                // for a list of ints, "x" is reported, 3 is still set, and the result is false.
                ok = SetValue(*type.element, type.at(address, i), v[i], At(pointer, i)) && ok;
            }
            return ok;
        }
        case ValueKind::Record: {
            if (!v.is_object()) return report_.Expected(pointer, "an object of " + type.name + " fields", v);
            bool ok = true;
            // Only the named fields are written; the others keep the values they had.
            for (const auto& item : v.items()) {
                const std::string at = At(pointer, item.key());
                const FieldInfo* field = type.FindField(item.key());
                if (!field) {
                    UnknownField(item.key(), type, at);
                    ok = false;
                    continue;
                }
                // As with lists, the call comes first, so one bad field does not hide the faults
                // in the next.
                ok = SetValue(*field->type, field->address(address), item.value(), at) && ok;
            }
            return ok;
        }
    }
    return false;
}

// Takes a member by name or by its integer value. The field is written only when a member matches.
bool FileBuild::SetEnum(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
    std::vector<std::string> names;
    for (const auto& member : type.members) names.push_back(member.first);
    const std::string expected = "expected " + JoinWith(names, ", ");
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        if (const auto* member = type.FindMember(name)) {
            type.setEnum(address, member->second);
            return true;
        }
        report_(pointer, "unknown " + type.name + " " + Quote(name) + " (" + expected + ")");
        return false;
    }
    // Only a JSON integer counts: 1 is looked up as a value, while 1.0 gets the message at the
    // end.
    if (v.is_number_integer()) {
        int value = 0;
        if (!ReadInt(v, pointer, report_, value)) return false;
        if (const auto* member = type.FindMember(value)) {
            type.setEnum(address, member->second);
            return true;
        }
        report_(pointer, "no " + type.name + " has the value " + std::to_string(value) + " (" + expected + ")");
        return false;
    }
    return report_.Expected(pointer, "a " + type.name + " (" + Join(names) + ")", v);
}

// An empty id is never stored by Remember, so a bare "#" ends in this report too.
GameObject* FileBuild::FindId(std::string_view id, const std::string& pointer) {
    const auto found = ids_.find(id);
    if (found != ids_.end()) return found->second.object;
    report_(pointer, "no object with id " + Quote(id) + " in this file");
    return nullptr;
}

// Finds what a reference means on an object already looked up. Without a type name the field's own
// class decides; with one, that component must exist and suit the field. Each null result has been
// reported, so callers add no message.
Object* FileBuild::OnObject(const ValueType& type, GameObject& object, const std::string& typeName, const std::string& shown,
                            const std::string& objectShown, const std::string& pointer) {
    if (typeName.empty()) {
        switch (type.refClass) {
            case RefClass::Object: return &object;
            case RefClass::Transform: return &object.GetTransform();
            case RefClass::Component:
                // Several components may be on the object; pick chooses the one for this field, or
                // gives null if none suits.
                if (Object* picked = type.pick(object)) return picked;
                report_(pointer, Quote(objectShown) + " has no component this field takes (expected " + WhatFieldTakes(type) + ")");
                return nullptr;
            case RefClass::Asset:
                report_(pointer, Quote(shown) + " is an object; this field takes " + WhatFieldTakes(type) + " (" +
                                     RefForms(type) + ")");
                return nullptr;
        }
        return nullptr;
    }
    // A named type goes through three tests, each with its own message: it is registered, the
    // object has it, and the field accepts it.
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) {
        UnknownType(typeName, pointer);
        return nullptr;
    }
    Component* component = info->findOn(object);
    if (!component) {
        report_(pointer, Quote(objectShown) + " has no " + info->name + " component");
        return nullptr;
    }
    // This also decides for object, transform and asset fields, since the class of the field was
    // not looked at on this path.
    if (!type.accepts(component)) {
        report_(pointer, Quote(shown) + " is a " + info->name + " component; this field takes " + WhatFieldTakes(type));
        return nullptr;
    }
    return component;
}

// Reads "#id", "template:path" or "kind:Name", each with its own lookup. The field is written only
// when a target was found or the JSON is null, so a failed reference leaves it as it was.
bool FileBuild::SetRef(const ValueType& type, void* address, const Json& v, const std::string& pointer) {
    if (v.is_null()) {
        type.setRef(address, nullptr);
        return true;
    }
    if (!v.is_string()) return report_.Expected(pointer, "a reference (" + RefForms(type) + ")", v);
    const std::string& text = v.get_ref<const std::string&>();
    Object* target = nullptr;
    if (text.starts_with("#")) {
        const std::string_view rest = std::string_view(text).substr(1);
        const std::size_t slash = rest.find('/');
        // For "#door/Light" the id is "door" and the type "Light". Without a slash, substr up to
        // npos takes the whole rest as the id.
        const std::string id(rest.substr(0, slash));
        const std::string typeName(slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1));
        // Tells "#door/" from "#door": both have an empty type name, but only the first has a
        // slash, and it is an unfinished reference.
        if (slash != std::string_view::npos && typeName.empty()) {
            report_(pointer, Quote(text) + " names no component type after '/'");
            return false;
        }
        GameObject* object = FindId(id, pointer);
        if (!object) return false;
        target = OnObject(type, *object, typeName, text, "#" + id, pointer);
    } else if (text.starts_with("template:")) {
        // 9 is the length of "template:".
        const std::string_view rest = std::string_view(text).substr(9);
        std::string path, typeName;
        const TemplateFile* found = FindTemplateRef(state_, rest, path, typeName);
        if (!found) {
            report_(pointer, "unknown template " + Quote(rest) + " (expected the path of a file under templates/, without .json)");
            return false;
        }
        // A path shorter than the rest means something was split off; with no type name, that was
        // only the slash, as in "template:props/lamp/".
        if (path.size() < rest.size() && typeName.empty()) {
            report_(pointer, Quote(text) + " names no component type after '/'");
            return false;
        }
        // A template that could not be built has its problem reported in its own file.
        if (!found->root) return false;
        // The target is the template's own root in the library, not a copy of it in this world.
        target = OnObject(type, *found->root, typeName, text, "template:" + path, pointer);
    } else {
        const std::size_t colon = text.find(':');
        // Text without a colon gives an empty kind, which matches no asset kind and is reported
        // below, so colon + 1 is valid afterwards.
        const std::string kind = colon == std::string::npos ? std::string() : text.substr(0, colon);
        if (std::find(std::begin(kAssetKinds), std::end(kAssetKinds), kind) == std::end(kAssetKinds)) {
            report_(pointer, Quote(text) + " is not a reference (expected " + RefForms(type) + ")");
            return false;
        }
        // Split at the first colon, so the name may contain more of them: "material:a:b" asks for
        // the material "a:b".
        const std::string name = text.substr(colon + 1);
        Asset* asset = state_.assets.Find(kind, name);
        if (!asset) {
            report_(pointer, "unknown " + kind + " " + Quote(name));
            return false;
        }
        // The asset exists, but may not suit: the field must take assets, of this kind, and accept
        // this one. A clip given to a material field fails on the kind.
        if (type.refClass != RefClass::Asset || type.assetKind != kind || !type.accepts(asset)) {
            report_(pointer, Quote(text) + " is a " + kind + "; this field takes " + WhatFieldTakes(type));
            return false;
        }
        target = asset;
    }
    // OnObject has already said why.
    if (!target) return false;
    type.setRef(address, target);
    return true;
}

// The JSON form alone picks the argument's type, as the method isn't known here: 1 becomes an int,
// 1.0 a float. Whether it suits the method is left to Match in SetCall.
bool FileBuild::ReadArg(const Json& a, const std::string& at, MethodArg& arg, bool inList) {
    if (a.is_boolean()) {
        arg = a.get<bool>();
    } else if (a.is_number_integer()) {
        int n = 0;
        if (!ReadInt(a, at, report_, n)) return false;
        arg = n;
    } else if (a.is_number_float()) {
        float f = 0;
        if (!ReadFloat(a, at, report_, f)) return false;
        arg = f;
    } else if (a.is_string()) {
        // Text stays text, even "#door"; an object has to be written as {"object": "#door"}.
        arg = a.get<std::string>();
    } else if (a.is_object() && a.size() == 1 && a.contains("object") && a["object"].is_string() &&
               a["object"].get_ref<const std::string&>().starts_with("#")) {
        // All that follows '#' is the id. A component type can't be added here, because no id
        // contains '/'.
        GameObject* object = FindId(a["object"].get_ref<const std::string&>().substr(1), At(at, "object"));
        if (!object) return false;
        arg = Ref<GameObject>(object);
    } else {
        // inList only changes the message: a list inside a list is refused, so it is not offered
        // there.
        return report_.Expected(at,
                                inList ? "an int, a float, true or false, a string or {\"object\": \"#id\"}"
                                       : "an int, a float, true or false, a string, {\"object\": \"#id\"} or a list of these for "
                                         "several arguments",
                                a);
    }
    return true;
}

// Checks target, method and arguments before it writes anything, so a faulty call leaves the field
// unchanged. A bad target only clears ok, and the method and arguments are still checked; a bad
// method or argument ends the check at once.
bool FileBuild::SetCall(MethodCall& call, const Json& v, const std::string& pointer) {
    if (!v.is_object()) {
        return report_.Expected(pointer, "a call {\"target\": \"#id\", \"call\": \"Type.Method\", \"arg\": ...}", v);
    }
    CheckKeys(v, pointer, {"target", "call", "arg"}, report_);
    bool ok = true;
    GameObject* target = nullptr;
    if (const auto t = v.find("target"); t == v.end()) {
        report_(pointer, "a call needs a \"target\" (\"#id\" of an object in this file)");
        ok = false;
    } else if (!t->is_string() || !t->get_ref<const std::string&>().starts_with("#")) {
        ok = report_.Expected(At(pointer, "target"), "\"#id\" of an object in this file", *t);
    } else {
        target = FindId(t->get_ref<const std::string&>().substr(1), At(pointer, "target"));
        ok = target && ok;
    }
    const auto c = v.find("call");
    if (c == v.end()) {
        report_(pointer, "a call needs a \"call\" (\"Type.Method\")");
        return false;
    }
    std::string text;
    if (!ReadString(*c, At(pointer, "call"), report_, text)) return false;
    // Splits at the last dot, so a type name may contain dots: "A.B.Run" is method "Run" of type
    // "A.B".
    const std::size_t dot = text.rfind('.');
    // Refuses text with no dot and text with nothing before or after it, so neither part below is
    // empty.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        report_(At(pointer, "call"), "expected \"Type.Method\", found " + Quote(text));
        return false;
    }
    const std::string typeName = text.substr(0, dot), methodName = text.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        UnknownType(typeName, At(pointer, "call"));
        return false;
    }
    if (!type->FindMethod(methodName)) {
        const std::vector<std::string> names = type->MethodNames();
        report_(At(pointer, "call"), type->name + " has no method " + Quote(methodName) +
                                         (names.empty() ? " (it has no methods)"
                                                        : " (expected " + Join(names) + Suggest(methodName, names) + ")"));
        return false;
    }
    // Skipped when the target was not found, which has been reported already. A non-null target
    // also means that v has the "target" key read in the message.
    if (target && !type->findOn(*target)) {
        report_(At(pointer, "target"), Quote(v["target"].get<std::string>()) + " has no " + type->name + " component to call");
        ok = false;
    }
    std::vector<MethodArg> args;
    if (const auto a = v.find("arg"); a != v.end()) {
        const std::string at = At(pointer, "arg");
        // A single value and a list of one value end up the same: one entry in args.
        if (!a->is_array()) {
            MethodArg arg;
            if (!ReadArg(*a, at, arg, false)) return false;
            args.push_back(std::move(arg));
        } else if (a->empty()) {
            report_(at, "an empty list of arguments (leave \"arg\" out for a call without one)");
            return false;
        } else {
            for (std::size_t i = 0; i < a->size(); ++i) {
                MethodArg arg;
                if (!ReadArg((*a)[i], At(at, i), arg, true)) return false;
                args.push_back(std::move(arg));
            }
        }
        std::string error;
        // Compares the number and types of the arguments with the method and supplies the text for
        // the report.
        if (!type->Match(methodName, args, &error)) {
            report_(at, error);
            return false;
        }
    } else if (!type->FindMethod(methodName, 0) && !type->FindMethod(methodName, 1)) {
        // Neither a click list (no argument) nor a change list (the new value) can make this call.
        report_(pointer, type->name + "." + methodName + " takes " + type->Takes(methodName) + "; \"arg\" is missing");
        return false;
    }
    // Only now does a bad target end the call, after the rest has had its chance to be reported.
    if (!ok) return false;
    call.target = Ref<GameObject>(target);
    call.type = type->name;
    call.method = methodName;
    // The first argument is kept apart from the others: [1, 2, 3] gives arg 1 and more {2, 3}.
    call.arg = args.empty() ? MethodArg{} : args.front();
    // With one argument or none the range is end to end, which empties "more"; begin() + 1 would
    // be invalid on an empty vector.
    call.more.assign(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return true;
}

}  // namespace engine::content
