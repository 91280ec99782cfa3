#pragma once
// Turns a vehicle's drawn wheels: each listed wheel object spins about its own X axis (the axle)
// by the distance it rolls over its radius, and the steered ones turn about their Y axis.
//
// Rules it keeps:
//   - With a running VehicleController on the same object that has driven a fixed step, each
//     wheel follows that controller's WheelStates (the same order: front left, front right, rear
//     left, rear right).
//   - Otherwise (a body moved by someone else, such as a traffic car) the object's own travel
//     drives them: every wheel rolls by the distance the object moved along its forward axis since
//     the last frame, and the first `steered` wheels steer by the angle a wheel base of the front
//     and rear wheels' spacing needs for the turn the object made over that distance, held within
//     maxSteerDegrees and eased in. A jump of more than kPlacedDistance in one frame is a placement
//     (a pool putting the car somewhere else): nothing turns.
//   - A wheel's pose is the local rotation it had when this started running, turned by the steer
//     and then the spin (WheelPose); this runs in LateUpdate, after the frame's fixed steps.
//   - Wheels at rest are not written again, so parked vehicles cost nothing a frame.
//   - With no wheels listed it takes the objects named WheelFL, WheelFR, WheelRL and WheelRR below
//     it (the first of each name, depth first) when it first runs: how a driven object wearing a
//     look-alike of a vehicle ("forShow") turns the look-alike's wheels.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform;

// REST turned by STEERRADIANS about the wheel's up axis, then by SPINRADIANS about its axle (X).
Quat WheelPose(const Quat& rest, float steerRadians, float spinRadians);

class WheelVisuals final : public Behaviour {
public:
    static constexpr float kPlacedDistance = 10;
    static void Describe(Schema<WheelVisuals>& s);

    std::vector<Ref<Transform>> wheels;
    float radius = 0;            // metres; 0: the controller's wheelRadius (else 0.35)
    int steered = 2;             // how many of the first wheels steer, when no controller says
    float maxSteerDegrees = 35;  // the most a follower's wheels steer
    float steerEase = 8;         // per second: how fast a follower's steer closes on its target

    // What a follower's wheels show now (the controller's own states otherwise).
    float SpinRadians() const { return spin_; }
    float SteerRadians() const { return steer_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    static Transform* Named(Transform& root, std::string_view name);
    void Capture();
    void Follow(float seconds);
    void Pose(std::size_t index, float steer, float spin);

    std::vector<Quat> rest_;
    std::vector<Quat> written_;
    bool captured_ = false;
    bool placed_ = false;
    Vec3 lastPosition_{0, 0, 0};
    Vec3 lastForward_{0, 0, 1};
    float spin_ = 0;
    float steer_ = 0;
};

}  // namespace engine
