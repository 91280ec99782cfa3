#pragma once
// Reflection: what content files, delayed calls and scenario scripts may reach of a type by name.
// A component type or a plain record describes itself in a static Describe, and a component type
// is registered once, from its own .cpp:
//
//   void FuelStation::Describe(engine::Schema<FuelStation>& s) {
//       s.Field("fillSeconds", &FuelStation::fillSeconds);
//       s.Field("pumps", &FuelStation::pumps);            // std::vector<Ref<Transform>>
//       s.Method("StartFueling", &FuelStation::StartFueling);
//       s.Singleton(&FuelStation::instance);
//   }
//   ENGINE_REGISTER(FuelStation);
//
// Field types: bool, int, float, std::string, Vec2, Vec3, Quat (Euler degrees in files), Color,
// enumerations declared with ENGINE_ENUM, Ref<GameObject>, Ref<Transform>, Ref<Component type>,
// Ref<asset type>, MethodCall, std::vector of any of these, and records (structs with their own
// Describe). A callable method takes any number of ints, floats, bools, strings and scene objects
// (a static function of the type too, called whatever the instance); what it returns is dropped.
// One name may hold several methods that differ by their number of arguments, never two of one
// count: a call picks the one its arguments count.
//
// Only the .cpp files that describe or register types, and the engine parts that walk fields,
// include this; a header declaring Describe needs SchemaFwd.h, one declaring an enumeration
// Enum.h, one holding click lists MethodCall.h.
#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class GameObject;
class Transform;

enum class ValueKind { Bool, Int, Float, String, Vec2, Vec3, Rotation, Color, Enum, Ref, Call, List, Record };

// What a reference field may point at.
enum class RefClass { Object, Transform, Component, Asset };

struct ValueType;

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> address;  // OWNER is the record (or component, as its own type)
};

struct MethodInfo {
    std::string name;
    std::vector<ArgKind> args;  // in order; empty for a method without arguments
    // ARGS are as many as, and of the kinds of, the method's (TypeInfo::Match sees to that).
    std::function<void(Component&, std::span<const MethodArg> args)> call;
};

// "no argument", "an int", "a float, a string and an int".
std::string ToString(std::span<const ArgKind> kinds);

// Describes one C++ value type. One instance per type, made on first use and never freed.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    std::string name;

    // Enum: members by name with their values; how to read and write the C++ enum.
    std::vector<std::pair<std::string, int>> members;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    const std::pair<std::string, int>* FindMember(std::string_view member) const;
    const std::pair<std::string, int>* FindMember(int value) const;

    // Ref: what it may hold, and how to read and write the handle.
    RefClass refClass = RefClass::Object;
    std::string assetKind;                         // "material", "clip", ... for RefClass::Asset
    bool (*accepts)(Object*) = nullptr;            // whether a target has the right type
    Object* (*pick)(GameObject&) = nullptr;        // the target of this type on a scene object
    ObjectId (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;      // null clears

    // List: its element type and how to size and index the std::vector.
    const ValueType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;

    // Record: its fields in declaration order.
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view field) const;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty when T has no default constructor
    Component* (*findOn)(const GameObject&) = nullptr;   // GetComponent<T>
    void* (*self)(Component*) = nullptr;                 // the component as T*, for field addresses
    Component* (*singleton)() = nullptr;                 // the type's static instance, if it has one
    ValueType record;                                    // the fields
    std::string scriptValue;                             // see Schema::ScriptValue
    std::vector<MethodInfo> methods;

    // The first method of that name (any overload), or the one of COUNT arguments.
    const MethodInfo* FindMethod(std::string_view method) const;
    const MethodInfo* FindMethod(std::string_view method, std::size_t count) const;
    // Every method name once, in the order they were registered.
    std::vector<std::string> MethodNames() const;
    // What the overloads of METHOD take: "an int", "no argument or an object".
    std::string Takes(std::string_view method) const;
    // The overload of METHOD that ARGS fit, an int given where a float is taken turned into the
    // float; null when none fits, with why in ERROR.
    const MethodInfo* Match(std::string_view method, std::vector<MethodArg>& args, std::string* error = nullptr) const;
    // Calls METHOD on TARGET with ARG (none when it is empty), or with ARGS; on failure returns
    // false and says why in ERROR.
    bool Call(Component& target, std::string_view method, const MethodArg& arg, std::string* error = nullptr) const;
    bool CallWith(Component& target, std::string_view method, std::vector<MethodArg> args,
                  std::string* error = nullptr) const;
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

