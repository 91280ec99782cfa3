#pragma once
// A component lives on one scene object and dies with it. Behaviour (Behaviour.h) is the kind of
// component the engine calls hooks on; other components (colliders, renderers, widgets) are data
// that engine packages read.
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class World;
class Component;

// What the engine needs to copy a component it only knows through its base: filled in for each
// concrete type where the type is still known (AddComponent<T>, the type registry).
struct ComponentOps {
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;  // null: not copyable
    unsigned hooks = ~0u;                                              // Behaviour hooks the type overrides
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), ops_(other.ops_) {}
    Component& operator=(const Component&) { return *this; }

    GameObject& GetGameObject() const { return *owner_; }
    // False only between making a component and attaching it to an object.
    bool Attached() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    // The registered type name, else the C++ name.
    std::string TypeName() const;
    const ComponentOps& Ops() const { return *ops_; }
    bool Destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class World;
    friend class TypeRegistry;
    GameObject* owner_ = nullptr;
    const ComponentOps* ops_ = &kNoOps;
    bool destroyed_ = false;  // destruction requested and carried out at the end of the frame
    static const ComponentOps kNoOps;
};

}  // namespace engine
