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
// Off the throttle a vehicle slows by rolling resistance, and by engine braking while its engine
// runs (m/s²): a car let go of at town speed stops within a few of its lengths.
constexpr float kRollingResistance = 0.3f;
constexpr float kEngineBraking = 4.2f;
// The engine's force fades out over this last share of the top speed.
constexpr float kTopSpeedFade = 0.15f;
// A boost lets the engine past its top speed by this share.
constexpr float kNitrousTopSpeed = 1.3f;
// Below this forward speed the brake pedal engages reverse, whose force is this share of the
// engine's.
constexpr float kReverseEngageKmh = 2;
constexpr float kReverseForce = 0.7f;
// Brake balance: the front axle's share. A braked wheel asks for at most this share of its load,
// so it keeps rolling (and the tyre keeps its side grip) instead of locking: about 0.9 g.
constexpr float kFrontBrakeShare = 0.6f;
constexpr float kAntiLockGrip = 0.9f;
// The handbrake takes the rear wheels' grip down to this, so they slide.
constexpr float kHandbrakeSlip = 0.3f;
// Steering: the wheels turn at most this much of full lock a second; full lock up to the first
// speed, fading to the least share at the second.
constexpr float kSteerRate = 4;
constexpr float kFullLockKmh = 15;
constexpr float kLeastLockKmh = 100;
constexpr float kLeastLock = 0.35f;
// Like kRollInfluence for pitch: the share of the pitching the tyres' pushing and braking give.
constexpr float kPitchInfluence = 0.3f;
// The chassis's up axis below this height (of 1) means it lies on its side or roof.
constexpr float kOnItsSide = 0.5f;
constexpr float kGravity = 9.81f;
// A wheel in the air keeps turning and slows by this share a second (as a spun wheel does).
constexpr float kLooseWheelDamping = 1.5f;
constexpr float kTwoPi = 6.28318531f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Tuning {
    float mass, engine, brake, steer, top, reverse, radius, rest;
    Vec3 chassis;
    Vec3 wheel;  // the front right wheel; the others mirror it
};

const Tuning* TuningFor(const std::string& kind) {
    static const Tuning quad{300, 2200, 1500, 35, 65, 15, 0.30f, 0.25f, {1.2f, 0.6f, 2.0f}, {0.5f, -0.2f, 0.7f}};
    static const Tuning car{1200, 6000, 5000, 30, 95, 20, 0.35f, 0.35f, {1.8f, 0.8f, 4.0f}, {0.8f, -0.3f, 1.3f}};
    static const Tuning van{2000, 9000, 8000, 28, 90, 18, 0.40f, 0.40f, {2.0f, 1.6f, 4.8f}, {0.9f, -0.6f, 1.6f}};
    static const Tuning truck{6000, 24000, 20000, 25, 70, 15, 0.50f, 0.45f, {2.4f, 2.4f, 7.0f}, {1.0f, -1.0f, 2.5f}};
    if (kind == "quad") return &quad;
    if (kind == "car") return &car;
    if (kind == "van") return &van;
    if (kind == "truck") return &truck;
    return nullptr;
}

// How much of the engine's force is left at SPEEDKMH along the way it pushes, below TOPKMH.
float EngineShare(float speedKmh, float topKmh) {
    if (topKmh <= 0) return 1;
    return std::clamp((topKmh - speedKmh) / (kTopSpeedFade * topKmh), 0.0f, 1.0f);
}

// The share of full lock left at SPEEDKMH.
float LockShare(float speedKmh) {
    const float t = std::clamp((std::abs(speedKmh) - kFullLockKmh) / (kLeastLockKmh - kFullLockKmh), 0.0f, 1.0f);
    return 1 - t * (1 - kLeastLock);
}

std::vector<Vec3> WheelsFrom(const Vec3& frontRight) {
    const Vec3 w = frontRight;
    return {{-w.x, w.y, w.z}, {w.x, w.y, w.z}, {-w.x, w.y, -w.z}, {w.x, w.y, -w.z}};
}

