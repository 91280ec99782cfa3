/*
 * Keeps the table of registered component types and turns method calls given by name, from content
 * or scripts, into calls on components. Registration adds a type to a function-local registry, and
 * its description then fills in the fields and methods. At run time InvokeAll resolves a stored
 * call's object, type and component, and TypeInfo::Match picks the overload by argument count and
 * kind before the bound function runs. The value descriptors made here also drive RemapReferences,
 * which walks fields, lists and records to point copied objects at each other. Failed calls are
 * reported as text instead of being thrown.
 */
#include "platform/core/Schema.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace engine {
namespace {

// The vector owns the descriptors and the two maps only borrow them. Each descriptor sits behind a
// unique_ptr, so growing the vector leaves the pointers in the maps valid.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
};

// Function-local, so that registrations from static initialisers of any file find it built.
Registry& Types() {
    static Registry registry;
    return registry;
}

// The result is a view into the caller's text, so it lives no longer than that text does.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

}  // namespace

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    // Reached only by a value that no case lists.
    return "?";
}

std::string ToString(std::span<const ArgKind> kinds) {
    if (kinds.empty()) return ToString(ArgKind::None);
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // For three kinds the separators are nothing, then ", ", then " and ", giving "a float, a
        // string and an int". With two, i = 1 is already the last, so only " and " appears.
        text += i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ";
        text += ToString(kinds[i]);
    }
    return text;
}

ArgKind KindOf(const MethodArg& arg) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return ArgKind::None;
            else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
            else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
            else if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
            else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
            else return ArgKind::Object;
        },
        arg);
}

void detail::AddMethod(TypeInfo& type, MethodInfo method) {
    // Only the count is compared, so f(int) and f(float) clash. The method registered first stays
    // and the new one is dropped, which lets Match treat name and count as a unique key.
    if (type.FindMethod(method.name, method.args.size())) {
        // Content and scripts pick an overload by how many arguments they give; two of one count
        // would leave them guessing.
        Log::Error("[scene] ", type.name, ".", method.name, ": a second method taking ", ToString(method.args),
                   " is refused (methods of one name differ by their number of arguments)");
        return;
    }
    type.methods.push_back(std::move(method));
}

std::string_view detail::UnqualifiedName(std::string_view qualified) {
    const std::size_t colon = qualified.rfind("::");
    // "engine::ui::Button" has its last "::" at 10, so the name starts at 12: "Button". The result
    // views the argument's characters, so a caller passing a temporary has to copy it within the
    // same expression, as ValueTypeOf does.
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

std::string detail::Demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. If it fails, the
    // mangled name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// "Park, Wash = 5, Repair" gives Park 0, Wash 5 and Repair 6: a written value replaces the running
// counter, and each member added moves it on by one.
std::vector<std::pair<std::string, int>> detail::ParseEnumMembers(std::string_view text) {
    std::vector<std::pair<std::string, int>> members;
    int next = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // An empty item, such as the one before a trailing comma, adds no member and uses up no
        // number.
        if (item.empty()) continue;
        if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
            const std::string_view value = Trim(item.substr(equals + 1));
            // The value is read straight into the counter, so the members after this one count on
            // from it.
            std::from_chars(value.data(), value.data() + value.size(), next);
            item = Trim(item.substr(0, equals));
        }
        members.emplace_back(std::string(item), next++);
    }
    return members;
}

// Makes a new descriptor on every call, without looking for an earlier one. One per type holds
// because ValueTypeOf calls this from the initialiser of a static. The caller fills in the rest
// through the returned reference.
ValueType& detail::NewValueType(ValueKind kind, std::string name) {
    // A deque never moves what it holds: the descriptors are referred to by address.
    static std::deque<ValueType> types;
    ValueType& type = types.emplace_back();
    type.kind = kind;
    type.name = std::move(name);
    return type;
}

