/*
 * Reads named animation parameters back from one map per value type.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Schema.h"

namespace engine {
namespace {

// Uses find so that reading never inserts; a missing name yields the value-initialized mapped
// type.
template <typename M>
auto Read(const M& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? typename M::mapped_type{} : found->second;
}

}  // namespace

void Animator::Describe(Schema<Animator>&) {}

int Animator::GetInteger(std::string_view name) const { return Read(ints_, name); }
float Animator::GetFloat(std::string_view name) const { return Read(floats_, name); }
// Triggers live in bools_ too, so a set trigger reads as true here.
bool Animator::GetBool(std::string_view name) const { return Read(bools_, name); }

}  // namespace engine

ENGINE_REGISTER(engine::Animator)
