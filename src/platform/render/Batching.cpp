#include "platform/render/Batching.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Render.h"
#include "platform/assets/Assets.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    // FNV-style steps over whole words: enough to tell one tree of ids from another.
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001b3ull;
}

std::uint64_t Word(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

// Whatever a tween, an animation or a path follower may carry, and the effects that go with
// machinery, are drawn where they are each frame. A disabled mover counts too: switching it on
// must not need a merge to notice.
bool MayMove(const GameObject& object) {
    return object.GetComponent<Tween>() || object.GetComponent<Animator>() || object.GetComponent<ParticleSystem>();
}

void Collect(const GameObject& object, std::vector<const MeshRenderer*>& out) {
    if (!object.ActiveInHierarchy() || MayMove(object)) return;
    for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) out.push_back(renderer);
    for (const Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

struct CellHash {
    std::size_t operator()(GridCell c) const {
        return std::hash<std::uint64_t>()((std::uint64_t(std::uint32_t(c.x)) << 32) | std::uint32_t(c.z));
    }
};

struct Piece {
    const MeshRenderer* renderer;
    Mat4 model;
    float size;  // the radius of its world bounds
};

bool IndicesFit(const Mesh& mesh) {
    for (const std::uint32_t index : mesh.indices) {
        if (index >= mesh.positions.size()) return false;
    }
    return mesh.indices.size() % 3 == 0;
}

// Adds MESH carried by MODEL to BATCH, its indices at the end of RANGE, and the box round its
// vertices to BOUNDS.
void Append(MaterialBatch& batch, IndexRange& range, Bounds& bounds, const Mesh& mesh, const Mat4& model) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto base = std::uint32_t(batch.vertices.size() / MaterialBatch::kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = Vec3(model * Vec4(mesh.positions[i], 1.0f));
        const Vec3 n = normalMatrix * (i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0));
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
        batch.vertices.insert(batch.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        bounds.Add(p);
    }
    // A mirroring model turns every winding over; culled batches need them as seen from outside.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        batch.indices.insert(batch.indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
    range.indexCount += std::uint32_t(mesh.indices.size());
}

// Notes that RANGE's pieces so far, the last of SIZE, end where its indices do now.
void EndPiece(IndexRange& range, float size) {
    if (!range.steps.empty() && range.steps.back().size == size) {
        range.steps.back().indexCount = range.indexCount;
    } else {
        range.steps.push_back({size, range.indexCount});
    }
}

}  // namespace

void Bounds::Add(const Vec3& point) {
    low = glm::min(low, point);
    high = glm::max(high, point);
}

void Bounds::Add(const Bounds& other) {
    if (other.Empty()) return;
    Add(other.low);
    Add(other.high);
}

std::uint32_t IndexRange::IndicesAtLeast(float minSize) const {
    const auto end = std::partition_point(steps.begin(), steps.end(),
                                          [minSize](const DetailStep& step) { return step.size >= minSize; });
    return end == steps.begin() ? 0 : std::prev(end)->indexCount;
}

float DistanceTo(const Bounds& bounds, const Vec3& point) {
    if (bounds.Empty()) return 0;
    return glm::length(glm::max(glm::max(bounds.low - point, point - bounds.high), Vec3(0)));
}

Bounds MeshBounds(const Mesh& mesh) {
    Bounds bounds;
    for (const Vec3& p : mesh.positions) bounds.Add(p);
    return bounds;
}

Bounds TransformBounds(const Bounds& bounds, const Mat4& model) {
    if (bounds.Empty()) return bounds;
    // The centre moves with the model; each world axis reaches as far as the absolute values of
    // the matrix carry the half sizes.
    const Vec3 centre = Vec3(model * Vec4(bounds.Centre(), 1.0f));
    const Vec3 half = (bounds.high - bounds.low) * 0.5f;
    Vec3 reach(0);
    for (int column = 0; column < 3; ++column) reach += glm::abs(Vec3(model[column])) * half[column];
    return {centre - reach, centre + reach};
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    return f;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    if (bounds.Empty()) return false;
    for (const Vec4& plane : planes_) {
        // The corner farthest along the plane's normal: if even that one is outside, all are.
        const Vec3 corner(plane.x >= 0 ? bounds.high.x : bounds.low.x, plane.y >= 0 ? bounds.high.y : bounds.low.y,
                          plane.z >= 0 ? bounds.high.z : bounds.low.z);
        if (glm::dot(Vec3(plane), corner) + plane.w < 0) return false;
    }
    return true;
}

GridCell CellOf(const Vec3& point, float cellMetres) {
    if (!(cellMetres > 0) || !std::isfinite(point.x) || !std::isfinite(point.z)) return {};
    const auto index = [cellMetres](float v) {
        const float cell = std::floor(v / cellMetres);
        // Far beyond any town: clamped so the conversion stays defined.
        return int(std::clamp(cell, -1e9f, 1e9f));
    };
    return {index(point.x), index(point.z)};
}

std::vector<const MeshRenderer*> StaticCandidates(const GameObject& root) {
    std::vector<const MeshRenderer*> out;
    Collect(root, out);
    return out;
}

