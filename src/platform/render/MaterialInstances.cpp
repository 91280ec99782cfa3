/*
 * Gives an object tree its own material copies through Make, which does its work once and which
 * the instance methods call first, so none depends on Awake having run. Make fills the owned pairs
 * of original and copy, then rewrites the renderer slots; lookups and the lending of looks
 * afterwards go through those pairs. A cloned component starts with no pairs, only with a record
 * of the source's copies to recognise in its renderers.
 */
#include "platform/render/MaterialInstances.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/render/Render.h"

#include <algorithm>

namespace engine {

void MaterialInstances::Describe(Schema<MaterialInstances>& s) {
    s.Field("materials", &MaterialInstances::materials);
    s.Field("copies", &MaterialInstances::copies);
}

// The flag that Make has run is not carried over, so the clone builds its own copies.
MaterialInstances::MaterialInstances(const MaterialInstances& other) : Behaviour(other), materials(other.materials) {
    for (const Owned& owned : other.owned_) inherited_.emplace_back(owned.original, Ref<Material>(owned.copy.get()));
    // A source cloned before its own Make still has slots holding its source's copies, so that
    // record is passed on too.
    inherited_.insert(inherited_.end(), other.inherited_.begin(), other.inherited_.end());
}

Ref<Material> MaterialInstances::InstanceOf(const Ref<Material>& original) {
    Make();
    for (const Owned& owned : owned_) {
        if (owned.original == original) return owned.copy.get();
    }
    return original;
}

MaterialInstances* MaterialInstances::Of(GameObject& object) {
    for (Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        if (auto* instances = at->GetGameObject().GetComponent<MaterialInstances>()) return instances;
    }
    return nullptr;
}

Ref<Material> MaterialInstances::Worn(GameObject& object, const Ref<Material>& original) {
    MaterialInstances* instances = Of(object);
    return instances ? instances->InstanceOf(original) : original;
}

void MaterialInstances::LendLooks() {
    Make();
    for (const Owned& owned : owned_) {
        if (Material* original = owned.original.Get()) original->TakeLooksOf(*owned.copy);
    }
}

void MaterialInstances::TakeBackLooks() {
    Make();
    for (const Owned& owned : owned_) {
        if (const Material* original = owned.original.Get()) owned.copy->TakeLooksOf(*original);
    }
}

void MaterialInstances::Make() {
    // Before the component is attached there is no tree to walk; the flag stays unset, so a later
    // call does the work.
    if (made_ || !Attached()) return;
    made_ = true;
    for (const Ref<Material>& original : materials) {
        if (!original) continue;
        const bool listed = std::any_of(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.original == original; });
        if (!listed) owned_.push_back({original, original->CopyAsLoaded()});
    }
    copies.clear();
    for (const Owned& owned : owned_) copies.emplace_back(owned.copy.get());
    // What a slot may hold that stands for an original: the original, or a copy the source of a
    // clone made of it.
    const auto copyFor = [this](const Ref<Material>& slot) -> Material* {
        for (const Owned& owned : owned_) {
            if (slot == owned.original) return owned.copy.get();
            for (const auto& [original, copy] : inherited_) {
                if (original == owned.original && slot == copy) return owned.copy.get();
            }
        }
        return nullptr;
    };
    // The slots are changed in place; one holding a material that is not listed keeps it.
    for (MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        for (Ref<Material>& slot : renderer->materials) {
            if (Material* copy = copyFor(slot)) slot = copy;
        }
    }
    // The cloned slots have been swapped, so the record has served its purpose.
    inherited_.clear();
}

}  // namespace engine

ENGINE_REGISTER(engine::MaterialInstances)
