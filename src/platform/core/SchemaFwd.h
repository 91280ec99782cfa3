#pragma once
// What a class declaration needs to describe itself: `static void Describe(engine::Schema<T>& s);`.
// The body of Describe and ENGINE_REGISTER live in the .cpp, which includes Schema.h, so that a
// change to the reflection templates does not rebuild every file that sees a behaviour's header.
namespace engine {

template <typename T>
class Schema;

}  // namespace engine