// Maps the objects, transforms and components of an original tree to their copies.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { map_[Key(original.Id())] = &copy; }
    Object* Find(ObjectId original) const {
        const auto found = map_.find(Key(original));
        return found == map_.end() ? nullptr : found->second;
    }

private:
    static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
    std::unordered_map<std::uint64_t, Object*> map_;
};
// Re-points every reference held in VALUE (of TYPE) that CLONES maps.
void RemapReferences(const ValueType& type, void* value, const CloneMap& clones);

template <typename T>
const ValueType& ValueTypeOf();

template <typename T>
class Schema {
public:
    Schema(ValueType& record, TypeInfo* component) : record_(record), component_(component) {}

    template <typename C, typename V>
        requires std::is_base_of_v<C, T>
    Schema& Field(std::string name, V C::*member) {
        if constexpr (requires(V& v) { v.Reach(); }) {
            // A field that stands for a value of type V::Reached and wants to know when it is
            // reached (its address is where that value is written).
            record_.fields.push_back({std::move(name), &ValueTypeOf<typename V::Reached>(), [member](void* owner) -> void* {
                                          return (static_cast<T*>(owner)->*member).Reach();
                                      }});
        } else {
            record_.fields.push_back({std::move(name), &ValueTypeOf<V>(), [member](void* owner) -> void* {
                                          return &(static_cast<T*>(owner)->*member);
                                      }});
        }
        return *this;
    }

    template <typename C, typename R, typename... A>
        requires std::is_base_of_v<C, T>
    Schema& Method(std::string name, R (C::*fn)(A...));

    // A static function content and scripts reach through any instance of the type.
    template <typename R, typename... A>
    Schema& Method(std::string name, R (*fn)(A...));

    // The field a scenario script compares when a path ends on this component (a text widget's
    // text, an image's fill amount).
    Schema& ScriptValue(std::string field) {
        if (component_) component_->scriptValue = std::move(field);
        return *this;
    }

    // The static pointer the type publishes itself in; scripts reach the type through it.
    Schema& Singleton(T** instance) {
        static T** slot = instance;
        if (component_) component_->singleton = [] { return static_cast<Component*>(*slot); };
        return *this;
    }

private:
    void AddMethod(MethodInfo method);
    ValueType& record_;
    TypeInfo* component_;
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

// Refuses, with an error, a second method of one name and argument count.
void AddMethod(TypeInfo& type, MethodInfo method);

// Calls FN with ARGS unpacked as its parameters.
template <typename... A, typename F>
void Apply(F&& fn, [[maybe_unused]] std::span<const MethodArg> args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        fn(Unpack<std::remove_cvref_t<A>>(args[I])...);
    }(std::index_sequence_for<A...>{});
}

std::string_view UnqualifiedName(std::string_view qualified);
// "Park = 0, Wash, Repair" → members with their values, counting on from the last given value.
std::vector<std::pair<std::string, int>> ParseEnumMembers(std::string_view text);
ValueType& NewValueType(ValueKind kind, std::string name);
std::string Demangle(const std::type_info& type);

template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };

// Asset types name their kind: `static constexpr const char* kAssetKind = "material";`
template <typename T>
concept AssetType = requires { T::kAssetKind; };

template <typename T>
concept EnumDescribed = std::is_enum_v<T> && requires(T e) { EnumMemberText(e); };

template <typename T>
concept RecordDescribed = requires(Schema<T>& s) { T::Describe(s); };

}  // namespace detail

template <typename T>
void Schema<T>::AddMethod(MethodInfo method) {
    if (component_) detail::AddMethod(*component_, std::move(method));
}

template <typename T>
template <typename C, typename R, typename... A>
    requires std::is_base_of_v<C, T>
Schema<T>& Schema<T>::Method(std::string name, R (C::*fn)(A...)) {
    AddMethod({std::move(name), {detail::ArgTraits<std::remove_cvref_t<A>>::kind...},
               [fn](Component& c, std::span<const MethodArg> args) {
                   T& self = static_cast<T&>(c);
                   detail::Apply<A...>([&](auto&&... a) { (self.*fn)(std::forward<decltype(a)>(a)...); }, args);
               }});
    return *this;
}

