#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Counts across worlds, so a serial never names a body of an earlier PhysicsWorld. Main thread only.
std::uint64_t bodiesMade = 0;

// Bullet keeps points up to its breaking distance in a manifold; only these count as touching.
constexpr btScalar kTouching = 1e-3f;

std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// Everything the Bullet shape was built from; a change rebuilds the body.
struct ShapeKey {
    int kind = -1;
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};  // box size, or (radius, height, direction)
    Vec3 scale{1, 1, 1};
    ObjectId mesh;
    Motion motion = Motion::Static;
    bool trigger = false;
    int layer = 0;
    float mass = 0;
    bool gravity = true;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

struct Body {
    Ref<Collider> collider;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // the one driving this body, if any
    bool objectHasRigidbody = false;
    ShapeKey key;
    Vec3 offset{0, 0, 0};  // the scaled centre, in the object's frame
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    const Mesh* mesh = nullptr;
    std::unique_ptr<btRigidBody> body;
    Vec3 lastPosition{0, 0, 0};
    Quat lastRotation{1, 0, 0, 0};
    btVector3 velocityBefore{0, 0, 0};
    std::uint64_t serial = 0;  // unique per body made, for PhysicsAttachment
};

Body* BodyOf(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }

// Between steps a body can outlive its collider's part in the scene; queries skip such bodies.
bool Queryable(const Body* b) {
    const Collider* c = b ? b->collider.Get() : nullptr;
    return c && c->enabled && b->object->ActiveInHierarchy();
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The hooks run over a copy of the object's behaviours (a hook may add or take some), made in
// SCRATCH, a list the caller keeps so that a contact costs no allocation.
template <typename F>
void EachRunning(GameObject& object, std::vector<Behaviour*>& scratch, F&& f) {
    scratch.clear();
    for (const auto& c : object.Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !c->Destroyed()) scratch.push_back(b);
    }
    for (Behaviour* b : scratch) {
        if (b->Runs()) f(*b);
    }
}

// Ray results keep the triangle of the nearest hit so its texture coordinate can be found.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!Queryable(b) || !(layerMask & (1u << b->key.layer))) return false;
        return hitTriggers || !b->key.trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    int triangle = -1;
};

// A query's hit on B, unless B's collider has gone.
bool FillHit(const Body* b, const btVector3& point, const btVector3& normal, float distance, RaycastHit& hit) {
    if (!b || !b->collider) return false;
    hit = RaycastHit{};
    hit.collider = b->collider.Get();
    hit.object = b->object;
    hit.point = FromBt(point);
    hit.normal = glm::normalize(FromBt(normal));
    hit.distance = distance;
    return true;
}

struct NearestSweep : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return Queryable(b) && (layerMask & (1u << b->key.layer)) && !b->key.trigger;
    }
    std::uint32_t layerMask;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(std::uint32_t mask, std::vector<Collider*>& into) : layerMask(mask), found(into) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return Queryable(b) && (layerMask & (1u << b->key.layer));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > kTouching) return 0;
        for (const btCollisionObjectWrapper* w : {a, b}) {
            if (Body* body = BodyOf(w->getCollisionObject())) {
                if (Collider* c = body->collider.Get(); c && std::find(found.begin(), found.end(), c) == found.end()) {
                    found.push_back(c);
                }
            }
        }
        return 0;
    }
    std::uint32_t layerMask;
    std::vector<Collider*>& found;
};

// Bullet's own step walks every object it holds several times (their bounds, the kinematic
// states, the islands), and a town holds about a thousand static bodies that never change between
// the steps that move them. These walk the bodies that can move only, in the order Bullet's walks
// would meet them, so that a step gives the very same results and its cost follows what moves.
// A static body's bounds are worked out when it is made or moved (FollowTransform).
class Islands final : public btSimulationIslandManager {
public:
    explicit Islands(const btAlignedObjectArray<btRigidBody*>& movers) : movers_(movers) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        Order();
        int index = 0;
        for (btRigidBody* body : ordered_) {
            if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btRigidBody* body : ordered_) {
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }

private:
    // The movers in the world's own order (its list is reordered when a body leaves).
    void Order() {
        ordered_.clear();
        for (int i = 0; i < movers_.size(); ++i) ordered_.push_back(movers_[i]);
        std::sort(ordered_.begin(), ordered_.end(),
                  [](const btRigidBody* a, const btRigidBody* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
    }

    const btAlignedObjectArray<btRigidBody*>& movers_;
    std::vector<btRigidBody*> ordered_;
};

class Dynamics final : public btDiscreteDynamicsWorld {
public:
    Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), islands_(m_nonStaticRigidBodies) {
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
        // Two static bodies never make a pair: neither moves, and neither is told of the other.
        getPairCache()->setOverlapFilterCallback(&filter_);
    }

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
    }

    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
        }
    }

private:
    struct NoStaticPairs final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
                return false;
            }
            return !(static_cast<const btCollisionObject*>(a->m_clientObject)->isStaticObject() &&
                     static_cast<const btCollisionObject*>(b->m_clientObject)->isStaticObject());
        }
    };
    Islands islands_;
    NoStaticPairs filter_;
};

}  // namespace

struct PhysicsWorld::Impl {
    LayerMatrix collides;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics world{&dispatcher, &broadphase, &solver, &configuration};
    std::unordered_map<std::uint64_t, std::unique_ptr<Body>> bodies;
    std::uint64_t stamp = 0;