namespace {

// Hands TAKE each of CANDIDATES a merge takes and returns the signature of that set.
template <typename Take>
std::uint64_t Gather(const std::vector<const MeshRenderer*>& candidates, Take&& take) {
    std::uint64_t signature = 0;
    std::size_t taken = 0;
    for (const MeshRenderer* renderer : candidates) {
        const Mesh* mesh = renderer->mesh.Get();
        if (!renderer->enabled || !mesh || mesh->indices.empty() || renderer->materials.size() > 1) continue;
        const Material* material = renderer->materials.empty() ? nullptr : renderer->materials.front().Get();
        take(renderer);
        ++taken;
        signature = Mix(signature, Word(renderer->Id()));
        signature = Mix(signature, Word(mesh->Id()));
        signature = Mix(signature, material ? Word(material->Id()) : 0);
    }
    return Mix(signature, taken);
}

}  // namespace

BatchGather GatherStaticBatch(const std::vector<const MeshRenderer*>& candidates) {
    BatchGather out;
    out.signature = Gather(candidates, [&out](const MeshRenderer* renderer) { out.renderers.push_back(renderer); });
    return out;
}

std::uint64_t StaticBatchSignature(const std::vector<const MeshRenderer*>& candidates) {
    return Gather(candidates, [](const MeshRenderer*) {});
}

BatchGather GatherStaticBatch(const GameObject& root) { return GatherStaticBatch(StaticCandidates(root)); }

std::vector<MaterialBatch> MergeStaticBatch(const std::vector<const MeshRenderer*>& renderers, float cellMetres) {
    // Material by material, then cell by cell, each list in the order of first appearance.
    struct MaterialPieces {
        const Material* material;
        bool closed;
        std::vector<GridCell> cellOrder;
        std::unordered_map<GridCell, std::vector<Piece>, CellHash> cells;
    };
    std::vector<MaterialPieces> materials;
    std::map<std::pair<const Material*, bool>, std::size_t> materialIndex;
    std::unordered_map<const Mesh*, Bounds> meshBounds;
    std::unordered_map<const Mesh*, bool> meshFits;
    for (const MeshRenderer* renderer : renderers) {
        const Mesh& mesh = *renderer->mesh;
        auto [fits, unseen] = meshFits.try_emplace(&mesh, false);
        if (unseen) {
            fits->second = IndicesFit(mesh);
            meshBounds[&mesh] = MeshBounds(mesh);
        }
        if (fits->second && mesh.farForm && !IndicesFit(*mesh.farForm)) fits->second = false;
        if (!fits->second) {
            Log::Warning("[render] mesh \"", mesh.Name(), "\" on '", renderer->GetGameObject().Path(),
                         "' has indices past its ", mesh.positions.size(), " vertices; not drawn");
            continue;
        }
        const Material* material = renderer->materials.empty() ? nullptr : renderer->materials.front().Get();
        const bool closed = mesh.closed && (!mesh.farForm || mesh.farForm->closed);
        auto [found, added] = materialIndex.try_emplace({material, closed}, materials.size());
        if (added) materials.push_back({material, closed, {}, {}});
        MaterialPieces& pieces = materials[found->second];
        const Mat4 model = renderer->GetTransform().LocalToWorld();
        const Bounds bounds = TransformBounds(meshBounds[&mesh], model);
        const GridCell cell = CellOf(bounds.Centre(), cellMetres);
        auto [list, newCell] = pieces.cells.try_emplace(cell);
        if (newCell) pieces.cellOrder.push_back(cell);
        list->second.push_back({renderer, model, glm::length(bounds.high - bounds.low) * 0.5f});
    }

    std::vector<MaterialBatch> batches;
    batches.reserve(materials.size());
    for (MaterialPieces& pieces : materials) {
        MaterialBatch& batch = batches.emplace_back();
        batch.material = pieces.material;
        batch.closed = pieces.closed;
        for (const GridCell& cell : pieces.cellOrder) {
            BatchCell& range = batch.cells.emplace_back();
            range.cell = cell;
            range.firstIndex = std::uint32_t(batch.indices.size());
            std::vector<Piece>& list = pieces.cells[cell];
            // Largest first, so that a far cell can be drawn without its small pieces in one call.
            std::stable_sort(list.begin(), list.end(), [](const Piece& a, const Piece& b) { return a.size > b.size; });
            for (const Piece& piece : list) {
                Append(batch, range, range.bounds, *piece.renderer->mesh, piece.model);
                batch.renderers.push_back(piece.renderer);
                EndPiece(range, piece.size);
            }
            range.far = range;
        }
        // The far ranges come after every near one, so that neighbouring cells drawn far still
        // make one run. A piece without a far form reuses its near vertices.
        for (BatchCell& range : batch.cells) {
            const std::vector<Piece>& list = pieces.cells[range.cell];
            if (std::none_of(list.begin(), list.end(), [](const Piece& p) { return p.renderer->mesh->farForm; })) continue;
            range.far = IndexRange{};
            range.far.firstIndex = std::uint32_t(batch.indices.size());
            std::uint32_t nearIndex = range.firstIndex;
            Bounds unused;
            for (const Piece& piece : list) {
                const Mesh& mesh = *piece.renderer->mesh;
                if (mesh.farForm) {
                    Append(batch, range.far, unused, *mesh.farForm, piece.model);
                } else {
                    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
                        const std::uint32_t index = batch.indices[nearIndex + i];  // a copy: the list grows
                        batch.indices.push_back(index);
                    }
                    range.far.indexCount += std::uint32_t(mesh.indices.size());
                }
                nearIndex += std::uint32_t(mesh.indices.size());
                EndPiece(range.far, piece.size);
            }
        }
    }
    return batches;
}

}  // namespace engine
