/*
 * Keeps an object's name and layer itself and hands activation, attaching and notice of layer
 * changes to its world. Path and ParentOf read the hierarchy by way of the transforms' parents.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("[scene] '", Path(), "': layer ", layer, " is outside 0..31");
        return;
    }
    // Setting the same layer again stops here, so the world is told only of real changes.
    if (layer_ == layer) return;
    layer_ = layer;
    world_->NoteChanged(*this);
}

void GameObject::SetActive(bool active) { world_->SetActive(*this, active); }

std::string GameObject::Path() const {
    std::string path = name_;
    // Walks upwards and prepends each ancestor, so the text grows from "Name" to "Parent/Name" to
    // "Root/Parent/Name".
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves the pointer null; the component passed in must
    // therefore not be null.
    Component& attached = *component;
    world_->Attach(*this, std::move(component));
    return attached;
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

GameObject* ParentOf(const Component* component) {
    if (!component) return nullptr;
    Transform* parent = component->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

}  // namespace engine
