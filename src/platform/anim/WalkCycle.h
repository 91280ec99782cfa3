#pragma once
// Swings a walker's limbs from how fast its object crosses the ground: the legs swing against each
// other and each arm against its own side's leg, through a walk that becomes a run.
//
// Rules it keeps:
//   - Speed is the object's own travel across the ground (world X and Z) between frames, eased
//     in, so it works whatever moves the walker (a NavAgent, a CharacterController, a script).
//   - Each limb turns about its own X axis at its joint (its origin), from the local rotation it
//     had when this started running; `body` (the hips and all above them) leans forward and bobs
//     as the gait turns into a run.
//   - The cycle's phase goes round once each `strideLength` metres at a walk (longer strides as
//     it runs), so the feet keep pace with the ground. Below `runSpeed` / 2 it is a walk of
//     `walkSwingDegrees`, at `runSpeed` and above a run of `runSwingDegrees`, blended between;
//     at a stand the swing dies out.
//   - A jump of more than kPlacedDistance in one frame is a placement: no stride is taken; a walker
//     tipped over (knocked down, thrown) takes none either, and its limbs go back to rest.
//   - A walker at rest with its limbs at rest writes nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {

class Transform;

class WalkCycle final : public Behaviour {
public:
    static constexpr float kPlacedDistance = 10;
    static void Describe(Schema<WalkCycle>& s);

    Ref<Transform> leftArm;
    Ref<Transform> rightArm;
    Ref<Transform> leftLeg;
    Ref<Transform> rightLeg;
    Ref<Transform> body;
    float strideLength = 1.3f;  // metres a full cycle (two steps) covers at a walk
    float runSpeed = 4.5f;      // metres a second
    float walkSwingDegrees = 26;
    float runSwingDegrees = 52;
    float runLeanDegrees = 12;
    float bobHeight = 0.04f;  // metres the body rises at each step of a run
    float ease = 8;           // per second: how fast the measured speed follows the real one

    // The measured speed (metres a second), the phase (radians) and the leg swing now (degrees).
    float Speed() const { return speed_; }
    float Phase() const { return phase_; }
    float Swing() const { return swing_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Capture();
    void Turn(Ref<Transform>& limb, const Quat& rest, float degrees);

    bool captured_ = false;
    bool placed_ = false;
    bool atRest_ = true;
    Vec3 lastPosition_{0, 0, 0};
    Quat rest_[5];
    Vec3 bodyRest_{0, 0, 0};
    float speed_ = 0;
    float phase_ = 0;
    float swing_ = 0;
};

}  // namespace engine
