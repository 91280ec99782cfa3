#pragma once
// An orbit camera driven by a one-finger (mouse) drag, with scroll-wheel zoom and a slow turn of
// its own when left alone. Its speeds are per frame (0.02 stands for the frame time), so they
// follow the frame rate.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class CameraRotate final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CameraRotate>& s);

    engine::Ref<engine::GameObject> targetObject;  // made ("Cam Target") when missing
    engine::Vec3 targetOffset{0, 0, 0};
    float averageDistance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float panSpeed = 0.3f;
    float zoomDampening = 5;
    float rotateOnOff = 1;  // idle seconds before the turn of its own; 0 or less: never
    float xDeg = 0, yDeg = 0;
    float currentDistance = 0, desiredDistance = 0;
    engine::Quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    engine::Vec3 position{0, 0, 0};
    float idleTimer = 0;
    float idleSmooth = 0;

    void Start() override { Init(); }
    void OnEnable() override { Init(); }
    void LateUpdate() override;
    void Init();
    static float ClampAngle(float angle, float min, float max);

private:
    // Rotation towards desiredRotation by FACTOR of the way, then the orbit position.
    void Turn(float factor);
};

}  // namespace game