    // What the step keeps of one object that has colliders, a Rigidbody, joints or attachments,
    // so that it never has to search the world: the world notes which objects changed, and
    // only those are looked at again.
    struct Tracked {
        GameObject* object = nullptr;
        std::uint64_t key = 0;
        std::vector<Collider*> colliders;
        std::vector<std::uint64_t> colliderKeys;  // kept apart: a destroyed collider has no Id to ask
        std::vector<int> kinds;
        std::vector<Body*> bodyOf;  // the body of each collider, or null
        Rigidbody* rigidbody = nullptr;
        std::vector<PointJoint*> joints;
        std::vector<PhysicsAttachment*> attachments;
        bool gone = false;
        // Its transform moved while the checks were stale (they take it from here when made).
        bool moved = false;
        bool queued = false;  // in movedStatics
        std::uint32_t check = 0;  // where its colliders' checks start, while it has colliders
    };
    std::vector<std::unique_ptr<Tracked>> tracked;  // in the order they were first seen
    // What the step compares each collider with, one after another in the order of the tracked
    // objects and their colliders, so that the walk over them reads this list front to back and,
    // of each collider, only its own fields and its object's: the body's key and pointers are
    // copies kept here, and the world scale is asked only of objects whose transforms moved
    // (a watched transform lists itself whenever its world values change, scale included).
    // Made again whenever an object is taken in, let go or noted as changed by the world, which
    // it is whenever its layer or whether it is active in the hierarchy changes: so both are
    // kept here too.
    struct Check {
        Collider* collider = nullptr;
        Body* body = nullptr;  // as tracked->bodyOf[its index]
        Tracked* tracked = nullptr;
        Rigidbody* rigidbody = nullptr;  // the object's
        Rigidbody* driver = nullptr;     // as body->rigidbody
        // Of body->key, what the step compares when the transform did not move (kept small:
        // the walk is a stream through these).
        Vec3 center{0, 0, 0};
        Vec3 size{0, 0, 0};
        ObjectId mesh;
        float mass = 0;
        std::uint32_t colliders = 0;  // on an object's first check: how many it has; else 0
        std::int8_t kind = -1;
        std::uint8_t layer = 0;     // the object's
        std::uint8_t keyLayer = 0;  // the body's
        Motion motion = Motion::Static;
        bool trigger = false;
        bool gravity = true;
        bool moved = true;   // its transform moved since the last step compared it
        bool active = false;  // the object's ActiveInHierarchy
        bool objectHasRigidbody = false;  // as body->objectHasRigidbody

        void Mirror(const ShapeKey& key) {
            center = key.center;
            size = key.size;
            mesh = key.mesh;
            mass = key.mass;
            keyLayer = std::uint8_t(key.layer);
            motion = key.motion;
            trigger = key.trigger;
            gravity = key.gravity;
        }
    };
    std::vector<Check> checks;
    bool checksStale = true;
    // A step compares every collider only when the checks were made again or some collider was
    // written since the last step (colliderFieldWrites); otherwise it looks at the objects with a
    // Rigidbody (MOVERS: where their first checks start) and the static ones whose transforms
    // moved (MOVEDSTATICS, likewise), so that a static collider nobody touched costs nothing.
    std::vector<std::uint32_t> movers, movedStatics, groups;
    std::uint64_t writesSeen = ~std::uint64_t{0};
    std::unordered_map<std::uint64_t, Tracked*> trackedBy;  // by object key
    bool anyGone = false;
    std::size_t withJoints = 0, withAttachments = 0;
    // The tracked objects with joints, and those with attachments, in the order of TRACKED: the
    // step walks these, not every object it keeps. Made again when one gains or loses either.
    std::vector<Tracked*> jointed, attached;
    bool partsStale = false;
    World* following = nullptr;  // the world whose changes are taken in
    std::vector<Body*> moving;   // this step's kinematic and dynamic bodies
    std::vector<std::pair<const Rigidbody*, Body*>> driven;
    // Static bodies sleep, so that a step does not work out again the bounds of what cannot move;
    // one made or moved since the last step is awake for that one step, so that it meets what
    // sleeps there too, and goes back to sleep after it.
    std::vector<btRigidBody*> wokenStatics;

    // A joint's constraint, kept while both bodies it was made for live.
    struct Joint {
        std::unique_ptr<btPoint2PointConstraint> constraint;
        std::uint64_t a = 0, b = 0;  // body serials
        Vec3 anchor{0, 0, 0}, connectedAnchor{0, 0, 0};
        std::uint64_t seen = 0;
    };
    std::unordered_map<std::uint64_t, Joint> joints;

    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairState> pairs;

    ~Impl() {
        Unjoin();
        for (auto& [key, body] : bodies) world.removeRigidBody(body->body.get());
    }

    // Which shape C is, found once when its object is taken in (no cast on the step's path).
    static int KindOf(const Collider& c) {
        if (dynamic_cast<const BoxCollider*>(&c)) return 0;
        if (dynamic_cast<const SphereCollider*>(&c)) return 1;
        if (dynamic_cast<const CapsuleCollider*>(&c)) return 2;
        if (dynamic_cast<const MeshCollider*>(&c)) return 3;
        return -1;
    }

