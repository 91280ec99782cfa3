/*
 * Scales lengths linearly between a 1280x720 reference and the current screen, and switches lists
 * of objects or colliders. The screen size is read on each call, so results follow a resize.
 */
#include "services/AppController_Vq.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"

namespace game {
namespace {

float Width() { return static_cast<float>(engine::Screen::Current().width); }
float Height() { return static_cast<float>(engine::Screen::Current().height); }

}  // namespace

// On a screen 1920 wide, 640 becomes 640 / 1280 * 1920 = 960, and getRWidth turns 960 back into
// 640.
float AppController_Vq::getMWidth(float p) { return p / 1280.0f * Width(); }
float AppController_Vq::getMHeight(float p) { return p / 720.0f * Height(); }
float AppController_Vq::getRWidth(float p) { return p / Width() * 1280.0f; }
float AppController_Vq::getRHeight(float p) { return p / Height() * 720.0f; }

void AppController_Vq::ButtonsOff(const std::vector<engine::GameObject*>& objects, bool flag) {
    for (engine::GameObject* object : objects) {
        // Null entries are skipped, so a list may have gaps.
        if (object) object->SetActive(flag);
    }
}

// The engine's colliders serve flat objects too; each object's first one is switched.
void AppController_Vq::CollidersOff(const std::vector<engine::GameObject*>& objects, bool flag) {
    for (engine::GameObject* object : objects) {
        if (engine::Collider* collider = object ? object->GetComponent<engine::Collider>() : nullptr) collider->enabled = flag;
    }
}

}  // namespace game