const std::pair<std::string, int>* ValueType::FindMember(std::string_view member) const {
    for (const auto& m : members) {
        if (m.first == member) return &m;
    }
    return nullptr;
}

// When several members share a value, the one declared first is found.
const std::pair<std::string, int>* ValueType::FindMember(int value) const {
    for (const auto& m : members) {
        if (m.second == value) return &m;
    }
    return nullptr;
}

const FieldInfo* ValueType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, std::size_t count) const {
    for (const MethodInfo& m : methods) {
        if (m.name == method && m.args.size() == count) return &m;
    }
    return nullptr;
}

std::vector<std::string> TypeInfo::MethodNames() const {
    std::vector<std::string> names;
    for (const MethodInfo& m : methods) {
        // A linear search instead of a set keeps the names in registration order.
        if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
    }
    return names;
}

// Overloads taking nothing and an int with a float read "no argument or (an int and a float)". An
// unknown method gives an empty string, so Match checks the name before asking.
std::string TypeInfo::Takes(std::string_view method) const {
    std::vector<const MethodInfo*> overloads;
    for (const MethodInfo& m : methods) {
        if (m.name == method) overloads.push_back(&m);
    }
    if (overloads.size() == 1) return ToString(overloads[0]->args);
    std::string text;
    for (std::size_t i = 0; i < overloads.size(); ++i) {
        text += i == 0 ? "" : i + 1 == overloads.size() ? " or " : ", ";
        // In brackets, the arguments of one overload do not run into the next.
        const std::string takes = ToString(overloads[i]->args);
        text += overloads[i]->args.size() > 1 ? "(" + takes + ")" : takes;
    }
    return text;
}

const MethodInfo* TypeInfo::Match(std::string_view method, std::vector<MethodArg>& args, std::string* error) const {
    if (!FindMethod(method)) {
        if (error) *error = name + " has no method \"" + std::string(method) + "\"";
        return nullptr;
    }
    // The kinds are noted before any conversion, so the error names what the caller passed.
    std::vector<ArgKind> given;
    for (const MethodArg& arg : args) given.push_back(KindOf(arg));
    if (const MethodInfo* m = FindMethod(method, args.size())) {
        // Conversion works on a copy, so ARGS stays as it was unless the whole list fits.
        std::vector<MethodArg> fitted = args;
        bool fits = true;
        for (std::size_t i = 0; i < fitted.size() && fits; ++i) {
            // An int where a float is expected is what anyone writing content or a script means.
            if (m->args[i] == ArgKind::Float && given[i] == ArgKind::Int) fitted[i] = static_cast<float>(std::get<int>(fitted[i]));
            fits = KindOf(fitted[i]) == m->args[i];
        }
        if (fits) {
            args = std::move(fitted);
            return m;
        }
    }
    if (error) *error = name + "." + std::string(method) + " takes " + Takes(method) + ", given " + ToString(given);
    return nullptr;
}

bool TypeInfo::Call(Component& target, std::string_view method, const MethodArg& arg, std::string* error) const {
    std::vector<MethodArg> args;
    // An empty ARG becomes an empty list, which selects the overload without arguments, not one
    // taking a single empty value.
    if (!std::holds_alternative<std::monostate>(arg)) args.push_back(arg);
    return CallWith(target, method, std::move(args), error);
}

bool TypeInfo::CallWith(Component& target, std::string_view method, std::vector<MethodArg> args, std::string* error) const {
    const MethodInfo* m = Match(method, args, error);
    if (!m) return false;
    // Match has already put the converted values into args. The bound function reads each with
    // std::get, which throws on a wrong kind, so unmatched arguments must not get here.
    m->call(target, args);
    return true;
}

