#pragma once
// Vehicles: what the player drives and the camera that follows it. A VehicleController turns its
// object's dynamic Rigidbody and BoxCollider chassis into a raycast vehicle (Bullet's, built and
// stepped inside the physics step through PhysicsAttachment); DrivingCamera follows one from
// behind; VehicleRegistry names the one the player drives.
//
// Rules it keeps:
//   - Bullet appears only in the package's .cpp files; the headers speak engine types.
//   - The vehicle drives along +Z of its transform, X is its right. Wheels are listed front left,
//     front right, rear left, rear right: the first two steer, the rest take the handbrake, all
//     are driven.
//   - Inputs are read every fixed step: the code-set fields OR-ed with the on-screen InputButtons
//     "race", "brake", "left", "right" and "nitro" (when readButtons). While canControl is false
//     no input is taken and every wheel brakes fully.
//   - A disabled controller (or one on an inactive object) is not part of the physics step at
//     all: no engine, no brakes, no suspension, so the chassis rests on its own collider.
//   - Brake and handbrake win over the engine on the wheels they hold; negative throttle reverses.
//   - The brake pedal (the "brake" button) brakes while the vehicle rolls forward and engages
//     reverse once it is nearly stopped; letting go of it goes back to forward. The brake field
//     only ever brakes, so code holding a vehicle still never backs it away.
//   - Braking is shared front and rear and each braked wheel asks no more of the road than its
//     load gives (a simple anti-lock), so a vehicle stops straight and still steers; the
//     handbrake locks the rear wheels and lets them slide. Off the throttle, rolling resistance
//     and engine braking slow it down; the engine gives nothing past topSpeedKmh (reverse:
//     reverseSpeedKmh, a boost: a share more). The nitrous reserve refills slowly while the nitro
//     is not held. Steering turns at a set rate and less at speed.
//   - A vehicle left on its roof or side for kUnflipSeconds is put back on its wheels.
//   - A towed vehicle (a PointJoint to another vehicle's body) brakes and coasts with its tower.
//   - Each wheel's state (WheelStates) says, as of the last fixed step, where it steers and how far
//     it has rolled, for whatever draws the wheels (WheelVisuals).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

template <typename T>
class Schema;

class VehicleController final : public PhysicsAttachment {
public:
    // One wheel as of the last fixed step. Steer is about the vehicle's up axis, positive turning
    // the wheel's front towards +X (right); spin is about the axle (+X), growing while the wheel
    // rolls forward by the distance its contact point covers along the wheel's heading over its
    // radius (kept within one turn). A wheel off the ground runs down slowly; a handbraked one is
    // locked.
    struct WheelState {
        float steerRadians = 0;
        float spinRadians = 0;
        bool grounded = false;
    };

    // The reserve a boost spends each second, and the engine force it adds on top of
    // maxEngineForce (as a share of it).
    static constexpr float kNitrousPerSecond = 25;
    static constexpr float kNitrousBoost = 1.0f;
    static constexpr float kNitrousMax = 100;
    // What the reserve refills a second while no boost is asked for (the HUD's gauge fills again).
    static constexpr float kNitrousRefillPerSecond = 10;
    static constexpr float kUnflipSeconds = 3;

    static void Describe(Schema<VehicleController>& s);

    bool canControl = true;
    bool engineRunning = true;  // a stopped engine gives no engine force
    bool engineSound = true;    // for the audio of whoever plays it
    float nitrous = kNitrousMax;

    // Tuning; ApplyTuning fills these per kind.
    std::string vehicleKind = "car";
    float mass = 1200;
    float maxEngineForce = 6000;  // newtons, over all wheels
    float maxBrakeForce = 5000;   // newtons per wheel
    float maxSteerDegrees = 30;
    float topSpeedKmh = 95;      // the engine gives nothing beyond it; 0 for no limit
    float reverseSpeedKmh = 20;
    float wheelRadius = 0.35f;
    float suspensionRest = 0.35f;
    Vec3 chassisSize{1.8f, 0.8f, 4.0f};  // used when the controller adds the chassis collider itself
    std::vector<Vec3> wheelPositions;    // local, front left, front right, rear left, rear right
    // Shown while the vehicle is in reverse.
    std::vector<Ref<GameObject>> reverseLights;

    // Inputs set by code, each OR-ed with the buttons. Throttle -1..1 (negative reverses),
    // brake 0..1, steer -1 (left) .. 1 (right).
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    bool handbrake = false;
    bool nitro = false;
    bool readButtons = true;