    // SCALE: the object's world scale; LAYER: its layer.
    static ShapeKey KeyFor(const Collider& c, int kind, Vec3 scale, int layer, Motion motion, const Rigidbody* rb) {
        ShapeKey key;
        key.scale = scale;
        key.motion = motion;
        key.trigger = c.isTrigger;
        key.layer = layer;
        key.mass = rb ? rb->mass : 0;
        key.gravity = rb ? rb->useGravity : true;
        key.kind = kind;
        switch (kind) {
        case 0: {
            const auto& box = static_cast<const BoxCollider&>(c);
            key.center = box.center.Value();
            key.size = box.size.Value();
            break;
        }
        case 1: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            key.center = sphere.center.Value();
            key.size = {sphere.radius.Value(), 0, 0};
            break;
        }
        case 2: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            key.center = capsule.center.Value();
            key.size = {capsule.radius.Value(), capsule.height.Value(), float(std::clamp(capsule.direction.Value(), 0, 2))};
            break;
        }
        case 3:
            key.mesh = static_cast<const MeshCollider&>(c).mesh.Value().Id();
            break;
        default:
            break;
        }
        return key;
    }

    // Whether KeyFor would give the body's key again for C at the key's own scale, without making
    // a key, from what CHECK keeps of it: the step asks it of every collider whose transform did
    // not move. The fields KeyFor leaves at their defaults for the kind are equal in both by
    // making, and the kind is the check's own.
    static bool Unchanged(const Collider& c, int kind, int layer, Motion motion, const Rigidbody* rb, const Check& key) {
        if (key.motion != motion || key.trigger != c.isTrigger || key.keyLayer != layer) return false;
        if (key.mass != (rb ? rb->mass : 0) || key.gravity != (rb ? rb->useGravity : true)) return false;
        switch (kind) {
        case 0: {
            const auto& box = static_cast<const BoxCollider&>(c);
            return key.center == box.center.Value() && key.size == box.size.Value();
        }
        case 1: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            return key.center == sphere.center.Value() && key.size == Vec3(sphere.radius.Value(), 0, 0);
        }
        case 2: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            return key.center == capsule.center.Value() &&
                   key.size == Vec3(capsule.radius.Value(), capsule.height.Value(), float(std::clamp(capsule.direction.Value(), 0, 2)));
        }
        case 3:
            return key.mesh == static_cast<const MeshCollider&>(c).mesh.Value().Id();
        default:
            return true;
        }
    }

    // False when the collider cannot be given a shape (a mesh collider without a usable mesh).
    bool BuildShape(Body& b, const Collider& c) {
        const ShapeKey& k = b.key;
        const Vec3 s = glm::abs(k.scale);
        b.offset = k.center * k.scale;
        switch (k.kind) {
        case 0:
            b.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(k.size) * s * 0.5f));
            return true;
        case 1:
            b.shape = std::make_unique<btSphereShape>(k.size.x * std::max({s.x, s.y, s.z}));
            return true;
        case 2: {
            const int axis = int(k.size.z);
            const float radius = k.size.x * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float cylinder = std::max(0.0f, k.size.y * s[axis] - 2 * radius);
            if (axis == 0) b.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 1) b.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else b.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return true;
        }
        case 3: {
            const Mesh* mesh = static_cast<const MeshCollider&>(c).mesh.Value().Get();
            if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) return false;
            for (std::uint32_t i : mesh->indices) {
                if (i >= mesh->positions.size()) return false;
            }
            b.mesh = mesh;
            b.vertices.clear();
            for (const Vec3& p : mesh->positions) {
                const Vec3 scaled = p * k.scale;
                b.vertices.insert(b.vertices.end(), {scaled.x, scaled.y, scaled.z});
            }
            b.indices.assign(mesh->indices.begin(), mesh->indices.end() - mesh->indices.size() % 3);
            b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(b.indices.size() / 3), b.indices.data(), int(3 * sizeof(int)), int(mesh->positions.size()),
                b.vertices.data(), int(3 * sizeof(btScalar)));
            b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
            return true;
        }
        default:
            return false;
        }
    }

    btTransform PoseOf(const Body& b) const {
        const Transform& t = b.object->GetTransform();
        const Quat rotation = t.Rotation();
        return btTransform(ToBt(rotation), ToBt(t.Position() + rotation * b.offset));
    }

    void Remove(Body& b) {
        std::erase(wokenStatics, b.body.get());
        world.removeRigidBody(b.body.get());
    }

    void WakeStatic(btRigidBody& body) {
        if (body.getActivationState() != ISLAND_SLEEPING) return;
        body.setActivationState(ACTIVE_TAG);
        wokenStatics.push_back(&body);
    }

    void SleepStatics() {
        for (btRigidBody* body : wokenStatics) body->setActivationState(ISLAND_SLEEPING);
        wokenStatics.clear();
    }

    std::unique_ptr<Body> Make(Collider& c, const ShapeKey& key, Rigidbody* rb, bool objectHasRigidbody) {
        auto b = std::make_unique<Body>();
        b->collider = &c;
        b->object = &c.GetGameObject();
        b->rigidbody = rb;
        b->objectHasRigidbody = objectHasRigidbody;
        b->key = key;
        b->serial = ++bodiesMade;
        if (!BuildShape(*b, c)) return nullptr;
        btScalar mass = 0;
        btVector3 inertia(0, 0, 0);
        if (key.motion == Motion::Dynamic) {
            mass = std::max(key.mass, 1e-4f);
            b->shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertia);
        info.m_startWorldTransform = PoseOf(*b);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(b.get());
        int flags = b->body->getCollisionFlags();
        if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet flags a massless body static; a kinematic one must lose that flag to be counted
        // among the bodies whose motion it turns into velocity.
        if (key.motion == Motion::Kinematic) {
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        b->body->setCollisionFlags(flags);
        if (!key.gravity) b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(b->body.get(), int(1u << key.layer), int(collides[std::size_t(key.layer)]));
        if (key.motion == Motion::Kinematic) b->body->forceActivationState(DISABLE_DEACTIVATION);
        // Bullet puts a static body to sleep as it is added: wake it for its first step.
        if (key.motion == Motion::Static) WakeStatic(*b->body);
        if (!key.gravity) b->body->setGravity(btVector3(0, 0, 0));
        if (rb && key.motion == Motion::Dynamic) b->body->setLinearVelocity(ToBt(rb->velocity_));
        Transform& t = b->object->GetTransform();
        b->lastPosition = t.Position();
        b->lastRotation = t.Rotation();
        t.SetWatched(true);
        return b;
    }

    // The collider a Rigidbody drives: its object's first solid one, else its first one.
    static Collider* Driven(const std::vector<Collider*>& colliders) {
        for (Collider* c : colliders) {
            if (!c->isTrigger && c->enabled) return c;
        }
        for (Collider* c : colliders) {
            if (c->enabled) return c;
        }
        return nullptr;
    }

    void RemoveBody(Tracked& t, std::size_t i) {
        if (!t.bodyOf[i]) return;
        const auto found = bodies.find(t.colliderKeys[i]);
        if (found != bodies.end()) {
            Remove(*found->second);
            bodies.erase(found);
        }
        t.bodyOf[i] = nullptr;
    }

    void Untrack(Tracked& t) {
        checksStale = true;
        for (std::size_t i = 0; i < t.colliders.size(); ++i) RemoveBody(t, i);
        withJoints -= !t.joints.empty();
        withAttachments -= !t.attachments.empty();
        partsStale = partsStale || !t.joints.empty() || !t.attachments.empty();
        t.gone = true;
        trackedBy.erase(t.key);
        anyGone = true;
    }

    // Takes OBJECT's physics components in afresh: bodies of colliders it no longer has go.
    void Track(GameObject& object) {
        const std::uint64_t key = KeyOf(object.Id());
        std::vector<Collider*> colliders = object.GetComponents<Collider>();
        Rigidbody* rb = object.GetComponent<Rigidbody>();
        std::vector<PointJoint*> joints = object.GetComponents<PointJoint>();
        std::vector<PhysicsAttachment*> attachments = object.GetComponents<PhysicsAttachment>();
        const auto found = trackedBy.find(key);
        Tracked* t = found == trackedBy.end() ? nullptr : found->second;
        if (colliders.empty() && !rb && joints.empty() && attachments.empty()) {
            if (t) Untrack(*t);
            return;
        }
        // An object already on the checks that keeps as many colliders, and stays with or without
        // a Rigidbody, has its checks made again where they are (a pooled car placed or taken off);
        // anything else makes the whole list again. Objects the world notes without physics parts
        // (a widget shown) change nothing here.
        const bool hadChecks = t && !checksStale && !t->colliders.empty();
        const std::size_t hadColliders = t ? t->colliders.size() : 0;
        const bool wasMover = t && t->rigidbody;
        std::vector<std::uint64_t> keys;
        std::vector<Body*> bodyOf(colliders.size(), nullptr);
        for (std::size_t i = 0; i < colliders.size(); ++i) keys.push_back(KeyOf(colliders[i]->Id()));
        if (t) {
            for (std::size_t i = 0; i < t->colliders.size(); ++i) {
                const auto kept = std::find(keys.begin(), keys.end(), t->colliderKeys[i]);
                if (kept == keys.end()) {
                    RemoveBody(*t, i);
                } else {
                    bodyOf[std::size_t(kept - keys.begin())] = t->bodyOf[i];
                }
            }
            withJoints -= !t->joints.empty();
            withAttachments -= !t->attachments.empty();
            partsStale = partsStale || !t->joints.empty() || !t->attachments.empty();
        } else {
            tracked.push_back(std::make_unique<Tracked>());
            t = tracked.back().get();
            t->object = &object;
            t->key = key;
            trackedBy[key] = t;
        }
        t->kinds.clear();
        for (const Collider* c : colliders) t->kinds.push_back(KindOf(*c));
        t->colliders = std::move(colliders);
        t->colliderKeys = std::move(keys);
        t->bodyOf = std::move(bodyOf);
        t->rigidbody = rb;
        t->joints = std::move(joints);
        t->attachments = std::move(attachments);
        withJoints += !t->joints.empty();
        withAttachments += !t->attachments.empty();
        partsStale = partsStale || !t->joints.empty() || !t->attachments.empty();
        if (hadChecks && t->colliders.size() == hadColliders && (t->rigidbody != nullptr) == wasMover) {
            for (std::size_t i = 0; i < t->colliders.size(); ++i) {
                checks[t->check + i] = Check{};  // compared afresh, as moved
                Fill(checks[t->check + i], *t, i);
            }
            if (!t->rigidbody && !t->queued) {
                t->queued = true;
                movedStatics.push_back(t->check);
            }
        } else {
            checksStale = true;
        }
    }

    // The check of T's collider I, but for whether it moved.
    static void Fill(Check& c, Tracked& t, std::size_t i) {
        c.tracked = &t;
        c.collider = t.colliders[i];
        c.rigidbody = t.rigidbody;
        c.body = t.bodyOf[i];
        c.colliders = i == 0 ? std::uint32_t(t.colliders.size()) : 0;
        c.kind = std::int8_t(t.kinds[i]);
        c.active = t.object->ActiveInHierarchy();
        c.layer = std::uint8_t(t.object->Layer());
        if (c.body) {
            c.Mirror(c.body->key);
            c.driver = c.body->rigidbody;
            c.objectHasRigidbody = c.body->objectHasRigidbody;
        }
    }

    // The objects that changed since the last step (every object, the first time).
    void TakeChanges(World& w) {
        if (following != &w) {
            following = &w;
            w.TrackChanges(true);
            w.TakeChanged();
            for (GameObject* object : w.Objects()) Track(*object);
        } else {
            for (const ObjectId id : w.TakeChanged()) {
                auto* object = static_cast<GameObject*>(Object::Resolve(id));
                if (object && !object->Dying()) {
                    Track(*object);
                } else if (const auto found = trackedBy.find(KeyOf(id)); found != trackedBy.end()) {
                    Untrack(*found->second);
                }
            }
        }
        if (anyGone) {
            std::erase_if(tracked, [](const auto& t) { return t->gone; });
            anyGone = false;
        }
        if (partsStale) {
            jointed.clear();
            attached.clear();
            for (const auto& t : tracked) {
                if (!t->joints.empty()) jointed.push_back(t.get());
                if (!t->attachments.empty()) attached.push_back(t.get());
            }
            partsStale = false;
        }
    }

    // Bodies whose transforms moved since they were last put in place; nothing else is looked at.
    void FollowMoved(World& w) {
        for (Transform* t : w.TakeMoved()) {
            const auto found = trackedBy.find(KeyOf(t->GetGameObject().Id()));
            if (found == trackedBy.end()) continue;
            Tracked& tracked = *found->second;
            if (checksStale) {
                tracked.moved = true;
            } else if (!tracked.colliders.empty()) {
                Check* const of = &checks[tracked.check];
                if (!tracked.rigidbody && !tracked.queued) {
                    tracked.queued = true;
                    movedStatics.push_back(tracked.check);
                }
                for (std::size_t i = 0; i < tracked.colliders.size(); ++i) of[i].moved = true;
            }
            for (Body* b : found->second->bodyOf) {
                if (b) FollowTransform(*b);
            }
        }
    }

    void Recheck() {
        checks.clear();
        movers.clear();
        movedStatics.clear();
        for (const auto& entry : tracked) {
            Tracked& t = *entry;
            t.check = std::uint32_t(checks.size());
            if (t.rigidbody && !t.colliders.empty()) movers.push_back(t.check);
            for (std::size_t i = 0; i < t.colliders.size(); ++i) {
                Check& c = checks.emplace_back();
                Fill(c, t, i);
                // A body made before compares as it is unless its transform moved since.
                c.moved = !c.body || t.moved;
            }
            t.moved = false;
            t.queued = false;
        }
        checksStale = false;
    }

    void Sync(World& w) {
        ++stamp;
        TakeChanges(w);
        const bool all = checksStale || writesSeen != colliderFieldWrites;
        writesSeen = colliderFieldWrites;
        if (checksStale) Recheck();
        FollowMoved(w);
        moving.clear();
        driven.clear();
        if (all) {
            // Objects without colliders have nothing here to keep in step: no checks. The
            // colliders' fields are all the walk must read elsewhere, and the rest of a step has
            // usually pushed them out of the cache: they are fetched several checks ahead, so
            // that the walk waits for many at once rather than for each in turn.
            constexpr std::size_t kAhead = 8;
            for (std::size_t k = 0; k < std::min(kAhead, checks.size()); ++k) __builtin_prefetch(checks[k].collider);
            for (std::size_t k = 0; k < checks.size();) {
                for (std::size_t a = k + kAhead; a < std::min(k + kAhead + checks[k].colliders, checks.size()); ++a) {
                    __builtin_prefetch(checks[a].collider);
                }
                Check* const of = &checks[k];
                k += of->colliders;
                SyncObject(of);
            }
        } else {
            // In the order of the checks, as the whole walk would meet them: bodies are made,
            // and the step's lists filled, in the same order either way.
            groups.assign(movers.begin(), movers.end());
            if (!movedStatics.empty()) {
                groups.insert(groups.end(), movedStatics.begin(), movedStatics.end());
                std::sort(groups.begin(), groups.end());
            }
            for (const std::uint32_t k : groups) SyncObject(&checks[k]);
        }
        for (const std::uint32_t k : movedStatics) checks[k].tracked->queued = false;
        movedStatics.clear();
    }

    // OF: the first of an object's checks.
    void SyncObject(Check* const of) {
        const std::size_t count = of->colliders;
        Tracked& t = *of->tracked;
        if (!of->active) {
            for (std::size_t i = 0; i < count; ++i) {
                if (of[i].body) RemoveBody(t, i);
                of[i].body = nullptr;
            }
            return;
        }
        Rigidbody* rb = of->rigidbody;
        Collider* driving = rb ? Driven(t.colliders) : nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            Check& check = of[i];
            Collider* c = check.collider;
            if (!c->enabled) {
                if (check.body) RemoveBody(t, i);
                check.body = nullptr;
                continue;
            }
            Motion motion = Motion::Static;
            Rigidbody* driver = nullptr;
            if (rb) {
                motion = Motion::Kinematic;
                if (c == driving) {
                    driver = rb;
                    if (!rb->isKinematic && check.kind != 3) motion = Motion::Dynamic;
                }
            }
            Body* body = check.body;
            const bool kept = body && !check.moved && Unchanged(*c, check.kind, check.layer, motion, driver, check);
            if (!kept) {
                const ShapeKey key = KeyFor(*c, check.kind, c->GetGameObject().GetTransform().LossyScale(),
                                            check.layer, motion, driver);
                if (body && !(body->key == key)) {
                    RemoveBody(t, i);
                    body = nullptr;
                    check.body = nullptr;
                }
                if (!body) {
                    std::unique_ptr<Body> made = Make(*c, key, driver, rb != nullptr);
                    if (!made) continue;
                    body = made.get();
                    t.bodyOf[i] = body;
                    bodies[t.colliderKeys[i]] = std::move(made);
                    check.body = body;
                    check.Mirror(key);
                    check.driver = driver;
                    check.objectHasRigidbody = rb != nullptr;
                }
            }
            check.moved = false;
            if (check.driver != driver) {
                body->rigidbody = check.driver = driver;
            }
            if (check.objectHasRigidbody != (rb != nullptr)) {
                body->objectHasRigidbody = check.objectHasRigidbody = rb != nullptr;
            }
            if (motion != Motion::Static) moving.push_back(body);
            if (driver) driven.emplace_back(driver, body);
            if (driver && motion == Motion::Dynamic) Drive(*body, *driver);
        }
    }

    // Game code moved the object since physics last saw it: put the body where the object is.
    void FollowTransform(Body& b) {
        const Transform& t = b.object->GetTransform();
        const Vec3 position = t.Position();
        const Quat rotation = t.Rotation();
        if (position == b.lastPosition && rotation == b.lastRotation) return;
        b.lastPosition = position;
        b.lastRotation = rotation;
        const btTransform pose = PoseOf(b);
        b.body->setWorldTransform(pose);
        // A kinematic body keeps its previous pose there: Bullet derives its velocity from the move,
        // which is what pushes what it drives into.
        if (b.key.motion != Motion::Kinematic) b.body->setInterpolationWorldTransform(pose);
        if (b.key.motion == Motion::Dynamic) b.body->activate(true);
        if (b.key.motion == Motion::Static) WakeStatic(*b.body);
        world.updateSingleAabb(b.body.get());
    }

    void Drive(Body& b, Rigidbody& rb) {
        if (rb.velocitySet_) {
            b.body->setLinearVelocity(ToBt(rb.velocity_));
            b.body->activate(true);
            rb.velocitySet_ = false;
        }
        if (rb.angularVelocitySet_) {
            b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
            b.body->activate(true);
            rb.angularVelocitySet_ = false;
        }
        if (rb.force_ != Vec3(0, 0, 0)) {
            b.body->applyCentralForce(ToBt(rb.force_));
            b.body->activate(true);
            rb.force_ = Vec3(0, 0, 0);
        }
    }

    void WriteBack() {
        // Parents first: writing a parent moves its children's world poses, so a dynamic child is
        // written after its parent, and every pose is recorded only once all are written (else a
        // child would look moved by hand at the next sync and be teleported off its joint).
        std::vector<std::pair<int, Body*>>& dynamic = dynamicScratch;
        dynamic.clear();
        for (Body* b : moving) {
            if (b->key.motion != Motion::Dynamic) continue;
            int depth = 0;
            for (const Transform* t = b->object->GetTransform().Parent(); t; t = t->Parent()) ++depth;
            dynamic.emplace_back(depth, b);
        }
        // By depth, in the order of the step's bodies within one: an insertion sort, as the list is
        // short and mostly of one depth, and a stable sort would ask for room every step.
        for (std::size_t i = 1; i < dynamic.size(); ++i) {
            for (std::size_t j = i; j > 0 && dynamic[j - 1].first > dynamic[j].first; --j) std::swap(dynamic[j - 1], dynamic[j]);
        }
        for (const auto& [depth, b] : dynamic) {
            const btTransform& pose = b->body->getWorldTransform();
            const Quat rotation = FromBt(pose.getRotation());
            b->object->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()) - rotation * b->offset, rotation);
            if (b->rigidbody) {
                b->rigidbody->velocity_ = FromBt(b->body->getLinearVelocity());
                b->rigidbody->angularVelocity_ = FromBt(b->body->getAngularVelocity());
            }
        }
        for (const auto& [depth, b] : dynamic) {
            const Transform& t = b->object->GetTransform();
            b->lastPosition = t.Position();
            b->lastRotation = t.Rotation();
        }
    }

    struct Contact {
        Body* a;
        Body* b;
        const btManifoldPoint* point;
        bool aIsBody0;  // the point's A side and normal belong to the manifold's first body
    };
    struct Touch {
        std::pair<std::uint64_t, std::uint64_t> key;
        std::size_t seen;  // its place among the manifolds
        Contact contact;
    };
    static const std::pair<std::uint64_t, std::uint64_t>& KeyOfTouch(const Touch& t) { return t.key; }
    static const std::pair<std::uint64_t, std::uint64_t>& KeyOfTouch(const std::pair<std::uint64_t, std::uint64_t>& k) {
        return k;
    }
    struct Event {
        enum Kind { Enter, Stay, Exit, Collide } kind;
        Ref<Collider> a, b;
        Collision toA, toB;
    };
    // Lists a step fills afresh each time, kept so that their room is not asked for again.
    std::vector<Touch> touchScratch;
    std::vector<Event> eventScratch;
    std::vector<std::pair<int, Body*>> dynamicScratch;
    std::vector<std::pair<PhysicsAttachment*, Body*>> attachmentScratch;
    std::vector<Behaviour*> hookScratch;

    void Report(World& w) {
        // The pairs touching now, by their collider keys; a pair seen twice keeps its first
        // manifold. Kept in lists of the world's own, so that a step with contacts allocates nothing.
        std::vector<Touch>& touching = touchScratch;
        touching.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b || a->object == b->object) continue;
            if (!a->objectHasRigidbody && !b->objectHasRigidbody) continue;
            const btManifoldPoint* deepest = nullptr;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                if (point.getDistance() <= kTouching && (!deepest || point.getDistance() < deepest->getDistance())) {
                    deepest = &point;
                }
            }
            if (!deepest) continue;
            std::uint64_t ka = KeyOf(a->collider.Id());
            std::uint64_t kb = KeyOf(b->collider.Id());
            const bool swapped = ka > kb;
            if (swapped) {
                std::swap(ka, kb);
                std::swap(a, b);
            }
            touching.push_back({{ka, kb}, touching.size(), Contact{a, b, deepest, !swapped}});
        }
        // In the order of the keys, the first seen first (a stable sort would ask for room).
        std::sort(touching.begin(), touching.end(),
                  [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.seen < y.seen; });
        touching.erase(std::unique(touching.begin(), touching.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                       touching.end());
        auto touches = [&](const std::pair<std::uint64_t, std::uint64_t>& key) {
            return std::binary_search(touching.begin(), touching.end(), key,
                                      [](const auto& x, const auto& y) { return KeyOfTouch(x) < KeyOfTouch(y); });
        };

        // A hook may step the world's queries but never reports again; the list is this call's.
        std::vector<Event> events = std::move(eventScratch);
        events.clear();
        for (auto& [key, seen, contact] : touching) {
            const bool trigger = contact.a->key.trigger || contact.b->key.trigger;
            const auto [it, fresh] = pairs.try_emplace(key, PairState{contact.a->collider, contact.b->collider, trigger});
            if (trigger) {
                events.push_back({fresh ? Event::Enter : Event::Stay, contact.a->collider, contact.b->collider, {}, {}});
            } else if (fresh) {
                events.push_back({Event::Collide, contact.a->collider, contact.b->collider,
                                  SeenBy(*contact.b, *contact.a, *contact.point, contact.aIsBody0),
                                  SeenBy(*contact.a, *contact.b, *contact.point, !contact.aIsBody0)});
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (touches(it->first)) {
                ++it;
                continue;
            }
            // A side that lost its body (deactivated, disabled, destroyed) leaves without an exit.
            if (it->second.trigger && bodies.count(it->first.first) && bodies.count(it->first.second) &&
                it->second.a && it->second.b) {
                events.push_back({Event::Exit, it->second.a, it->second.b, {}, {}});
            }
            it = pairs.erase(it);
        }

        for (Event& e : events) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (!a || !b) continue;
            Tell(w, *a, *b, e.kind, e.toA);
            Tell(w, *b, *a, e.kind, e.toB);
        }
        events.clear();
        eventScratch = std::move(events);
    }

    template <typename Kind>
    void Tell(World& w, Collider& self, Collider& other, Kind kind, const Collision& collision) {
        EachRunning(self.GetGameObject(), hookScratch, [&](Behaviour& behaviour) {
            switch (int(kind)) {
            case 0: w.Guard(behaviour, "OnTriggerEnter", [&] { behaviour.OnTriggerEnter(other); }); break;
            case 1: w.Guard(behaviour, "OnTriggerStay", [&] { behaviour.OnTriggerStay(other); }); break;
            case 2: w.Guard(behaviour, "OnTriggerExit", [&] { behaviour.OnTriggerExit(other); }); break;
            default: w.Guard(behaviour, "OnCollisionEnter", [&] { behaviour.OnCollisionEnter(collision); }); break;
            }
        });
    }

    // The contact as seen by SELF; SELFISBODY0 tells which side of the manifold SELF is on.
    static Collision SeenBy(const Body& other, const Body& self, const btManifoldPoint& point, bool selfIsBody0) {
        Collision c;
        c.other = other.object;
        c.otherCollider = other.collider.Get();
        c.otherLayer = other.object->Layer();
        c.otherTag = other.object->Tag();
        c.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
        // Bullet's normal points from the second body towards the first.
        const Vec3 normal = FromBt(point.m_normalWorldOnB);
        c.normal = selfIsBody0 ? normal : -normal;
        c.relativeSpeed = (self.velocityBefore - other.velocityBefore).length();
        return c;
    }

    // Constraints leave the world before Sync may free a body they hold, and come back after.
    void Unjoin() {
        for (auto& [key, j] : joints) world.removeConstraint(j.constraint.get());
    }

    void Join() {
        if (withJoints == 0) {
            joints.clear();
            return;
        }
        std::unordered_map<const Rigidbody*, Body*> drivenBy(driven.begin(), driven.end());
        for (Tracked* entry : jointed) {
          if (!entry->object->ActiveInHierarchy()) continue;
          for (PointJoint* joint : entry->joints) {
            if (!joint->enabled) continue;
            const auto own = drivenBy.find(entry->rigidbody);
            const auto other = drivenBy.find(joint->connectedBody.Get());
            if (own == drivenBy.end() || other == drivenBy.end() || own->second == other->second ||
                own->second->key.motion != Motion::Dynamic) {
                continue;
            }
            Body& a = *own->second;
            Body& b = *other->second;
            Joint& j = joints[KeyOf(joint->Id())];
            if (!j.constraint || j.a != a.serial || j.b != b.serial || j.anchor != joint->anchor ||
                j.connectedAnchor != joint->connectedAnchor) {
                // Body frames sit at the scaled collider centre of their objects.
                const Vec3 pivotA = joint->anchor * a.key.scale - a.offset;
                const Vec3 pivotB = joint->connectedAnchor * b.key.scale - b.offset;
                j.constraint = std::make_unique<btPoint2PointConstraint>(*a.body, *b.body, ToBt(pivotA), ToBt(pivotB));
                j.a = a.serial;
                j.b = b.serial;
                j.anchor = joint->anchor;
                j.connectedAnchor = joint->connectedAnchor;
            }
            j.seen = stamp;
            world.addConstraint(j.constraint.get(), true);
          }
        }
        std::erase_if(joints, [&](const auto& entry) { return entry.second.seen != stamp; });
    }

    void StepAttachments(World& w, float seconds) {
        if (withAttachments == 0) return;
        // An attachment's hook may add or take away components; what it changes waits for the next
        // step, so the list walked here is a copy.
        std::vector<std::pair<PhysicsAttachment*, Body*>>& calls = attachmentScratch;
        calls.clear();
        for (Tracked* entry : attached) {
            if (!entry->object->ActiveInHierarchy()) continue;
            Body* dynamic = nullptr;
            for (Body* b : entry->bodyOf) {
                if (b && b->rigidbody && b->key.motion == Motion::Dynamic) dynamic = b;
            }
            for (PhysicsAttachment* a : entry->attachments) calls.emplace_back(a, dynamic);
        }
        for (const auto& [a, dynamic] : calls) {
            if (!a->Runs()) continue;
            BulletStep step;
            step.dynamicsWorld = static_cast<btDiscreteDynamicsWorld*>(&world);
            step.seconds = seconds;
            if (dynamic) {
                step.body = dynamic->body.get();
                step.bodySerial = dynamic->serial;
            }
            w.Guard(*a, "BeforePhysicsStep", [&] { a->BeforePhysicsStep(step); });
        }
    }

    // Poses for queries between steps: only transforms that moved since are looked at; new or
    // vanished colliders wait for the next step.
    void RefreshPoses() {
        if (following && following->AnyMoved()) FollowMoved(*following);
    }
};

