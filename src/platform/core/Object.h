#pragma once
// Identity of everything the world owns (scene objects, transforms, components) and Ref<T>, the
// handle game code keeps to them. A Ref tests false once its target has been destroyed, even if
// the memory has been reused since: handles carry the generation of the slot they were taken from.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  // 0 is never a live object
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }

    // The live object behind ID, or nullptr.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? Base(target)->Id() : ObjectId{}) {}
    Ref(T& target) : id_(Base(&target)->Id()) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
            return Object::Resolve(id_);
        } else {
            return static_cast<T*>(Object::Resolve(id_));
        }
    }
    explicit operator bool() const { return Object::Resolve(id_) != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return id_; }

    // Handles compare by identity; two handles to the same destroyed object stay equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    static const Object* Base(const T* target) { return static_cast<const Object*>(target); }
    ObjectId id_;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (std::size_t(r.Id().index) << 32) ^ r.Id().generation;
    }
};
