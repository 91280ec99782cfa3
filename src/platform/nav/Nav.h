#pragma once
// Navigation: a walkable mesh baked from the scene's static colliders and agents that walk over it,
// on Recast (the bake) and Detour (queries and the crowd) behind the engine's own types (no
// Recast or Detour type appears in a header).
//
// Rules it keeps:
//   - NavMesh is plain data and queries: built from world-space triangles, it answers the nearest
//     walkable point and paths. It knows nothing of the world, so tools and benchmarks use it alone.
//   - NavWorld is a System in the world's Nav slot. A running NavMeshSurface bakes the mesh of the
//     colliders that are in the scene at its Start: every enabled solid collider without a
//     Rigidbody on a layer of its mask, active in the hierarchy (triggers and bodies never count).
//   - A surface with a `stored` name reads its mesh from the NavWorld's folder instead (a file a
//     tool baked from the same colliders, "<stored>.navmesh"): a few milliseconds against a bake's
//     second. The file carries a hash of what it was baked from (InputHash), so a check can tell
//     that the colliders have changed since; a file that is missing or damaged is said once and
//     the surface bakes.
//   - Agents join the world's crowd while they run and leave it when they stop. Every fixed step,
//     before physics, the crowd moves them (steering round each other) and the agent's transform
//     is set to where the crowd put it; a kinematic body on the agent follows, so its trigger
//     zones fire in that same step. No step runs while the time scale is 0.
//   - An agent without a mesh under it, or before the bake, stays where it is and says so once.
//   - An agent with `avoidance` steers round the others ahead of time (the crowd samples many
//     velocities for it every step, most of a crowd's cost); without, it walks straight and is
//     only pushed apart from those it meets. `optimizePath` off skips the per-step shortcuts of
//     its corridor: the corners it walks are still the shortest path's. Both are read when it
//     joins the crowd.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/System.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavAgent;

// What a bake walks on, in metres and degrees.
struct NavSettings {
    float cellSize = 0.4f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;
    float walkableSlopeDegrees = 40;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // VERTICES and three INDICES per triangle, in world space. Null, with ERROR filled, when
    // nothing walkable comes out of it.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const NavSettings& settings, std::string* error = nullptr);

    // The walkable point nearest to POINT within SEARCH metres across and 4 m up and down.
    bool NearestPoint(Vec3 point, Vec3& nearest, float search = 4) const;
    // The corners of the walk from FROM to TO, both ends included; false when either end is off the
    // mesh or no walk joins them (COMPLETE false: the walk stops at the nearest point it could reach).
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete = nullptr) const;
    int PolygonCount() const;
    const NavSettings& Settings() const { return settings_; }

    // What a bake of VERTICES and INDICES with SETTINGS starts from, as one number: points are
    // taken to the millimetre, so the same colliders give the same hash on any build.
    static std::uint64_t InputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                   const NavSettings& settings);
    // The InputHash of what this mesh was built from (read back from a stored one).
    std::uint64_t SourceHash() const { return sourceHash_; }
    // The mesh as the bytes of a stored file, and back. FromBytes refuses, with ERROR filled, bytes
    // that are not such a file or are damaged.
    std::vector<unsigned char> ToBytes() const;
    static std::unique_ptr<NavMesh> FromBytes(const std::vector<unsigned char>& bytes, std::string* error = nullptr);
    // FromBytes of the file at PATH.
    static std::unique_ptr<NavMesh> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Only the file's header: the InputHash it was baked from; false when it is no stored mesh.
    static bool ReadSourceHash(const std::filesystem::path& path, std::uint64_t& hash, std::string* error = nullptr);

    void* Detour() const;  // the dtNavMesh, for the crowd

private:
    NavMesh();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavSettings settings_;
    std::uint64_t sourceHash_ = 0;
    bool Open(unsigned char* data, int size, std::string* error);
};

// Bakes the mesh of the scene it stands in at its Start, with these settings, or reads the one
// stored under its `stored` name.
class NavMeshSurface final : public Behaviour {
public:
    static void Describe(Schema<NavMeshSurface>& s);
    // Letters, digits, '_' and '-' only: the name of a file in the NavWorld's folder, never a path.
    std::string stored;
    float cellSize = 0.4f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;
    float walkableSlopeDegrees = 40;
    int layerMask = -1;  // bits of the layers whose colliders are walked on or round
    void Start() override;

    NavSettings Settings() const;
    // The file of STORED in FOLDER; empty when STORED is no plain name.
    static std::filesystem::path StoredFile(const std::filesystem::path& folder, const std::string& stored);
};

class NavWorld final : public System {
public:
    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    static NavWorld* Of(const World& world);

    // The static colliders of WORLD (see the rules above) as one triangle soup.
    static void CollectStatic(const World& world, std::uint32_t layerMask, std::vector<Vec3>& vertices,
                              std::vector<int>& indices);
    // Bakes WORLD's mesh; the log says how long it took. False when nothing walkable came out.
    bool Bake(const World& world, const NavSettings& settings, std::uint32_t layerMask = ~0u);
    // Takes MESH as the world's (tests and tools that built one themselves).
    void Use(std::unique_ptr<NavMesh> mesh);
    // Where surfaces read their stored meshes (the content's nav/ folder); empty: none is read.
    void SetStoreFolder(std::filesystem::path folder) { storeFolder_ = std::move(folder); }
    const std::filesystem::path& StoreFolder() const { return storeFolder_; }
    const NavMesh* Mesh() const { return mesh_.get(); }

    void FixedStep(World& world, float fixedSeconds) override;

    // The agents' side.
    void Join(NavAgent& agent);
    void Leave(NavAgent& agent);
    void Halt(NavAgent& agent);  // drops its destination in the crowd
    int AgentCount() const;

private:
    struct Crowd;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavAgent*> agents_;
    std::filesystem::path storeFolder_;
    void Rebuild();
};

// Walks its object over the world's mesh to `destination`. Set a destination with
// SetDestination; `destination` written by content is taken at the first step.
class NavAgent final : public Behaviour {
public:
    static void Describe(Schema<NavAgent>& s);

    float speed = 3.5f;          // metres a second at most
    float acceleration = 8;      // metres a second squared
    float stoppingDistance = 0.3f;
    float radius = 0.4f;
    float height = 1.8f;
    bool avoidance = true;
    bool optimizePath = true;
    Vec3 destination{0, 0, 0};
    bool hasDestination = false;
    bool arrived = false;  // within stoppingDistance of the destination; cleared by a new one

    void SetDestination(const Vec3& target);
    void Stop();  // keeps it where it is; a new destination walks on
    Vec3 Velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavWorld;
    int crowdIndex_ = -1;
    bool requested_ = false;  // the crowd has the current destination
    bool warned_ = false;
    Vec3 velocity_{0, 0, 0};
    NavWorld* nav_ = nullptr;
};

}  // namespace engine
