/*
 * Builds a navigation mesh from a world's static colliders, or reads a stored one, and walks
 * agents over it with a Detour crowd. A surface's Start ends in Use, by way of a read or a bake,
 * and Use swaps the mesh and rebuilds the crowd. Agents join when enabled, but get a crowd slot
 * only in the next FixedStep that has a mesh. That step also passes on new destinations, runs the
 * crowd and writes positions back. An agent's crowdIndex_ (-1 while it has no slot) and requested_
 * tie the component to the current crowd, so both are reset whenever the crowd or the membership
 * goes.
 */
#include "platform/nav/Nav.h"

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Capacity of the crowd. An agent beyond it gets no slot and is tried again every step until one
// frees up.
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2;

// The eight corners of the box from LO to HI in the collider's own space, as world points.
void AddBox(const Transform& t, Vec3 lo, Vec3 hi, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    // Face indices count from this box's first corner, so they are shifted past the vertices
    // already collected. With one box in the list, base is 8 and corner 5 becomes index 13.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
        // 101) is hi.x, lo.y, hi.z, and kFaces relies on this numbering.
        vertices.push_back(t.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    // Counter-clockwise seen from outside, so the top faces up for the slope test.
    static constexpr std::array<int, 36> kFaces = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                                   1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    for (int index : kFaces) indices.push_back(base + index);
}

// Decides what is static ground: triggers, disabled colliders and objects with a Rigidbody stay
// out, as they would leave marks in a mesh that does not follow them. The layer is a bit number:
// layer 3 passes a mask of 8. The shift is defined only for layers 0 to 31.
bool Counts(const Collider& collider, std::uint32_t layerMask) {
    const GameObject& object = collider.GetGameObject();
    if (collider.isTrigger || !collider.enabled) return false;
    if (object.GetComponent<Rigidbody>()) return false;
    return (layerMask >> object.Layer()) & 1u;
}

}  // namespace

// Owns the dtCrowd, which must go back through Detour's own free function rather than delete. That
// function accepts null.
struct NavWorld::Crowd {
    dtCrowd* crowd = nullptr;
    ~Crowd() { dtFreeCrowd(crowd); }
};

NavWorld::NavWorld() = default;
// Agents can outlive this object. Clearing nav_ keeps their later OnDisable or OnDestroy from
// calling Leave on a destroyed world.
NavWorld::~NavWorld() {
    for (NavAgent* agent : agents_) {
        agent->nav_ = nullptr;
        agent->crowdIndex_ = -1;
    }
}

// Null both when the slot is empty and when it holds some other system, so callers must check.
NavWorld* NavWorld::Of(const World& world) { return dynamic_cast<NavWorld*>(world.Plugged(World::Slot::Nav)); }

// Appends one triangle soup in world space, three indices to a triangle. Spheres and capsules go
// in as the boxes around them, so the mesh sees flat tops and square corners there.
void NavWorld::CollectStatic(const World& world, std::uint32_t layerMask, std::vector<Vec3>& vertices,
                             std::vector<int>& indices) {
    for (const BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
        if (!Counts(*box, layerMask)) continue;
        const Vec3 half = box->size * 0.5f;
        AddBox(box->GetGameObject().GetTransform(), box->center - half, box->center + half, vertices, indices);
    }
    for (const SphereCollider* sphere : world.FindObjectsOfType<SphereCollider>()) {
        if (!Counts(*sphere, layerMask)) continue;
        const Vec3 half{sphere->radius, sphere->radius, sphere->radius};
        AddBox(sphere->GetGameObject().GetTransform(), sphere->center - half, sphere->center + half, vertices, indices);
    }
    for (const CapsuleCollider* capsule : world.FindObjectsOfType<CapsuleCollider>()) {
        if (!Counts(*capsule, layerMask)) continue;
        Vec3 half{capsule->radius, capsule->radius, capsule->radius};
        // The capsule's height includes its round ends, so half of it is never taken as less than
        // the radius. Radius 0.5 and height 2 along axis 1 give half extents of 0.5, 1, 0.5; a
        // height of 0.6 gives a cube of 0.5.
        half[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->radius, capsule->height * 0.5f);
        AddBox(capsule->GetGameObject().GetTransform(), capsule->center - half, capsule->center + half, vertices, indices);
    }
    for (const MeshCollider* meshCollider : world.FindObjectsOfType<MeshCollider>()) {
        if (!Counts(*meshCollider, layerMask) || !meshCollider->mesh) continue;
        const engine::Mesh& mesh = *meshCollider->mesh;
        const Transform& t = meshCollider->GetGameObject().GetTransform();
        const int base = static_cast<int>(vertices.size());
        for (const Vec3& p : mesh.positions) vertices.push_back(t.TransformPoint(p));
        for (std::uint32_t index : mesh.indices) indices.push_back(base + static_cast<int>(index));
    }
}

