#pragma once
// What the two turntables share: a table the camera swings after smoothly, turning about its own
// up axis. One the player may also spin by dragging (CamRotate); one only turns by itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace game {

class Turntable : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> camObj;
    engine::Ref<engine::GameObject> target;  // the table
    float speed = 10;                        // degrees a second of the turn by itself
    engine::Vec3 prevPos{0, 0, 0};           // the pointer when last read, for a drag

    template <typename T>
    static void DescribeTable(auto& s) {
        s.Field("camObj", &T::camObj).Field("target", &T::target).Field("speed", &T::speed).Field("prevPos", &T::prevPos);
    }

protected:
    // The camera's rotation moves towards the table's by the frame time × 10 of the way.
    void FollowTable() {
        if (!camObj || !target) return;
        engine::Transform& eye = camObj->GetTransform();
        eye.SetRotation(glm::slerp(eye.Rotation(), target->GetTransform().Rotation(), std::clamp(Time().Delta() * 10.0f, 0.0f, 1.0f)));
    }
    void TurnTable(float degrees) {
        if (target) target->GetTransform().Rotate({0, degrees, 0});
    }
};

}  // namespace game