PhysicsWorld::LayerMatrix PhysicsWorld::AllLayersCollide() {
    LayerMatrix all{};
    all.fill(~0u);
    return all;
}

PhysicsWorld::PhysicsWorld(const LayerMatrix& collides, Vec3 gravity) : impl_(std::make_unique<Impl>()) {
    impl_->collides = collides;
    impl_->world.setGravity(ToBt(gravity));
    // Bounds are worked out again only for awake bodies; a body moved by hand gets its own at once.
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::FixedStep(World& world, float fixedSeconds) {
    impl_->Unjoin();
    impl_->Sync(world);
    impl_->Join();
    for (Body* b : impl_->moving) b->velocityBefore = b->body->getLinearVelocity();
    impl_->StepAttachments(world, fixedSeconds);
    impl_->world.stepSimulation(fixedSeconds, 0, fixedSeconds);
    impl_->SleepStatics();
    impl_->WriteBack();
}

void PhysicsWorld::ReportContacts(World& world) { impl_->Report(world); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                           bool hitTriggers) {
    const float length = glm::length(direction);
    if (length <= 0 || !(maxDistance > 0) || !std::isfinite(length)) return false;
    impl_->RefreshPoses();
    const Vec3 end = origin + direction / length * std::min(maxDistance, 1e7f);
    NearestRay ray(ToBt(origin), ToBt(end), layerMask, hitTriggers);
    impl_->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) return false;
    Body* b = BodyOf(ray.m_collisionObject);
    if (!FillHit(b, ray.m_hitPointWorld, ray.m_hitNormalWorld, ray.m_closestHitFraction * glm::length(end - origin), hit)) {
        return false;
    }
    if (b->key.kind == 3 && b->mesh && ray.triangle >= 0 && !b->mesh->uvs.empty() &&
        std::size_t(ray.triangle) * 3 + 2 < b->indices.size()) {
        const btTransform& pose = b->body->getWorldTransform();
        Vec3 corner[3];
        Vec2 uv[3];
        for (int i = 0; i < 3; ++i) {
            const auto index = std::size_t(b->indices[std::size_t(ray.triangle) * 3 + std::size_t(i)]);
            corner[i] = FromBt(pose * btVector3(b->vertices[index * 3], b->vertices[index * 3 + 1],
                                                b->vertices[index * 3 + 2]));
            uv[i] = index < b->mesh->uvs.size() ? b->mesh->uvs[index] : Vec2(0, 0);
        }
        // Barycentric weights of the hit point in its triangle.
        const Vec3 e0 = corner[1] - corner[0], e1 = corner[2] - corner[0], p = hit.point - corner[0];
        const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
        const float d20 = glm::dot(p, e0), d21 = glm::dot(p, e1);
        const float denom = d00 * d11 - d01 * d01;
        if (denom != 0) {
            const float v = (d11 * d20 - d01 * d21) / denom;
            const float w = (d00 * d21 - d01 * d20) / denom;
            hit.textureCoord = uv[0] * (1 - v - w) + uv[1] * v + uv[2] * w;
        }
    }
    return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              std::uint32_t layerMask) {
    const float length = glm::length(direction);
    if (length <= 0 || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(length)) return false;
    impl_->RefreshPoses();
    const float travel = std::min(maxDistance, 1e7f);
    const Vec3 end = origin + direction / length * travel;
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    NearestSweep sweep(from.getOrigin(), to.getOrigin(), layerMask);
    impl_->world.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return false;
    return FillHit(BodyOf(sweep.m_hitCollisionObject), sweep.m_hitPointWorld, sweep.m_hitNormalWorld,
                   sweep.m_closestHitFraction * travel, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask) {
    std::vector<Collider*> found;
    OverlapSphere(centre, radius, found, layerMask);
    return found;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& found, std::uint32_t layerMask) {
    found.clear();
    if (!(radius > 0)) return;
    impl_->RefreshPoses();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCollector collector(layerMask, found);
    impl_->world.contactTest(&probe, collector);
}

}  // namespace engine