// Where the ray FROM..TO enters BOX (its fraction and the world normal of the face it crosses);
// false when it misses or starts inside. Bullet's general convex ray test loses its footing on
// boxes hundreds of metres across (the town's ground is one), and a wheel's short ray then misses
// or lands a little off, so boxes are hit here exactly, slab by slab.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btCollisionObject& object, const btBoxShape& box,
                  btScalar& fraction, btVector3& normal) {
    const btTransform& pose = object.getWorldTransform();
    const btVector3 a = pose.invXform(from);
    const btVector3 b = pose.invXform(to);
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 d = b - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? -1 : 1;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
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
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                if (other->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
                btScalar fraction = 1;
                btVector3 normal;
                if (RayEntersBox(m_rayFromWorld, m_rayToWorld, *other,
                                 *static_cast<const btBoxShape*>(other->getCollisionShape()), fraction, normal) &&
                    fraction < box.fraction) {
                    box = {fraction, normal, other};
                }
                return false;
            }
            struct BoxHit {
                btScalar fraction = 1;
                btVector3 normal{0, 1, 0};
                const btCollisionObject* object = nullptr;
            };
            const btCollisionObject& self;
            mutable BoxHit box;
        };
        Ray ray(from, to, chassis_);
        if (const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle()) {
            ray.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            ray.m_collisionFilterMask = proxy->m_collisionFilterMask;
        }
        world_.rayTest(from, to, ray);
        if (ray.box.object && (!ray.hasHit() || ray.box.fraction < ray.m_closestHitFraction)) {
            ray.m_collisionObject = ray.box.object;
            ray.m_closestHitFraction = ray.box.fraction;
            ray.m_hitNormalWorld = ray.box.normal;
            ray.m_hitPointWorld = from.lerp(to, ray.box.fraction);
        }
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
        .Field("topSpeedKmh", &VehicleController::topSpeedKmh)
        .Field("reverseSpeedKmh", &VehicleController::reverseSpeedKmh)
        .Field("wheelRadius", &VehicleController::wheelRadius)
        .Field("suspensionRest", &VehicleController::suspensionRest)
        .Field("chassisSize", &VehicleController::chassisSize)
        .Field("wheelPositions", &VehicleController::wheelPositions)
        .Field("reverseLights", &VehicleController::reverseLights)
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
    topSpeedKmh = t->top;
    reverseSpeedKmh = t->reverse;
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

void VehicleController::Update() {
    for (const Ref<GameObject>& light : reverseLights) {
        if (GameObject* object = light.Get(); object && object->ActiveSelf() != reversing_) object->SetActive(reversing_);
    }
}

const VehicleController* VehicleController::Tower() const {
    const PointJoint* joint = GetGameObject().GetComponent<PointJoint>();
    if (!joint || !joint->enabled) return nullptr;
    const Rigidbody* body = joint->connectedBody.Get();
    return body ? body->GetGameObject().GetComponent<VehicleController>() : nullptr;
}