    // Sets the tuning fields for KIND ("quad", "van", "truck", "car"); an unknown kind is logged
    // and gets the car's.
    void ApplyTuning(std::string kind);
    // Signed speed along the vehicle's forward axis, from the last fixed step.
    float SpeedKmh() const;
    // Whether the last fixed step drove backwards (the pedal's reverse or a negative throttle).
    bool Reversing() const { return reversing_; }
    // Whether a boost was spent in the last fixed step.
    bool Boosting() const { return boosting_; }
    // How many wheels touched ground in the last fixed step.
    int WheelsOnGround() const { return wheelsOnGround_; }
    // The wheels in wheelPositions' order; empty until the first fixed step drove the vehicle.
    const std::vector<WheelState>& WheelStates() const { return wheelStates_; }
    // Hitches a new two-wheeled trailer behind this vehicle: a root object of its own with a
    // Rigidbody, a chassis, a VehicleController that takes no input and a PointJoint to this
    // vehicle's rear. LENGTH is its chassis length.
    VehicleController& AttachTrailer(float length = 8, float trailerMass = 3000);

    void Awake() override;
    void Update() override;
    void BeforePhysicsStep(const BulletStep& step) override;

private:
    struct Rig;
    struct Drive {
        float engine = 0;  // newtons over all wheels
        float brake = 0;   // 0..1
        float steer = 0;   // -1..1
        float coast = 0;   // m/s² of rolling resistance and engine braking
        bool handbrake = false;
        bool boost = false;
        bool boostAsked = false;  // the nitro held, whether or not there is any to spend
    };
    Drive ReadDrive(float forwardKmh);
    const VehicleController* Tower() const;
    void PutBackOnWheels(void* body);
    // Brings wheelStates_ up to the step just taken (BODY the chassis).
    void TrackWheels(void* body, float steerRadians, bool handbrake, float seconds);

    // The Bullet side lives only while the body it rides on does; a copy starts without one.
    struct RigSlot {
        RigSlot();
        RigSlot(const RigSlot&);
        RigSlot& operator=(const RigSlot&) { return *this; }
        ~RigSlot();
        std::unique_ptr<Rig> rig;
    };
    RigSlot rig_;
    bool boosting_ = false;
    bool reversing_ = false;
    int wheelsOnGround_ = 0;
    std::vector<WheelState> wheelStates_;
    std::vector<float> wheelRates_;  // radians a second each wheel turned in the last step
    float steerNow_ = 0;        // where the front wheels are, -1..1
    float upsideSeconds_ = 0;   // on the roof or side this long
    float appliedBrake_ = 0;    // what the last step braked and coasted with, for a towed vehicle
    float appliedCoast_ = 0;
};

// The vehicle the player drives. Held as a Ref, so a destroyed vehicle reads as none.
class VehicleRegistry {
public:
    static VehicleController* Active() { return active_.Get(); }
    static void SetActive(VehicleController* vehicle) { active_ = vehicle; }

private:
    static inline Ref<VehicleController> active_;
};

// On the camera object: follows its target from behind and above, in LateUpdate so it sees the
// pose of this frame's last fixed step.
class DrivingCamera final : public Behaviour {
public:
    static void Describe(Schema<DrivingCamera>& s);

    Ref<VehicleController> target;
    bool followEnabled = true;
    float distance = 6;
    float height = 2;
    float farClip = 1000;  // for the renderer
    float smoothing = 5;   // per second: how fast the camera closes on where it wants to be
    // What the camera keeps out of: a sphere of collisionRadius cast from a little above the target
    // towards where the camera wants to be stops at the first collider on these layers (by number;
    // the defaults are the project's Default, Obstacle and Trees), and the camera waits
    // there. It moves back out at recoverSpeed (per second) once the way is clear.
    std::vector<int> blockingLayers{0, 18, 19};
    float collisionRadius = 0.3f;
    float recoverSpeed = 3;

    void SetTarget(VehicleController* vehicle) { target = vehicle; }
    // Scripts name the vehicle's object.
    void SetTargetObject(GameObject* object);
    // Puts the camera where it wants to be at once (after a teleport or a new target).
    void SnapToTarget();
    // Where the camera wants to be for the target's current pose.
    Vec3 DesiredPosition() const;

    void LateUpdate() override;

private:
    // Where the camera would be with nothing in the way, and how far from the pivot it may go
    // while something is (pulled_).
    Vec3 follow_{0, 0, 0};
    Vec3 written_{0, 0, 0};
    bool following_ = false;
    bool pulled_ = false;
    float reach_ = 0;
};

}  // namespace engine
