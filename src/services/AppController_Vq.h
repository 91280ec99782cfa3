#pragma once
// Sizes of the 1280x720 reference turned into screen pixels and back, and two switches for lists
// of objects and their colliders.
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct AppController_Vq {
    static float getMWidth(float p);
    static float getMHeight(float p);
    static float getRWidth(float p);
    static float getRHeight(float p);
    static void ButtonsOff(const std::vector<engine::GameObject*>& objects, bool flag);
    static void CollidersOff(const std::vector<engine::GameObject*>& objects, bool flag);
};

}  // namespace game
