#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

const ComponentOps Component::kNoOps{};

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

std::string Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Find(typeid(*this))) return info->name;
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : typeid(*this).name();
}

}  // namespace engine
