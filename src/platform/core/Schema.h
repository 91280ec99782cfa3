#pragma once
// Reflection of component types: a name, a factory, and the methods that delayed calls, content
// (button clicks, slider changes) and scenario scripts may call by name. Each type describes
// itself in a static Describe and is registered once, from its own .cpp:
//
//   void FuelStation::Describe(engine::Schema<FuelStation>& s) {
//       s.Method("StartFueling", &FuelStation::StartFueling);
//   }
//   ENGINE_REGISTER(FuelStation);
//
// A callable method takes no argument or one int, float, bool, string or scene object; what it
// returns is dropped.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ToString(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty when T has no default constructor
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view method) const;
    // Calls METHOD on TARGET with ARG; on failure returns false and says why in ERROR.
    bool Call(Component& target, std::string_view method, const MethodArg& arg, std::string* error = nullptr) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    template <typename T>
    static bool Register(std::string_view qualifiedName);

private:
    static TypeInfo& Add(std::string name, std::type_index type);
};

namespace detail {

template <typename A> struct ArgTraits;
template <> struct ArgTraits<int> { static constexpr ArgKind kind = ArgKind::Int; using Stored = int; };
template <> struct ArgTraits<float> { static constexpr ArgKind kind = ArgKind::Float; using Stored = float; };
template <> struct ArgTraits<bool> { static constexpr ArgKind kind = ArgKind::Bool; using Stored = bool; };
template <> struct ArgTraits<std::string> { static constexpr ArgKind kind = ArgKind::String; using Stored = std::string; };
template <> struct ArgTraits<std::string_view> { static constexpr ArgKind kind = ArgKind::String; using Stored = std::string; };
template <> struct ArgTraits<Ref<GameObject>> { static constexpr ArgKind kind = ArgKind::Object; using Stored = Ref<GameObject>; };
template <> struct ArgTraits<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; using Stored = Ref<GameObject>; };

template <typename A>
decltype(auto) Unpack(const MethodArg& arg) {
    using Stored = typename ArgTraits<A>::Stored;
    if constexpr (std::is_same_v<A, GameObject*>) {
        return std::get<Stored>(arg).Get();
    } else {
        return std::get<Stored>(arg);
    }
}

std::string_view UnqualifiedName(std::string_view qualified);

}  // namespace detail

template <typename T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : info_(info) {}

    template <typename C, typename R>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, R (C::*fn)()) {
        info_.methods.push_back({std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) {
                                     (static_cast<T&>(c).*fn)();
                                 }});
        return *this;
    }

    template <typename C, typename R, typename A>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({std::move(name), detail::ArgTraits<Arg>::kind, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<T&>(c).*fn)(detail::Unpack<Arg>(a));
                                 }});
        return *this;
    }

    TypeInfo& Info() { return info_; }

private:
    TypeInfo& info_;
};

template <typename T>
bool TypeRegistry::Register(std::string_view qualifiedName) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::string(detail::UnqualifiedName(qualifiedName)), typeid(T));
    if constexpr (std::is_default_constructible_v<T>) {
        info.create = [] {
            auto component = std::make_unique<T>();
            component->ops_ = &OpsOf<T>();
            return std::unique_ptr<Component>(std::move(component));
        };
    }
    Schema<T> schema(info);
    if constexpr (requires { T::Describe(schema); }) T::Describe(schema);
    return true;
}

}  // namespace engine

#define ENGINE_REGISTER_CONCAT2(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT2(a, b)
// Registers TYPE under its unqualified name, from a static initialiser of the .cpp it is in.
#define ENGINE_REGISTER(Type)                                                         \
    namespace {                                                                       \
    [[maybe_unused]] const bool ENGINE_REGISTER_CONCAT(kRegistered_, __LINE__) =      \
        ::engine::TypeRegistry::Register<Type>(#Type);                                \
    }