VehicleController::Drive VehicleController::ReadDrive(float forwardKmh) {
    Drive d;
    if (!canControl) {
        d.brake = 1;
        reversing_ = false;
        return d;
    }
    bool race = false, pedal = false, left = false, right = false, nitroButton = false;
    if (readButtons) {
        const World& world = GetWorld();
        race = InputButton::IsPressed(world, "race");
        pedal = InputButton::IsPressed(world, "brake");
        left = InputButton::IsPressed(world, "left");
        right = InputButton::IsPressed(world, "right");
        nitroButton = InputButton::IsPressed(world, "nitro");
    }
    float drive = race ? 1.0f : std::clamp(throttle, -1.0f, 1.0f);
    d.brake = std::clamp(brake, 0.0f, 1.0f);
    if (pedal && race) {
        d.brake = 1;
    } else if (pedal) {
        // Once in reverse the pedal stays the reverse pedal until it is let go of.
        if (reversing_ || forwardKmh < kReverseEngageKmh) {
            drive = -1;
        } else {
            d.brake = 1;
        }
    }
    reversing_ = drive < 0 && d.brake == 0;
    d.steer = std::clamp(std::clamp(steer, -1.0f, 1.0f) + (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), -1.0f, 1.0f);
    d.handbrake = handbrake;
    d.boostAsked = nitro || nitroButton;
    d.boost = engineRunning && drive >= 0 && d.boostAsked && nitrous > 0;
    if (engineRunning) {
        if (drive < 0) {
            d.engine = drive * kReverseForce * maxEngineForce * EngineShare(-forwardKmh, reverseSpeedKmh);
        } else {
            const float top = d.boost ? topSpeedKmh * kNitrousTopSpeed : topSpeedKmh;
            d.engine = (drive + (d.boost ? kNitrousBoost : 0.0f)) * maxEngineForce * EngineShare(forwardKmh, top);
        }
    }
    if (drive == 0 && d.brake == 0 && !d.boost) d.coast = kRollingResistance + (engineRunning ? kEngineBraking : 0.0f);
    if (const VehicleController* tower = Tower()) {
        d.brake = std::max(d.brake, tower->appliedBrake_);
        d.coast = d.brake > 0 ? 0.0f : std::max(d.coast, tower->appliedCoast_);
    }
    return d;
}

void VehicleController::PutBackOnWheels(void* body) {
    auto* chassis = static_cast<btRigidBody*>(body);
    btTransform pose = chassis->getWorldTransform();
    const btVector3 forward = pose.getBasis().getColumn(2);
    const float heading = std::hypot(forward.x(), forward.z()) > 0.1f ? std::atan2(forward.x(), forward.z()) : 0.0f;
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), heading));
    // High enough that the wheels come down on the ground from above whatever it lay on.
    const float lift = std::max({chassisSize.x, chassisSize.y, chassisSize.z}) * 0.5f + suspensionRest + wheelRadius;
    pose.setOrigin(pose.getOrigin() + btVector3(0, lift, 0));
    chassis->setWorldTransform(pose);
    chassis->setInterpolationWorldTransform(pose);
    chassis->setLinearVelocity(btVector3(0, 0, 0));
    chassis->setAngularVelocity(btVector3(0, 0, 0));
    Log::Info("[vehicle] '", GetGameObject().Path(), "' lay on its roof or side for ", kUnflipSeconds,
              " s: put back on its wheels");
}

