#include "platform/vehicle/Vehicle.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputButton.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Per unit of chassis mass, as Bullet's suspension counts them.
constexpr float kSuspensionStiffness = 25;
constexpr float kDampingCompression = 4.0f;
constexpr float kDampingRelaxation = 4.5f;
// Grip: how much of the wheel's load it can turn into sideways or driving impulse.
constexpr float kFrictionSlip = 2.5f;
// Below 1 the chassis rolls less in turns than the contact forces would make it.
constexpr float kRollInfluence = 0.1f;
// With no throttle and no brake a wheel still drags this share of full braking, so a car left
// alone slows down instead of coasting for ever.
constexpr float kCoastingDrag = 0.02f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Tuning {
    float mass, engine, brake, steer, radius, rest;
    Vec3 chassis;
    Vec3 wheel;  // the front right wheel; the others mirror it
};

const Tuning* TuningFor(const std::string& kind) {
    static const Tuning quad{300, 2200, 1500, 35, 0.30f, 0.25f, {1.2f, 0.6f, 2.0f}, {0.5f, -0.2f, 0.7f}};
    static const Tuning car{1200, 6000, 5000, 30, 0.35f, 0.35f, {1.8f, 0.8f, 4.0f}, {0.8f, -0.3f, 1.3f}};
    static const Tuning van{2000, 9000, 8000, 28, 0.40f, 0.40f, {2.0f, 1.6f, 4.8f}, {0.9f, -0.6f, 1.6f}};
    static const Tuning truck{6000, 24000, 20000, 25, 0.50f, 0.45f, {2.4f, 2.4f, 7.0f}, {1.0f, -1.0f, 2.5f}};
    if (kind == "quad") return &quad;
    if (kind == "car") return &car;
    if (kind == "van") return &van;
    if (kind == "truck") return &truck;
    return nullptr;
}

std::vector<Vec3> WheelsFrom(const Vec3& frontRight) {
    const Vec3 w = frontRight;
    return {{-w.x, w.y, w.z}, {w.x, w.y, w.z}, {-w.x, w.y, -w.z}, {w.x, w.y, -w.z}};
}

// Wheels see what the vehicle's layer collides with, never the chassis itself nor triggers.
class ChassisRaycaster final : public btVehicleRaycaster {
public:
    ChassisRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject& self)
                : ClosestRayResultCallback(a, b), self(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (other == &self || !other->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self;
        };
        Ray ray(from, to, chassis_);
        if (const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle()) {
            ray.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            ray.m_collisionFilterMask = proxy->m_collisionFilterMask;
        }
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        const btRigidBody* ground = btRigidBody::upcast(ray.m_collisionObject);
        if (!ground) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // Bullet's interface hands the ground back mutable: friction impulses go to it.
        return const_cast<btRigidBody*>(ground);
    }

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

}  // namespace

struct VehicleController::Rig {
    std::unique_ptr<ChassisRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    const void* world = nullptr;
    std::uint64_t bodySerial = 0;
    // The geometry it was built from; a change rebuilds it.
    std::vector<Vec3> wheels;
    float radius = 0;
    float rest = 0;
};

VehicleController::RigSlot::RigSlot() = default;
VehicleController::RigSlot::RigSlot(const RigSlot&) {}
VehicleController::RigSlot::~RigSlot() = default;

void VehicleController::Describe(Schema<VehicleController>& s) {
    s.Field("canControl", &VehicleController::canControl)
        .Field("engineRunning", &VehicleController::engineRunning)
        .Field("engineSound", &VehicleController::engineSound)
        .Field("nitrous", &VehicleController::nitrous)
        .Field("vehicleKind", &VehicleController::vehicleKind)
        .Field("mass", &VehicleController::mass)
        .Field("maxEngineForce", &VehicleController::maxEngineForce)
        .Field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .Field("maxSteerDegrees", &VehicleController::maxSteerDegrees)
        .Field("wheelRadius", &VehicleController::wheelRadius)
        .Field("suspensionRest", &VehicleController::suspensionRest)
        .Field("chassisSize", &VehicleController::chassisSize)
        .Field("wheelPositions", &VehicleController::wheelPositions)
        .Field("throttle", &VehicleController::throttle)
        .Field("brake", &VehicleController::brake)
        .Field("steer", &VehicleController::steer)
        .Field("handbrake", &VehicleController::handbrake)
        .Field("nitro", &VehicleController::nitro)
        .Field("readButtons", &VehicleController::readButtons)
        .Method("ApplyTuning", &VehicleController::ApplyTuning);
}

void VehicleController::ApplyTuning(std::string kind) {
    const Tuning* t = TuningFor(kind);
    if (!t) {
        Log::Warning("[vehicle] unknown vehicle kind '", kind, "' on '", GetGameObject().Path(), "': using car");
        kind = "car";
        t = TuningFor(kind);
    }
    vehicleKind = kind;
    mass = t->mass;
    maxEngineForce = t->engine;
    maxBrakeForce = t->brake;
    maxSteerDegrees = t->steer;
    wheelRadius = t->radius;
    suspensionRest = t->rest;
    chassisSize = t->chassis;
    wheelPositions = WheelsFrom(t->wheel);
    if (auto* rb = GetGameObject().GetComponent<Rigidbody>()) rb->mass = mass;
}

