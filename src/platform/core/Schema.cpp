#include "platform/core/Schema.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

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
    return "?";
}

std::string_view detail::UnqualifiedName(std::string_view qualified) {
    const std::size_t colon = qualified.rfind("::");
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

bool TypeInfo::Call(Component& target, std::string_view method, const MethodArg& arg, std::string* error) const {
    const MethodInfo* m = FindMethod(method);
    if (!m) {
        if (error) *error = name + " has no method \"" + std::string(method) + "\"";
        return false;
    }
    MethodArg given = arg;
    // An int where a float is expected is what anyone writing content or a script means.
    if (m->arg == ArgKind::Float && KindOf(given) == ArgKind::Int) given = static_cast<float>(std::get<int>(given));
    if (KindOf(given) != m->arg) {
        if (error) *error = name + "." + m->name + " takes " + ToString(m->arg) + ", given " + ToString(KindOf(given));
        return false;
    }
    m->call(target, given);
    return true;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Registry& r = Types();
    if (auto found = r.byType.find(type); found != r.byType.end()) return *found->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    r.byType.emplace(type, raw);
    r.byName.emplace(raw->name, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& r = Types();
    const auto found = r.byType.find(type);
    return found == r.byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& r = Types();
    const auto found = r.byName.find(std::string(name));
    return found == r.byName.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& t : Types().types) all.push_back(t.get());
    return all;
}

}  // namespace engine