void VehicleController::BeforePhysicsStep(const BulletStep& step) {
    const int wheelsBefore = wheelsOnGround_;
    boosting_ = false;
    wheelsOnGround_ = 0;
    auto* chassis = static_cast<btRigidBody*>(step.body);
    if (Rigidbody* rb = GetGameObject().GetComponent<Rigidbody>(); rb && rb->mass != mass) rb->mass = mass;
    std::unique_ptr<Rig>& rig = rig_.rig;
    if (!chassis || wheelPositions.empty()) {
        rig.reset();
        wheelStates_.clear();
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

    const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
    if (basis.getColumn(1).y() < kOnItsSide && wheelsBefore < 2) {
        upsideSeconds_ += step.seconds;
        if (upsideSeconds_ >= kUnflipSeconds) {
            upsideSeconds_ = 0;
            PutBackOnWheels(chassis);
        }
    } else {
        upsideSeconds_ = 0;
    }

    const float forwardKmh = chassis->getLinearVelocity().dot(basis.getColumn(2)) * 3.6f;
    const Drive d = ReadDrive(forwardKmh);
    if (d.boost) {
        nitrous = std::max(0.0f, nitrous - kNitrousPerSecond * step.seconds);
        boosting_ = true;
    } else if (!d.boostAsked && nitrous < kNitrousMax) {
        nitrous = std::min(kNitrousMax, nitrous + kNitrousRefillPerSecond * step.seconds);
    }
    appliedBrake_ = d.brake;
    appliedCoast_ = d.coast;
    const float steerStep = kSteerRate * step.seconds;
    steerNow_ = std::clamp(d.steer, steerNow_ - steerStep, steerNow_ + steerStep);

    btRaycastVehicle& vehicle = *rig->vehicle;
    const int wheels = vehicle.getNumWheels();
    const float steerRadians = glm::radians(steerNow_ * maxSteerDegrees * LockShare(forwardKmh));
    const int front = std::min(wheels, 2);
    const int rear = wheels - front;
    const float totalBrake = d.brake * maxBrakeForce * float(wheels);
    for (int i = 0; i < wheels; ++i) {
        btWheelInfo& info = vehicle.getWheelInfo(i);
        const bool isFront = i < 2;
        const bool handbraked = d.handbrake && !isFront;
        // The load the wheel carried in the last step; a wheel just built counts its share.
        const float load = info.m_wheelsSuspensionForce > 0 ? info.m_wheelsSuspensionForce
                                                             : mass * kGravity / float(std::max(wheels, 1));
        const float share = rear == 0 ? 1.0f / float(wheels)
                                      : (isFront ? kFrontBrakeShare / float(front) : (1 - kFrontBrakeShare) / float(rear));
        float force = std::min(totalBrake * share, kAntiLockGrip * load);
        if (handbraked) force = maxBrakeForce;
        if (d.coast > 0 && force == 0) force = mass * d.coast / float(wheels);
        // Bullet takes the brake as the most impulse the wheel may spend in this step.
        vehicle.setBrake(force * step.seconds, i);
        info.m_frictionSlip = handbraked ? kHandbrakeSlip : kFrictionSlip;
        // Bullet ignores the brake of a wheel with engine force, so a braked wheel gets none.
        const bool braked = d.brake > 0 || handbraked;
        vehicle.applyEngineForce(braked ? 0 : d.engine / float(wheels), i);
        vehicle.setSteeringValue(isFront ? steerRadians : 0, i);
    }
    chassis->activate(true);
    const btVector3 velocityBefore = chassis->getLinearVelocity();
    vehicle.updateVehicle(step.seconds);
    TrackWheels(chassis, steerRadians, d.handbrake, step.seconds);
    float depth = 0;
    for (int i = 0; i < wheels; ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact) continue;
        ++wheelsOnGround_;
        depth += (chassis->getCenterOfMassPosition() - info.m_raycastInfo.m_contactPointWS).dot(basis.getColumn(1));
    }
    // Bullet pushes and brakes at the tyres' contact, far below the chassis's centre, which would
    // stand a short vehicle on its nose under hard braking: the pitch this gives is taken mostly
    // back, as if the push acted nearer the centre.
    if (wheelsOnGround_ > 0 && chassis->getInvMass() > 0) {
        const float push = (chassis->getLinearVelocity() - velocityBefore).dot(basis.getColumn(2)) / chassis->getInvMass();
        const float below = depth / float(wheelsOnGround_);
        chassis->applyTorqueImpulse(basis.getColumn(0) * ((1 - kPitchInfluence) * below * push));
    }
}