VehicleController& VehicleController::AttachTrailer(float length, float trailerMass) {
    const Transform& t = GetTransform();
    const float rear = chassisSize.z * 0.5f;
    const float gap = 0.5f;
    const float hitchHeight = -chassisSize.y * 0.25f;
    length = std::max(length, 2.0f);
    GameObject& object = GetWorld().CreateObject(GetGameObject().Name() + " Trailer");
    object.GetTransform().SetPositionAndRotation(t.TransformPoint({0, 0, -(rear + gap + length * 0.5f)}), t.Rotation());
    auto& trailer = object.AddComponent<VehicleController>();
    trailer.vehicleKind = "trailer";
    trailer.readButtons = false;
    trailer.engineRunning = false;
    trailer.maxEngineForce = 0;
    trailer.nitrous = 0;
    trailer.mass = trailerMass;
    trailer.maxBrakeForce = maxBrakeForce;
    trailer.wheelRadius = wheelRadius;
    trailer.suspensionRest = suspensionRest;
    trailer.chassisSize = {chassisSize.x, chassisSize.y * 0.8f, length};
    const float wheelX = wheelPositions.empty() ? chassisSize.x * 0.4f : std::abs(wheelPositions[0].x);
    const float wheelY = wheelPositions.empty() ? -chassisSize.y * 0.4f : wheelPositions[0].y;
    // Only rear wheels: the front of the trailer rides on the hitch.
    trailer.wheelPositions = {{-wheelX, wheelY, -length * 0.35f}, {wheelX, wheelY, -length * 0.35f}};
    object.GetComponent<Rigidbody>()->mass = trailerMass;
    object.GetComponent<BoxCollider>()->size = trailer.chassisSize;
    auto& joint = object.AddComponent<PointJoint>();
    joint.connectedBody = GetGameObject().GetComponent<Rigidbody>();
    joint.anchor = {0, hitchHeight, length * 0.5f + gap * 0.5f};
    joint.connectedAnchor = {0, hitchHeight, -(rear + gap * 0.5f)};
    return trailer;
}

void VehicleController::Awake() {
    if (wheelPositions.empty()) wheelPositions = WheelsFrom(TuningFor("car")->wheel);
    GameObject& object = GetGameObject();
    if (!object.GetComponent<Rigidbody>()) object.AddComponent<Rigidbody>().mass = mass;
    if (!object.GetComponent<BoxCollider>()) object.AddComponent<BoxCollider>().size = chassisSize;
}

float VehicleController::SpeedKmh() const {
    const Rigidbody* rb = GetGameObject().GetComponent<Rigidbody>();
    if (!rb) return 0;
    return glm::dot(rb->Velocity(), GetTransform().Forward()) * 3.6f;
}

VehicleController::Drive VehicleController::ReadDrive() const {
    Drive d;
    if (!canControl) {
        d.brake = 1;
        return d;
    }
    bool race = false, brakeButton = false, left = false, right = false, nitroButton = false;
    if (readButtons) {
        const World& world = GetWorld();
        race = InputButton::IsPressed(world, "race");
        brakeButton = InputButton::IsPressed(world, "brake");
        left = InputButton::IsPressed(world, "left");
        right = InputButton::IsPressed(world, "right");
        nitroButton = InputButton::IsPressed(world, "nitro");
    }
    const float pedal = race ? 1.0f : std::clamp(throttle, -1.0f, 1.0f);
    d.brake = brakeButton ? 1.0f : std::clamp(brake, 0.0f, 1.0f);
    d.steer = std::clamp(std::clamp(steer, -1.0f, 1.0f) + (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), -1.0f, 1.0f);
    d.handbrake = handbrake;
    d.boost = engineRunning && (nitro || nitroButton) && nitrous > 0;
    if (engineRunning) d.engine = pedal * maxEngineForce + (d.boost ? kNitrousBoost * maxEngineForce : 0.0f);
    return d;
}

