#pragma once
// Turns and zooms a model with the secondary mouse button and the scroll wheel: a drag turns it,
// banked when the button goes down again; the wheel steps the camera sideways up to eight steps.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class RotateMobilePaint final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<RotateMobilePaint>& s);

    float speed = 1;
    engine::Ref<engine::GameObject> camera;
    engine::Vec3 previous{0, 0, 0};
    float differenceX = 0, differenceZ = 0;
    float xEuler = 0, yEuler = 0;
    float smoothY = 0, smoothZ = 0;
    engine::Vec3 lastPos{0, 0, 0};
    engine::Vec3 smooth{0, 0, 0};
    int i = 0;  // zoom steps, 0 to 8

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
