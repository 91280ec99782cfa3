#pragma once
// Static batching and culling, as plain CPU work the renderer hands to OpenGL afterwards (and a
// test can run without a window). A StaticBatch root (Render.h) says that the renderers below it
// never move; the renderer then
//   1. gathers the single-slot renderers of the root's active tree and a signature of that set
//      (which renderers, their meshes and materials); each frame takes the signature alone, and
//      the list only when it changed. A subtree
//      whose object has a tween (a path follower is one), an Animator or a ParticleSystem, enabled
//      or not, is left out: those are the parts that move, and they are drawn one by one;
//   2. when the signature differs from the one it merged, merges their meshes into world-space
//      vertex buffers, one per material, each split into square cells of the ground grid so that
//      a cell out of view can be skipped;
//   3. culls cells and single renderers by their world bounds against the view frustum, far clip
//      included, and leaves off the small pieces of a far cell: each cell holds its pieces largest
//      first, so the pieces at least a given size across are one run of its indices. A cell far
//      away is drawn from a second copy of its indices in which each mesh that has a far form
//      (Mesh::farForm, fewer facets) is replaced by it.
// Moving any other renderer under a StaticBatch does not move what is drawn: the signature leaves
// transforms out on purpose, so scenery pays nothing for being still. Colours and textures are not
// merged either: each buffer keeps its material and reads it at draw time.
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;

// An axis-aligned box in world (or mesh) space; empty until a point is added.
struct Bounds {
    Vec3 low{1e30f};
    Vec3 high{-1e30f};

    bool Empty() const { return low.x > high.x; }
    void Add(const Vec3& point);
    void Add(const Bounds& other);
    Vec3 Centre() const { return (low + high) * 0.5f; }
};

Bounds MeshBounds(const Mesh& mesh);
// The box around BOUNDS carried by MODEL (rotation and scale make it no smaller than the shape).
Bounds TransformBounds(const Bounds& bounds, const Mat4& model);

// The clip volume of a view-projection matrix (OpenGL's: -w..w on every axis) as six planes.
class Frustum {
public:
    static Frustum FromViewProjection(const Mat4& viewProjection);
    // False only when BOUNDS lies wholly on the outer side of one plane: a box near a corner of
    // the volume may pass though it shows nothing, which costs a draw and never a hole.
    bool Intersects(const Bounds& bounds) const;

private:
    std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0
};

// A square of the ground grid (x and z; height does not split scenery).
struct GridCell {
    int x = 0;
    int z = 0;
    friend bool operator==(GridCell, GridCell) = default;
};

// The cell of side CELLMETRES that POINT lies over; a cell holds its low edges.
GridCell CellOf(const Vec3& point, float cellMetres);

// What a StaticBatch root covers in this frame.
struct BatchGather {
    // Enabled renderers of the active tree with a mesh and at most one material slot, in tree
    // order, outside the subtrees that may move. Renderers with more slots are left to be drawn
    // one by one.
    std::vector<const MeshRenderer*> renderers;
    // Changes when a renderer joins or leaves that set, or changes its mesh or material.
    std::uint64_t signature = 0;
};

BatchGather GatherStaticBatch(const GameObject& root);

// Every MeshRenderer of ROOT's active tree outside the subtrees that may move, whatever its state:
// what GatherStaticBatch walks the tree for. The list holds as long as the world's structure
// (World::StructureVersion) does, so the renderer walks the tree only after a change and filters
// the list each frame, for enabled flags, meshes and materials are plain fields.
std::vector<const MeshRenderer*> StaticCandidates(const GameObject& root);
BatchGather GatherStaticBatch(const std::vector<const MeshRenderer*>& candidates);
// GatherStaticBatch's signature alone, without a list: what a frame with nothing to merge pays.
std::uint64_t StaticBatchSignature(const std::vector<const MeshRenderer*>& candidates);

// Where a cell's pieces of one size end: the pieces before hold INDEXCOUNT indices.
struct DetailStep {
    float size = 0;  // metres: the radius of the piece's world bounds
    std::uint32_t indexCount = 0;
};

// A run of a material buffer's indices, its pieces (one renderer's mesh each) largest first.
struct IndexRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::vector<DetailStep> steps;  // one per size, largest first; the last holds indexCount

    // How many of the range's first indices hold the pieces of at least MINSIZE metres' radius.
    std::uint32_t IndicesAtLeast(float minSize) const;
};

// The triangles of one grid cell: the range of the pieces as they are, and the same pieces with
// their far forms. A cell without far forms shares its one range.
struct BatchCell : IndexRange {
    GridCell cell;
    Bounds bounds;  // of the vertices the near range uses, in world space
    IndexRange far;
};

// Metres from POINT to the nearest point of BOUNDS; 0 inside.
float DistanceTo(const Bounds& bounds, const Vec3& point);

// Every merged mesh of one material, in world space.
struct MaterialBatch {
    static constexpr int kFloatsPerVertex = 8;  // position, normal, uv: the layout of single meshes

    const Material* material = nullptr;  // null: drawn white, like a renderer without a slot
    // Every mesh here is a closed solid (Mesh::closed), its triangles wound counter-clockwise seen
    // from outside in world space (a mirrored piece has its windings turned back), so the batch is
    // drawn with back faces culled; the others of the material go in a batch drawn from both sides.
    bool closed = false;
    // Normals are carried by each renderer's normal matrix and left unnormalised, as the shader
    // would have them from a single mesh, so a merged surface shades exactly like a lone one.
    std::vector<float> vertices;
    // Cell after cell, each cell's triangles together; then the far ranges of the cells that have
    // far forms, in the same order.
    std::vector<std::uint32_t> indices;
    std::vector<BatchCell> cells;
    // The renderers merged here, for the frames in which the material is transparent and they
    // must be sorted with the other transparent objects instead.
    std::vector<const MeshRenderer*> renderers;
};

// Merges RENDERERS (from GatherStaticBatch) into one batch per material and closedness, materials and cells in
// the order they first appear, and pieces of one size in a cell too, so that surfaces at the same
// depth overlap as they did unmerged.
// CELLMETRES below or at 0 puts everything in one cell. A mesh whose indices point past its
// vertices is left out with a warning naming the object.
std::vector<MaterialBatch> MergeStaticBatch(const std::vector<const MeshRenderer*>& renderers, float cellMetres);

}  // namespace engine
