#pragma once
// A scene object: a name, a tag, a layer (0-31), an active flag, a transform and components. It is
// active in the hierarchy when it and all its ancestors are active. Objects are made, cloned and
// destroyed through their World; destruction happens at the end of the frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Layers outside 0..31 are refused with a log line.
    void SetLayer(int layer);

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }
    // "Root/Parent/Name", for messages.
    std::string Path() const;
    // Destruction has been carried out or is being carried out now.
    bool Dying() const { return dying_; }

    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        component->ops_ = &OpsOf<T>();
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Takes a component made elsewhere (the content loader's factories).
    Component& Attach(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* found = As<T>(c.get()); found && !c->Destroyed()) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get()); t && !c->Destroyed()) found.push_back(t);
        }
        return found;
    }
    // Searches this object, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : transform_.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // Searches this object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // C as a T, or null. A component made by AddComponent, the type registry or a copy carries its
    // exact type's ops, and a final T has no other kind of T: one pointer compare says it, where a
    // dynamic_cast walks the type's bases and compares their names (the finds of a frame were a
    // tenth of a headless level).
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            if (c->ops_ == &OpsOf<T>()) return static_cast<T*>(c);
            if (c->ops_ != &Component::kNoOps) return nullptr;
        }
        return dynamic_cast<T*>(c);
    }
    template <typename T>
    static const T* As(const Component* c) { return As<T>(const_cast<Component*>(c)); }

private:
    friend class World;
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const Transform* child : transform_.Children()) {
            child->GetGameObject().CollectInChildren(found, includeInactive);
        }
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool survivesLoads_ = false;
    bool dying_ = false;
    bool noted_ = false;  // in the world's list of changed objects
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Null-safe forms for game code, whose fields wired in content may be left empty: a missing object
// is simply not switched.
void SetActive(GameObject* object, bool active);
inline void SetActive(const Ref<GameObject>& object, bool active) { SetActive(object.Get(), active); }
// The object that COMPONENT's object sits under (the bar, panel or HUD a widget belongs to); null
// for a null component or a root.
GameObject* ParentOf(const Component* component);

}  // namespace engine
