/*
 * Keeps a surface's texels, its per-channel counts and its changed rectangle in step through
 * bakes, fills and strokes. Sync is the gate: it bakes the texel map when mesh, size or scale
 * differ, then refills when the layer material differs, and both Stroke and ChannelCounter::Ratio
 * pass through it before using the map. Stroke turns a brush into a StrokeSetup in scaled local
 * space, runs the tile loop and folds the result into counts_ and the dirty corners, which
 * TakeDirty hands out and resets. PaintBrush::Paint finds its surfaces through a list that
 * OnEnable and OnDisable maintain.
 */
#include "platform/paint/Paint.h"
#include "platform/paint/StrokeLoop.h"

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Batching.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace engine {
namespace {

// One list serves all worlds, so Running has to filter it by world.
std::vector<PaintSurface*>& RunningSurfaces() {
    static std::vector<PaintSurface*> surfaces;
    return surfaces;
}

// Rounds to nearest: 0.5 becomes 127.5 and then 128, which just counts as set.
std::uint8_t Byte(float unit) { return std::uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void PaintSurface::Describe(Schema<PaintSurface>& s) {
    s.Field("size", &PaintSurface::size)
        .Field("color", &PaintSurface::color)
        .Field("layerSlot", &PaintSurface::layerSlot)
        .Field("coveredBy", &PaintSurface::coveredBy)
        .Field("highlight", &PaintSurface::highlight);
}

void PaintSurface::OnEnable() { RunningSurfaces().push_back(this); }

void PaintSurface::OnDisable() { std::erase(RunningSurfaces(), this); }

void PaintSurface::Update() { Sync(); }

std::vector<PaintSurface*> PaintSurface::Running(const World& world) {
    std::vector<PaintSurface*> found;
    for (PaintSurface* surface : RunningSurfaces()) {
        if (&surface->GetWorld() == &world) found.push_back(surface);
    }
    return found;
}

std::string PaintSurface::Problem(const Mesh* mesh, int size) {
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296. Zero would pass that test, so it is refused first.
    if (size <= 0 || size > 4096 || (size & (size - 1)) != 0) {
        return "size " + std::to_string(size) + " is not a power of two from 1 to 4096";
    }
    if (!mesh) return "no MeshRenderer with a mesh on its object";
    // A file without any (an OBJ without "vt") reads every corner as (0, 0): no layout either.
    const bool flat = std::all_of(mesh->uvs.begin(), mesh->uvs.end(), [&](const Vec2& uv) { return uv == mesh->uvs.front(); });
    // With no coordinates at all, all_of is true without calling the lambda, so front() is never
    // read on an empty list.
    if (mesh->uvs.empty() || mesh->uvs.size() != mesh->positions.size() || flat) {
        return "mesh '" + mesh->Name() + "' has no texture coordinates";
    }
    return {};
}

bool PaintSurface::Sync() {
    const MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    const Mesh* mesh = renderer ? renderer->mesh.Get() : nullptr;
    if (const std::string problem = Problem(mesh, size); !problem.empty()) {
        // Sync runs from Update, strokes and counters, so without this flag the same warning would
        // be logged again and again.
        if (!warned_) {
            Log::Warning("[paint] PaintSurface on '", GetGameObject().Path(), "' takes no paint: ", problem);
            warned_ = true;
        }
        ready_ = false;
        return false;
    }
    const Vec3 scale = GetTransform().LossyScale();
    // Position and rotation are absent here because Stroke brings its point into local space.
    // Coverers is asked only at a bake, so a cover that moves later has no effect until the next
    // one.
    if (mesh != bakedMesh_ || size != bakedSize_ || glm::length(scale - bakedScale_) > 1e-4f) {
        map_ = TexelMap::Bake(*mesh, size, scale, Coverers());
        bakedMesh_ = mesh;
        bakedSize_ = size;
        bakedScale_ = scale;
        pixels_.assign(std::size_t(size) * std::size_t(size) * 4, 0);
        stamps_.assign(map_.Tiles(), 0);
        // Zero claims nothing about a tile, so no stroke would skip it; Refill sets the real
        // limits.
        limits_.assign(map_.Tiles(), 0);
        stamp_ = 0;
        ++generation_;
        // Forces the Refill below even when the material is the same, since the new pixels, counts
        // and limits do not yet hold the start colour.
        started_ = false;
    }
    // A negative slot reads as 0. A slot past the end leaves the layer null, and Refill then
    // starts from `color`.
    const std::size_t slot = std::size_t(std::max(layerSlot, 0));
    const Material* layer = slot < renderer->materials.size() ? renderer->materials[slot].Get() : nullptr;
    if (!started_ || layer != layer_) {
        layer_ = layer;
        started_ = true;
        Refill();
    }
    ready_ = true;
    return true;
}

std::function<bool(const Vec3&)> PaintSurface::Coverers() const {
    // Each cover's world-to-local matrix is taken once, here: the bake asks for every texel, from
    // several threads, and inverting the matrix at each ask was a tenth of a paint level.
    struct Cover {
        Mat4 toLocal;
        Bounds bounds;
    };
    std::vector<Cover> covers;
    for (const Ref<GameObject>& part : coveredBy) {
        const MeshRenderer* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer || !renderer->mesh) continue;
        Bounds bounds = MeshBounds(*renderer->mesh);
        // A point on the cover's face counts as under it.
        const Vec3 grow = glm::max(bounds.high - bounds.low, Vec3(1e-6f)) * 1e-3f;
        // A side 2 units long gains 0.002 at each end; the minimum gives even a flat side some
        // thickness.
        bounds.low -= grow;
        bounds.high += grow;
        covers.push_back({glm::inverse(part->GetTransform().LocalToWorld()), bounds});
    }
    if (covers.empty()) return {};
    const Vec3 position = GetTransform().Position();
    const Quat rotation = GetTransform().Rotation();
    // Captures by value, because the local list is gone once this function returns.
    return [covers, position, rotation](const Vec3& scaledLocal) {
        // The point already carries the scale, so only rotation and position are applied; the full
        // local-to-world matrix would scale it twice.
        const Vec3 world = position + rotation * scaledLocal;
        for (const Cover& cover : covers) {
            const Vec3 local = Vec3(cover.toLocal * Vec4(world, 1.0f));
            if (glm::all(glm::greaterThanEqual(local, cover.bounds.low)) && glm::all(glm::lessThanEqual(local, cover.bounds.high))) {
                return true;
            }
        }
        return false;
    };
}

void PaintSurface::Refill() {
    const Color start = layer_ && layer_->HasColor("_PaintStart") ? layer_->GetColor("_PaintStart") : color;
    Fill(start);
}

// Writes texels off the surface too, but a count can only be zero or map_.texels, since all
// surface texels now agree.
void PaintSurface::Fill(const Color& fill) {
    const std::uint8_t texel[4] = {Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a)};
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy(texel, texel + 4, pixels_.begin() + std::ptrdiff_t(i));
    for (int c = 0; c < 4; ++c) counts_[std::size_t(c)] = texel[c] >= 128 ? map_.texels : 0;
    unsigned limits = 0;
    // Opaque red gives 1 | 32 | 64 | 8 = 105: red and alpha full, green and blue empty. A value
    // between the ends, such as 128, sets neither bit.
    for (unsigned c = 0; c < 4; ++c) limits |= texel[c] == 255 ? 1u << c : texel[c] == 0 ? 16u << c : 0u;
    std::fill(limits_.begin(), limits_.end(), std::uint8_t(limits));
    dirtyX0_ = 0;
    dirtyY0_ = 0;
    dirtyX1_ = map_.size - 1;
    dirtyY1_ = map_.size - 1;
}

float PaintSurface::Ratio(int channel) const {
    return map_.texels ? float(counts_[std::size_t(channel)]) / float(map_.texels) : 0.0f;
}

std::uint32_t PaintSurface::Recount(int channel) const {
    std::uint32_t set = 0;
    for (std::size_t i = 0; i < map_.inside.size(); ++i) {
        if (map_.inside[i] && pixels_[i * 4 + std::size_t(channel)] >= 128) ++set;
    }
    return set;
}

PaintRect PaintSurface::TakeDirty() {
    PaintRect rect;
    // The reset corners are inverted, so this fails until something has changed. Both corners are
    // inclusive, hence the + 1: columns 4 to 7 are 4 wide.
    if (dirtyX1_ >= dirtyX0_ && dirtyY1_ >= dirtyY0_) {
        rect = {dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_ + 1, dirtyY1_ - dirtyY0_ + 1};
    }
    dirtyX0_ = dirtyY0_ = kNoDirt;
    dirtyX1_ = dirtyY1_ = -kNoDirt;
    return rect;
}

std::size_t PaintSurface::Stroke(const PaintBrush& brush, Vec3 point, float pressure) {
    return Stroke(brush, point, Vec3(0), pressure);
}

std::size_t PaintSurface::Stroke(const PaintBrush& brush, Vec3 point, Vec3 direction, float pressure) {
    // Runs() comes before Sync() so that a surface that is not running does not bake for a stroke
    // it will refuse.
    if (!Runs() || brush.radius <= 0 || !Sync() || map_.texels == 0) return 0;
    const Transform& transform = GetTransform();
    // Takes out position and rotation but keeps the scale, so the brush radius still measures
    // world units against the map.
    const Vec3 q = transform.InverseTransformDirection(point - transform.Position());
    const float r = brush.radius;
    // Refuses a brush that cannot touch the sphere around the surface, before any tile is looked
    // at.
    if (glm::length(q - map_.centre) > map_.reach + r) return 0;

    const unsigned mask = brush.ChannelMask();
    // Alpha blend becomes Replace at reduced strength: opacity 0.8, pressure 0.5 and colour alpha
    // 0.5 give 0.2.
    const float strength = std::clamp(brush.opacity * pressure, 0.0f, 1.0f) *
                           (brush.blend == PaintBlend::Alpha ? std::clamp(brush.color.a, 0.0f, 1.0f) : 1.0f);
    if (mask == 0 || strength <= 0) return 0;
    StrokeSetup setup;
    const float colour[4] = {brush.color.r, brush.color.g, brush.color.b, brush.color.a};
    for (int c = 0; c < 4; ++c) {
        // Packs the painted channels to the front: mask 9 (red and alpha) gives {0, 3} with count
        // 2. The targets stay indexed by channel, not by place in this list.
        if (mask & (1u << c)) setup.channels[setup.count++] = c;
        setup.target[c] = std::clamp(colour[c], 0.0f, 1.0f) * 255.0f;
    }
    const StrokeBlend blend = brush.blend == PaintBlend::Add        ? StrokeBlend::Add
                              : brush.blend == PaintBlend::Subtract ? StrokeBlend::Subtract
                                                                    : StrokeBlend::Replace;
    // Tiles already where this stroke pushes its channels are skipped.
    setup.done = StrokeDone(blend, setup);
    // The slope below is one over the soft share of the radius: hardness 0.5 gives 2, 0.75 gives
    // 4. Hardness 1 would divide by zero, hence the cutoff.
    const float hard = std::clamp(brush.hardness, 0.0f, 1.0f);
    // A hard edge is a very steep soft one.
    setup.soft = hard < 0.999999f ? 1.0f / (1.0f - hard) : 1e6f;
    setup.strength = strength;
    setup.r2 = r * r;
    setup.invR = 1.0f / r;
    for (int a = 0; a < 3; ++a) setup.q[a] = q[a];
    const float along = glm::length(direction);
    // A zero direction, as the overload without one passes, stays unaimed and avoids the division
    // by its length.
    setup.aimed = along > 1e-6f;
    if (setup.aimed) {
        const Vec3 aim = transform.InverseTransformDirection(direction / along);
        for (int a = 0; a < 3; ++a) setup.aim[a] = aim[a];
    }

    // The range of grid cells the brush's box overlaps. With origin 0, cell 0.5, centre 1.2 and
    // radius 0.4, it runs from cell 1 (0.8) to cell 3 (1.6); the clamp keeps a brush hanging over
    // the edge inside the grid.
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::clamp(int(std::floor((q[a] - r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
        hi[a] = std::clamp(int(std::floor((q[a] + r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
    }
    // A new mark for the tiles this stroke does; when the marks run out, every tile is unmarked.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        // Zero means unmarked, so numbering resumes at 1.
        stamp_ = 1;
    }
    // Starts from the rectangle still waiting, so strokes between two TakeDirty calls add up to
    // one.
    StrokeResult result{dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_};
    static const bool wide = StrokeLoopWide();
    (wide ? StrokeTilesWide : StrokeTiles)(map_, pixels_.data(), stamps_.data(), stamp_, limits_.data(), lo, hi, blend, setup,
                                           result);
    // The change can be negative, so the sum is done in signed 64 bits.
    for (int c = 0; c < 4; ++c) counts_[std::size_t(c)] = std::uint32_t(std::int64_t(counts_[std::size_t(c)]) + result.set[c]);
    dirtyX0_ = result.x0;
    dirtyY0_ = result.y0;
    dirtyX1_ = result.x1;
    dirtyY1_ = result.y1;
    return result.changed;
}

void PaintBrush::Describe(Schema<PaintBrush>& s) {
    s.Field("color", &PaintBrush::color)
        .Field("channels", &PaintBrush::channels)
        .Field("radius", &PaintBrush::radius)
        .Field("hardness", &PaintBrush::hardness)
        .Field("opacity", &PaintBrush::opacity)
        .Field("blend", &PaintBrush::blend);
}

// Order, case and repeats do not matter and other characters are ignored: "ra" gives 9. An empty
// string gives 0, which Stroke refuses.
unsigned PaintBrush::ChannelMask() const {
    unsigned mask = 0;
    for (const char c : channels) {
        if (c == 'r' || c == 'R') mask |= 1u;
        if (c == 'g' || c == 'G') mask |= 2u;
        if (c == 'b' || c == 'B') mask |= 4u;
        if (c == 'a' || c == 'A') mask |= 8u;
    }
    return mask;
}

std::size_t PaintBrush::Paint(World& world, Vec3 point, Vec3 direction, float pressure) const {
    std::size_t changed = 0;
    for (PaintSurface* surface : PaintSurface::Running(world)) changed += surface->Stroke(*this, point, direction, pressure);
    return changed;
}

void ChannelCounter::Describe(Schema<ChannelCounter>& s) {
    s.Field("surface", &ChannelCounter::surface)
        .Field("ratioR", &ChannelCounter::ratioR)
        .Field("ratioG", &ChannelCounter::ratioG)
        .Field("ratioA", &ChannelCounter::ratioA);
}

// Null when no surface is named and this object has none; Ratio then reads 0.
PaintSurface* ChannelCounter::Surface() const {
    return surface ? surface.Get() : GetGameObject().GetComponent<PaintSurface>();
}

float ChannelCounter::Ratio(int channel) const {
    PaintSurface* paint = Surface();
    // Syncing first makes the ratio follow a changed mesh or material even if the surface has not
    // updated yet.
    if (!paint || !paint->Sync()) return 0;
    return paint->Ratio(channel);
}

void ChannelCounter::LateUpdate() {
    ratioR = RatioR();
    ratioG = RatioG();
    ratioA = RatioA();
}

void ChannelCounterWatcher::Describe(Schema<ChannelCounterWatcher>& s) { s.Field("counters", &ChannelCounterWatcher::counters); }

}  // namespace engine

ENGINE_REGISTER(engine::PaintSurface)
ENGINE_REGISTER(engine::ChannelCounter)
ENGINE_REGISTER(engine::ChannelCounterWatcher)
