/*
 * Reaches the transform and the world through the owner, so both need an attached component, and
 * names a component by its dynamic type, so a call through the base still gives the concrete name.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <typeinfo>

namespace engine {

const ComponentOps Component::kNoOps{};

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

std::string Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Find(typeid(*this))) return info->name;
    return detail::Demangle(typeid(*this));
}

}  // namespace engine
