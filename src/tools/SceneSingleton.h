#pragma once
// The one-per-scene behaviours of the paint view (the tool switcher, the touch router) are found
// lazily: the first caller that needs one takes the first active instance in the world and keeps
// it until its object is destroyed, so nothing depends on which of them woke first.
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace game {

template <typename T>
class SceneSingleton {
public:
    // Null when the world holds no active T.
    static T* Instance(const engine::World& world) {
        if (!instance_) instance_ = world.FindObjectOfType<T>();
        return instance_.Get();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