void VehicleController::TrackWheels(void* body, float steerRadians, bool handbrake, float seconds) {
    const auto* chassis = static_cast<const btRigidBody*>(body);
    const btRaycastVehicle& vehicle = *rig_.rig->vehicle;
    const auto wheels = static_cast<std::size_t>(vehicle.getNumWheels());
    wheelStates_.resize(wheels);
    wheelRates_.resize(wheels, 0.0f);
    const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
    const Vec3 up = FromBt(basis.getColumn(1));
    const Vec3 forward = FromBt(basis.getColumn(2));
    for (std::size_t i = 0; i < wheels; ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(static_cast<int>(i));
        WheelState& state = wheelStates_[i];
        state.steerRadians = i < 2 ? steerRadians : 0.0f;
        state.grounded = info.m_raycastInfo.m_isInContact;
        float& rate = wheelRates_[i];
        if (handbrake && i >= 2) {
            rate = 0;
        } else if (state.grounded) {
            const Vec3 contact = FromBt(info.m_raycastInfo.m_contactPointWS);
            const Vec3 velocity = FromBt(chassis->getVelocityInLocalPoint(ToBt(contact) - chassis->getCenterOfMassPosition()));
            const Vec3 heading = glm::angleAxis(state.steerRadians, up) * forward;
            rate = glm::dot(velocity, heading) / std::max(wheelRadius, 0.01f);
        } else {
            rate *= std::exp(-kLooseWheelDamping * seconds);
        }
        state.spinRadians = std::fmod(state.spinRadians + rate * seconds, kTwoPi);
        if (state.spinRadians < 0) state.spinRadians += kTwoPi;
    }
}

void DrivingCamera::Describe(Schema<DrivingCamera>& s) {
    s.Field("target", &DrivingCamera::target)
        .Field("followEnabled", &DrivingCamera::followEnabled)
        .Field("distance", &DrivingCamera::distance)
        .Field("height", &DrivingCamera::height)
        .Field("farClip", &DrivingCamera::farClip)
        .Field("smoothing", &DrivingCamera::smoothing)
        .Field("blockingLayers", &DrivingCamera::blockingLayers)
        .Field("collisionRadius", &DrivingCamera::collisionRadius)
        .Field("recoverSpeed", &DrivingCamera::recoverSpeed)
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
    following_ = false;
}

void DrivingCamera::LateUpdate() {
    const VehicleController* vehicle = target.Get();
    if (!followEnabled || !vehicle) {
        following_ = false;
        return;
    }
    Transform& t = GetTransform();
    // Moved by someone else since the last frame (a cut, a snap): follow on from there.
    if (!following_ || t.Position() != written_) {
        follow_ = t.Position();
        pulled_ = false;
        following_ = true;
    }
    const float dt = Time().Delta();
    const float blend = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1.0f;
    follow_ = glm::mix(follow_, DesiredPosition(), blend);

    const Vec3 focus = vehicle->GetTransform().Position();
    Vec3 position = follow_;
    // Cast from above the target's centre, so the ground it stands on is never in the way.
    const Vec3 pivot = focus + kUp * std::min(height, 1.0f);
    const Vec3 away = follow_ - pivot;
    const float length = glm::length(away);
    auto* physics = dynamic_cast<PhysicsWorld*>(GetWorld().Plugged(World::Slot::Physics));
    if (physics && length > 1e-3f) {
        std::uint32_t mask = 0;
        for (int layer : blockingLayers) {
            if (layer >= 0 && layer < 32) mask |= 1u << layer;
        }
        const Vec3 way = away / length;
        RaycastHit hit;
        const float free = physics->SphereCast(pivot, collisionRadius, way, length, hit, mask) ? hit.distance : length;
        // In at once, so the camera never shows the inside of a wall; out again smoothly.
        if (free < (pulled_ ? reach_ : length)) {
            reach_ = free;
            pulled_ = true;
        } else if (pulled_) {
            reach_ += (free - reach_) * (recoverSpeed > 0 ? 1 - std::exp(-recoverSpeed * dt) : 1.0f);
            if (reach_ >= length - 0.01f) pulled_ = false;
        }
        if (pulled_) position = pivot + way * reach_;
    } else {
        pulled_ = false;
    }
    t.SetPosition(position);
    written_ = t.Position();
    if (glm::length(focus - t.Position()) > 1e-4f) t.LookAt(focus);
}

}  // namespace engine

ENGINE_REGISTER(engine::VehicleController)
ENGINE_REGISTER(engine::DrivingCamera)