// Collects from the whole world, not just from below one surface. The new mesh is built completely
// before Use is called, so a failed bake returns false and leaves the present mesh and crowd in
// place.
bool NavWorld::Bake(const World& world, const NavSettings& settings, std::uint32_t layerMask) {
    const auto began = std::chrono::steady_clock::now();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    CollectStatic(world, layerMask, vertices, indices);
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(vertices, indices, settings, &error);
    if (!mesh) {
        Log::Error("[nav] no walkable mesh from ", indices.size() / 3, " triangles: ", error);
        return false;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("[nav] baked ", mesh->PolygonCount(), " polygons from ", indices.size() / 3, " triangles in ",
              static_cast<int>(ms), " ms");
    Use(std::move(mesh));
    return true;
}

// Takes ownership of the mesh. The crowd points to the Detour data it was initialised with, so the
// mesh must not be replaced without the Rebuild that follows. A null mesh leaves no crowd, and
// FixedStep then does nothing.
void NavWorld::Use(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    Rebuild();
}

// Slots of the old crowd mean nothing in the new one. Resetting index and request makes the next
// FixedStep add every agent again from its transform and send its destination anew.
void NavWorld::Rebuild() {
    crowd_.reset();
    for (NavAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->requested_ = false;
    }
    if (!mesh_) return;
    crowd_ = std::make_unique<Crowd>();
    crowd_->crowd = dtAllocCrowd();
    crowd_->crowd->init(kMaxAgents, kMaxAgentRadius, static_cast<dtNavMesh*>(mesh_->Detour()));
}

// Only registers the agent, since there may be no mesh yet. Joining twice adds no second entry.
// The list holds plain pointers, so an agent must leave before it is destroyed.
void NavWorld::Join(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.nav_ = this;
}

// The slot is released before the index is forgotten; otherwise the crowd would go on simulating
// an agent nobody owns. hasDestination is kept, so an agent that joins again sets off for the same
// place.
void NavWorld::Leave(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.requested_ = false;
    agent.nav_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// Drops the target but keeps the slot, so the agent remains part of the crowd.
void NavWorld::Halt(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
}

int NavWorld::AgentCount() const { return static_cast<int>(agents_.size()); }

// Works in three passes: give agents their slots and targets, advance the crowd once, then copy
// the results back. The copy needs its own loop because the update moves all agents together.
void NavWorld::FixedStep(World&, float fixedSeconds) {
    if (!crowd_) return;
    dtCrowd& crowd = *crowd_->crowd;
    const dtNavMeshQuery* query = crowd.getNavMeshQuery();
    // Half sizes of the box searched for a polygon near the destination: 2 to each side and 4 up
    // or down.
    const float extents[3] = {2, 4, 2};
    for (NavAgent* agent : agents_) {
        Transform& t = agent->GetGameObject().GetTransform();
        if (agent->crowdIndex_ < 0) {
            // These values are copied when the agent gets its slot. A later change to its speed or
            // radius has no effect until it is added again, by rejoining or through Rebuild.
            dtCrowdAgentParams params{};
            params.radius = agent->radius;
            params.height = agent->height;
            params.maxAcceleration = agent->acceleration;
            params.maxSpeed = agent->speed;
            // Both ranges grow with the agent: a radius of 0.5 gives 6 here and 15 for path
            // optimization.
            params.collisionQueryRange = agent->radius * 12;
            params.pathOptimizationRange = agent->radius * 30;
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
            if (agent->optimizePath) params.updateFlags |= DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            if (agent->avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            params.obstacleAvoidanceType = 3;
            params.separationWeight = 2;
            Vec3 start;
            // The agent starts from the nearest point on the mesh, not from its exact position. If
            // there is none it is tried again each step, but warned_ limits the log to one line.
            if (!mesh_->NearestPoint(t.Position(), start)) {
                if (!agent->warned_) {
                    Log::Warning("[nav] NavAgent on '", agent->GetGameObject().Path(), "' stands off the walkable mesh");
                    agent->warned_ = true;
                }
                continue;
            }
            agent->crowdIndex_ = crowd.addAgent(&start.x, &params);
            if (agent->crowdIndex_ < 0) continue;
        }
        // A destination is sent once, not every step. If no polygon is near, ref stays 0 and
        // nothing is requested, yet requested_ is still set, so the search is not repeated until
        // something clears the flag.
        if (agent->hasDestination && !agent->requested_) {
            dtPolyRef ref = 0;
            float target[3];
            query->findNearestPoly(&agent->destination.x, extents, crowd.getFilter(0), &ref, target);
            if (ref) crowd.requestMoveTarget(agent->crowdIndex_, ref, target);
            agent->requested_ = true;
        }
    }
    crowd.update(fixedSeconds, nullptr);
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent* state = crowd.getAgent(agent->crowdIndex_);
        const Vec3 at{state->npos[0], state->npos[1], state->npos[2]};
        agent->velocity_ = {state->vel[0], state->vel[1], state->vel[2]};
        // From here the crowd owns the position. The transform is read only when the agent gets
        // its slot, so a move made elsewhere is overwritten in the next step.
        agent->GetGameObject().GetTransform().SetPosition(at);
        if (agent->hasDestination && !agent->arrived) {
            // Distance is measured on the ground plane, to the target point on the mesh rather
            // than to the raw destination. Offsets of 0.3 and 0.4 make 0.5, which counts as near
            // with a stoppingDistance of 0.6. The floor of 0.05 lets a stoppingDistance of 0 be
            // met.
            const float dx = state->targetPos[0] - at.x, dz = state->targetPos[2] - at.z;
            const bool near = std::sqrt(dx * dx + dz * dz) <= std::max(agent->stoppingDistance, 0.05f);
            // A target whose path is still being worked out does not count as reached, even when
            // the agent already stands close to it.
            if (near && state->targetState == DT_CROWDAGENT_TARGET_VALID) {
                agent->arrived = true;
                crowd.resetMoveTarget(agent->crowdIndex_);
            }
        }
    }
}

void NavMeshSurface::Describe(Schema<NavMeshSurface>& s) {
    s.Field("stored", &NavMeshSurface::stored)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("walkableSlopeDegrees", &NavMeshSurface::walkableSlopeDegrees)
        .Field("layerMask", &NavMeshSurface::layerMask);
}

// The layer mask is not part of the settings; Start hands it to Bake separately.
NavSettings NavMeshSurface::Settings() const {
    NavSettings settings;
    settings.cellSize = cellSize;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.walkableSlopeDegrees = walkableSlopeDegrees;
    return settings;
}

// Neither dots nor slashes pass, so the file lies directly in the folder: "town-1" gives
// town-1.navmesh there, while "../x", an empty name or one of 65 characters gives an empty path.
std::filesystem::path NavMeshSurface::StoredFile(const std::filesystem::path& folder, const std::string& stored) {
    const bool plain = !stored.empty() && stored.size() <= 64 && std::all_of(stored.begin(), stored.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    return plain ? folder / (stored + ".navmesh") : std::filesystem::path{};
}

void NavMeshSurface::Start() {
    NavWorld* nav = NavWorld::Of(GetWorld());
    if (!nav) {
        Log::Warning("[nav] NavMeshSurface on '", GetGameObject().Path(), "': this world has no navigation");
        return;
    }
    if (!stored.empty()) {
        const auto began = std::chrono::steady_clock::now();
        const std::filesystem::path file = StoredFile(nav->StoreFolder(), stored);
        std::string error;
        std::unique_ptr<NavMesh> mesh;
        // The name is judged before the folder. With no folder a plain name still gives a
        // non-empty path, so the next branch is needed to catch that case; it leaves error empty
        // and the bake below runs without an error line.
        if (file.empty()) {
            error = "'" + stored + "' is not a plain file name";
        } else if (nav->StoreFolder().empty()) {
            // Tests and tools that make their own engine: nothing is wrong with the content.
            Log::Info("[nav] no folder of stored meshes in this run: baking '", stored, "'");
        } else {
            mesh = NavMesh::ReadFile(file, &error);
        }
        if (mesh) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            Log::Info("[nav] read ", mesh->PolygonCount(), " polygons from ", file.string(), " in ", ms, " ms");
            nav->Use(std::move(mesh));
            return;
        }
        // A run without the stored mesh still walks: it pays for the bake.
        if (!error.empty()) {
            Log::Error("[nav] NavMeshSurface on '", GetGameObject().Path(), "': the stored mesh '", stored,
                       "' cannot be read (", error, "); baking it now: run `washtown bake-nav` to store it");
        }
    }
    // The surface's cell size, agent and slope fields matter only for this bake; a stored mesh is
    // used as it was read.
    nav->Bake(GetWorld(), Settings(), static_cast<std::uint32_t>(layerMask));
}

void NavAgent::Describe(Schema<NavAgent>& s) {
    s.Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("avoidance", &NavAgent::avoidance)
        .Field("optimizePath", &NavAgent::optimizePath)
        .Field("destination", &NavAgent::destination)
        .Field("hasDestination", &NavAgent::hasDestination)
        .Field("arrived", &NavAgent::arrived)
        .Method("Stop", &NavAgent::Stop);
}

// Takes effect in the next FixedStep. Once a request has gone out, writing destination alone
// changes nothing: clearing requested_ is what gets the new target sent.
void NavAgent::SetDestination(const Vec3& target) {
    destination = target;
    hasDestination = true;
    arrived = false;
    requested_ = false;
}

// Also works for an agent in no navigation world. arrived keeps its value, so it still tells
// whether the last destination was reached.
void NavAgent::Stop() {
    hasDestination = false;
    requested_ = false;
    if (nav_) nav_->Halt(*this);
}

void NavAgent::OnEnable() {
    if (NavWorld* nav = NavWorld::Of(GetWorld())) nav->Join(*this);
}

void NavAgent::OnDisable() {
    if (nav_) nav_->Leave(*this);
}

// After OnDisable has run, nav_ is already null and this does nothing.
void NavAgent::OnDestroy() {
    if (nav_) nav_->Leave(*this);
}

}  // namespace engine

ENGINE_REGISTER(engine::NavMeshSurface)
ENGINE_REGISTER(engine::NavAgent)