template <typename T>
template <typename R, typename... A>
Schema<T>& Schema<T>::Method(std::string name, R (*fn)(A...)) {
    AddMethod({std::move(name), {detail::ArgTraits<std::remove_cvref_t<A>>::kind...},
               [fn](Component&, std::span<const MethodArg> args) {
                   detail::Apply<A...>([&](auto&&... a) { fn(std::forward<decltype(a)>(a)...); }, args);
               }});
    return *this;
}

template <typename T>
const ValueType& ValueTypeOf() {
    static const ValueType& type = [] () -> const ValueType& {
        using detail::NewValueType;
        if constexpr (std::is_same_v<T, bool>) return NewValueType(ValueKind::Bool, "bool");
        else if constexpr (std::is_same_v<T, int>) return NewValueType(ValueKind::Int, "int");
        else if constexpr (std::is_same_v<T, float>) return NewValueType(ValueKind::Float, "float");
        else if constexpr (std::is_same_v<T, std::string>) return NewValueType(ValueKind::String, "string");
        else if constexpr (std::is_same_v<T, Vec2>) return NewValueType(ValueKind::Vec2, "vector2");
        else if constexpr (std::is_same_v<T, Vec3>) return NewValueType(ValueKind::Vec3, "vector");
        else if constexpr (std::is_same_v<T, Quat>) return NewValueType(ValueKind::Rotation, "rotation");
        else if constexpr (std::is_same_v<T, Color>) return NewValueType(ValueKind::Color, "colour");
        else if constexpr (std::is_same_v<T, MethodCall>) return NewValueType(ValueKind::Call, "call");
        else if constexpr (detail::EnumDescribed<T>) {
            ValueType& t = NewValueType(ValueKind::Enum, EnumTypeName(T{}));
            t.members = detail::ParseEnumMembers(EnumMemberText(T{}));
            t.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
            t.setEnum = [](void* v, int value) { *static_cast<T*>(v) = static_cast<T>(value); };
            return t;
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            ValueType& t = NewValueType(ValueKind::Ref, "reference");
            t.accepts = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
            t.getRef = [](const void* v) { return static_cast<const T*>(v)->Id(); };
            t.setRef = [](void* v, Object* o) { *static_cast<T*>(v) = T(dynamic_cast<Target*>(o)); };
            if constexpr (std::is_same_v<Target, GameObject>) {
                t.refClass = RefClass::Object;
                t.name = "object reference";
            } else if constexpr (std::is_same_v<Target, Transform>) {
                t.refClass = RefClass::Transform;
                t.name = "object reference";
                t.pick = [](GameObject& o) -> Object* { return &o.GetTransform(); };
            } else if constexpr (detail::AssetType<Target>) {
                t.refClass = RefClass::Asset;
                t.assetKind = Target::kAssetKind;
                t.name = t.assetKind + " reference";
            } else {
                static_assert(std::is_base_of_v<Component, Target>, "Ref fields hold objects, transforms, components or assets");
                t.refClass = RefClass::Component;
                t.name = "component reference";
                t.pick = [](GameObject& o) -> Object* { return o.GetComponent<Target>(); };
            }
            return t;
        } else if constexpr (detail::IsVector<T>::value) {
            using Element = typename detail::IsVector<T>::Element;
            const ValueType& element = ValueTypeOf<Element>();
            ValueType& t = NewValueType(ValueKind::List, "list of " + element.name);
            t.element = &element;
            t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
            t.resize = [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); };
            t.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
            return t;
        } else if constexpr (detail::RecordDescribed<T> && !std::is_base_of_v<Component, T>) {
            ValueType& t = NewValueType(ValueKind::Record, std::string(detail::UnqualifiedName(detail::Demangle(typeid(T)))));
            Schema<T> schema(t, nullptr);
            T::Describe(schema);
            return t;
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be a field: give it a Describe or use a supported type");
        }
    }();
    return type;
}

template <typename T>
bool TypeRegistry::Register(std::string_view qualifiedName) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeInfo& info = Add(std::string(detail::UnqualifiedName(qualifiedName)), typeid(T));
    info.record.kind = ValueKind::Record;
    info.record.name = info.name;
    if constexpr (std::is_default_constructible_v<T>) {
        info.create = [] {
            auto component = std::make_unique<T>();
            component->ops_ = &OpsOf<T>();
            return std::unique_ptr<Component>(std::move(component));
        };
    }
    info.findOn = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    Schema<T> schema(info.record, &info);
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