void InvokeAll(const std::vector<MethodCall>& list, const MethodArg& value) {
    // A call may change the list it belongs to (a button that rebinds itself); run a copy.
    const std::vector<MethodCall> calls = list;
    for (const MethodCall& call : calls) {
        // Looked up inside the loop, so a call sees what the earlier calls in the list did to its
        // object.
        GameObject* target = call.target.Get();
        const TypeInfo* type = TypeRegistry::Find(call.type);
        Component* component = target && type ? type->findOn(*target) : nullptr;
        std::string error;
        if (!component) {
            // The order of these tests matters: the object's path is read only once the object is
            // known to exist.
            error = !target ? "its object is gone" : !type ? "no type " + call.type : "no " + call.type + " on '" + target->Path() + "'";
        } else {
            if (call.more.empty()) {
                // A call stored without an argument passes on VALUE, while a stored argument wins
                // over it. If both are empty, the overload without arguments is called.
                const MethodArg& arg = std::holds_alternative<std::monostate>(call.arg) ? value : call.arg;
                if (type->Call(*component, call.method, arg, &error)) continue;
            } else {
                // With further arguments stored, the list is call.arg followed by call.more, and
                // VALUE plays no part.
                std::vector<MethodArg> args{call.arg};
                args.insert(args.end(), call.more.begin(), call.more.end());
                if (type->CallWith(*component, call.method, std::move(args), &error)) continue;
            }
        }
        // Reached only on failure, as a successful call continues above. The remaining calls still
        // run.
        Log::Error("[scene] cannot call ", call.type, ".", call.method, ": ", error);
    }
}

// VALUE must point at an object of the C++ type that TYPE describes, since the accessors cast it
// unchecked. Lists and records recurse until a reference or a call is reached.
void RemapReferences(const ValueType& type, void* value, const CloneMap& clones) {
    switch (type.kind) {
        case ValueKind::Ref:
            // A target that is not in the map lies outside the copied tree, so the reference keeps
            // pointing at it.
            if (Object* copy = clones.Find(type.getRef(value))) type.setRef(value, copy);
            break;
        case ValueKind::Call: {
            auto& call = *static_cast<MethodCall*>(value);
            if (Object* copy = clones.Find(call.target.Id())) call.target = Ref<GameObject>(dynamic_cast<GameObject*>(copy));
            const auto remap = [&](MethodArg& arg) {
                if (auto* object = std::get_if<Ref<GameObject>>(&arg)) {
                    if (Object* copy = clones.Find(object->Id())) *object = Ref<GameObject>(dynamic_cast<GameObject*>(copy));
                }
            };
            // Object arguments are remapped as well as the target, so a copied call does not pass
            // objects of the original tree.
            remap(call.arg);
            for (MethodArg& arg : call.more) remap(arg);
            break;
        }
        case ValueKind::List:
            for (std::size_t i = 0, n = type.size(value); i < n; ++i) RemapReferences(*type.element, type.at(value, i), clones);
            break;
        case ValueKind::Record:
            // Each field's address is worked out from the record that holds it, so nested records
            // pass their own address down.
            for (const FieldInfo& field : type.fields) RemapReferences(*field.type, field.address(value), clones);
            break;
        default: break;
    }
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& r = Types();
    // Registering a type again returns its existing entry and ignores the new name.
    if (auto found = r.byType.find(type); found != r.byType.end()) return *found->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    r.byType.emplace(type, raw);
    // emplace does not overwrite, so the name keeps leading to the first type. The second is still
    // found by type_index and listed by All.
    if (!r.byName.emplace(raw->name, raw).second) {
        Log::Error("[scene] two component types are registered as ", raw->name, "; content and scripts reach the first");
    }
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& r = Types();
    const auto found = r.byType.find(type);
    return found == r.byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& r = Types();
    // The map is keyed by std::string and has no lookup by view, so a temporary string is built.
    const auto found = r.byName.find(std::string(name));
    return found == r.byName.end() ? nullptr : found->second;
}

// The order is that of registration, which across .cpp files follows their static initialisers and
// should not be relied on.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& t : Types().types) all.push_back(t.get());
    return all;
}

}  // namespace engine