void VehicleController::BeforePhysicsStep(const BulletStep& step) {
    boosting_ = false;
    wheelsOnGround_ = 0;
    auto* chassis = static_cast<btRigidBody*>(step.body);
    if (Rigidbody* rb = GetGameObject().GetComponent<Rigidbody>(); rb && rb->mass != mass) rb->mass = mass;
    std::unique_ptr<Rig>& rig = rig_.rig;
    if (!chassis || wheelPositions.empty()) {
        rig.reset();
        return;
    }
    if (!rig || rig->bodySerial != step.bodySerial || rig->world != step.dynamicsWorld || rig->wheels != wheelPositions ||
        rig->radius != wheelRadius || rig->rest != suspensionRest) {
        rig = std::make_unique<Rig>();
        auto& world = *static_cast<btDiscreteDynamicsWorld*>(step.dynamicsWorld);
        rig->world = step.dynamicsWorld;
        rig->bodySerial = step.bodySerial;
        rig->wheels = wheelPositions;
        rig->radius = wheelRadius;
        rig->rest = suspensionRest;
        rig->raycaster = std::make_unique<ChassisRaycaster>(world, *chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kSuspensionStiffness;
        tuning.m_suspensionCompression = kDampingCompression;
        tuning.m_suspensionDamping = kDampingRelaxation;
        tuning.m_frictionSlip = kFrictionSlip;
        // Bullet's default caps each wheel's push below a heavy vehicle's weight.
        tuning.m_maxSuspensionForce = std::max(mass, 1.0f) * 50;
        tuning.m_maxSuspensionTravelCm = suspensionRest * 100;
        rig->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, rig->raycaster.get());
        rig->vehicle->setCoordinateSystem(0, 1, 2);
        chassis->setActivationState(DISABLE_DEACTIVATION);

        // Connection points are in the body's frame, whose origin is the collider's centre.
        const Transform& t = GetTransform();
        const btTransform& pose = chassis->getCenterOfMassTransform();
        const Quat bodyRotation = FromBt(pose.getRotation());
        const Vec3 bodyOrigin = FromBt(pose.getOrigin());
        for (std::size_t i = 0; i < wheelPositions.size(); ++i) {
            const Vec3 local = glm::inverse(bodyRotation) * (t.TransformPoint(wheelPositions[i]) - bodyOrigin);
            btWheelInfo& wheel = rig->vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                        suspensionRest, wheelRadius, tuning, i < 2);
            wheel.m_rollInfluence = kRollInfluence;
        }
    }

    Drive d = ReadDrive();
    if (d.boost) {
        nitrous = std::max(0.0f, nitrous - kNitrousPerSecond * step.seconds);
        boosting_ = true;
    }
    btRaycastVehicle& vehicle = *rig->vehicle;
    const int wheels = vehicle.getNumWheels();
    const float steerRadians = glm::radians(d.steer * maxSteerDegrees);
    const bool coasting = d.engine == 0 && d.brake == 0;
    for (int i = 0; i < wheels; ++i) {
        const bool front = i < 2;
        float brakeShare = d.brake;
        if (d.handbrake && !front) brakeShare = 1;
        if (coasting) brakeShare = std::max(brakeShare, kCoastingDrag);
        // Bullet takes the brake as the most impulse the wheel may spend in this step.
        vehicle.setBrake(brakeShare * maxBrakeForce * step.seconds, i);
        // Bullet ignores the brake of a wheel with engine force, so a braked wheel gets none.
        const bool braked = d.brake > 0 || (d.handbrake && !front);
        vehicle.applyEngineForce(braked ? 0 : d.engine / float(wheels), i);
        vehicle.setSteeringValue(front ? steerRadians : 0, i);
    }
    chassis->activate(true);
    vehicle.updateVehicle(step.seconds);
    for (int i = 0; i < wheels; ++i) {
        if (vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
    }
}

void DrivingCamera::Describe(Schema<DrivingCamera>& s) {
    s.Field("target", &DrivingCamera::target)
        .Field("followEnabled", &DrivingCamera::followEnabled)
        .Field("distance", &DrivingCamera::distance)
        .Field("height", &DrivingCamera::height)
        .Field("farClip", &DrivingCamera::farClip)
        .Field("smoothing", &DrivingCamera::smoothing)
        .Method("SetTarget", &DrivingCamera::SetTargetObject)
        .Method("SnapToTarget", &DrivingCamera::SnapToTarget);
}

void DrivingCamera::SetTargetObject(GameObject* object) {
    target = object ? object->GetComponent<VehicleController>() : nullptr;
}

Vec3 DrivingCamera::DesiredPosition() const {
    const VehicleController* vehicle = target.Get();
    if (!vehicle) return GetTransform().Position();
    const Transform& t = vehicle->GetTransform();
    // Behind on the ground plane, so a vehicle pitching or rolling does not swing the camera.
    Vec3 forward = t.Forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : kForward;
    return t.Position() - forward * distance + kUp * height;
}

void DrivingCamera::SnapToTarget() {
    const VehicleController* vehicle = target.Get();
    if (!vehicle) return;
    Transform& t = GetTransform();
    t.SetPosition(DesiredPosition());
    t.LookAt(vehicle->GetTransform().Position());
}

void DrivingCamera::LateUpdate() {
    const VehicleController* vehicle = target.Get();
    if (!followEnabled || !vehicle) return;
    Transform& t = GetTransform();
    const float blend = smoothing > 0 ? 1 - std::exp(-smoothing * Time().Delta()) : 1.0f;
    t.SetPosition(glm::mix(t.Position(), DesiredPosition(), blend));
    const Vec3 focus = vehicle->GetTransform().Position();
    if (glm::length(focus - t.Position()) > 1e-4f) t.LookAt(focus);
}

}  // namespace engine

ENGINE_REGISTER(engine::VehicleController)
ENGINE_REGISTER(engine::DrivingCamera)
