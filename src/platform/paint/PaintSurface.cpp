#include "platform/paint/Paint.h"

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Batching.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

std::vector<PaintSurface*>& RunningSurfaces() {
    static std::vector<PaintSurface*> surfaces;
    return surfaces;
}

std::uint8_t Byte(float unit) { return std::uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The inner loop of a stroke, one instance per blend so that nothing but the texels' own work
// runs per texel.
struct PaintSurface::StrokeRun {
    struct Setup {
        int channels[4] = {0, 0, 0, 0};
        int count = 0;
        float target[4] = {0, 0, 0, 0};
        float hard = 0, soft = 0, strength = 0, r2 = 0, invR = 0;
        Vec3 q{0, 0, 0};
    };
    struct Result {
        int x0, y0, x1, y1;
        std::size_t changed = 0;
    };

    template <PaintBlend Blend>
    static void Run(const TexelMap& map, std::uint8_t* pixels, std::array<std::uint32_t, 4>& counts, const Setup& setup,
                    std::uint32_t begin, std::uint32_t end, Result& result) {
        // Everything the loop reads lives in locals: the pixels are bytes, which may alias anything,
        // so the compiler would otherwise fetch each again after every write.
        const float* const xs = map.x.data();
        const float* const ys = map.y.data();
        const float* const zs = map.z.data();
        const std::uint32_t* const texels = map.texel.data();
        const float qx = setup.q.x, qy = setup.q.y, qz = setup.q.z;
        const float r2 = setup.r2;
        const float invR = setup.invR, soft = setup.soft, strength = setup.strength;
        const int count = setup.count;
        const int channels[4] = {setup.channels[0], setup.channels[1], setup.channels[2], setup.channels[3]};
        const float target[4] = {setup.target[0], setup.target[1], setup.target[2], setup.target[3]};
        // The side is a power of two: a texel's column and row are a mask and a shift, not divisions.
        const std::uint32_t column = std::uint32_t(map.size) - 1;
        const int shift = std::countr_zero(std::uint32_t(map.size));
        int set[4] = {0, 0, 0, 0};
        int x0 = result.x0, y0 = result.y0, x1 = result.x1, y1 = result.y1;
        std::size_t changed = 0;
        // Two passes over each chunk of the run: the first only measures and keeps the texels
        // inside the sphere (without a branch, so the sphere's edge costs no mispredictions), the
        // second paints those; inside, the falloff is clamped, not tested.
        constexpr std::uint32_t kChunk = 256;
        std::uint32_t inside[kChunk];
        float strengths[kChunk];
        for (std::uint32_t from = begin; from < end; from += kChunk) {
            const std::uint32_t to = std::min(end, from + kChunk);
            std::uint32_t n = 0;
            for (std::uint32_t i = from; i < to; ++i) {
                const float dx = xs[i] - qx, dy = ys[i] - qy, dz = zs[i] - qz;
                const float d2 = dx * dx + dy * dy + dz * dz;
                inside[n] = i;
                strengths[n] = d2;
                n += d2 < r2 ? 1u : 0u;
            }
            for (std::uint32_t j = 0; j < n; ++j) {
                const float s = std::clamp((1.0f - std::sqrt(strengths[j]) * invR) * soft, 0.0f, 1.0f) * strength;
                const std::uint32_t texel = texels[inside[j]];
                std::uint8_t* p = pixels + std::size_t(texel) * 4;
                int any = 0;
                for (int k = 0; k < count; ++k) {
                    const int c = channels[k];
                    const int old = p[c];
                    int now;
                    if constexpr (Blend == PaintBlend::Add) {
                        now = std::min(255, old + int(target[c] * s + 0.5f));
                    } else if constexpr (Blend == PaintBlend::Subtract) {
                        now = std::max(0, old - int(target[c] * s + 0.5f));
                    } else {
                        now = int(float(old) + (target[c] - float(old)) * s + 0.5f);
                    }
                    p[c] = std::uint8_t(now);
                    set[c] += int(now >= 128) - int(old >= 128);
                    any |= int(now != old);
                }
                changed += std::size_t(any);
                const int x = int(texel & column), y = int(texel >> shift);
                x0 = any ? std::min(x0, x) : x0;
                x1 = any ? std::max(x1, x) : x1;
                y0 = any ? std::min(y0, y) : y0;
                y1 = any ? std::max(y1, y) : y1;
            }
        }
        result.x0 = x0;
        result.y0 = y0;
        result.x1 = x1;
        result.y1 = y1;
        result.changed += changed;
        for (int c = 0; c < 4; ++c) counts[std::size_t(c)] += std::uint32_t(set[c]);
    }
};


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
    if (size <= 0 || size > 4096 || (size & (size - 1)) != 0) {
        return "size " + std::to_string(size) + " is not a power of two from 1 to 4096";
    }
    if (!mesh) return "no MeshRenderer with a mesh on its object";
    // A file without any (an OBJ without "vt") reads every corner as (0, 0): no layout either.
    const bool flat = std::all_of(mesh->uvs.begin(), mesh->uvs.end(), [&](const Vec2& uv) { return uv == mesh->uvs.front(); });
    if (mesh->uvs.empty() || mesh->uvs.size() != mesh->positions.size() || flat) {
        return "mesh '" + mesh->Name() + "' has no texture coordinates";
    }
    return {};
}

bool PaintSurface::Sync() {
    const MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    const Mesh* mesh = renderer ? renderer->mesh.Get() : nullptr;
    if (const std::string problem = Problem(mesh, size); !problem.empty()) {
        if (!warned_) {
            Log::Warning("[paint] PaintSurface on '", GetGameObject().Path(), "' takes no paint: ", problem);
            warned_ = true;
        }
        ready_ = false;
        return false;
    }
    const Vec3 scale = GetTransform().LossyScale();
    if (mesh != bakedMesh_ || size != bakedSize_ || glm::length(scale - bakedScale_) > 1e-4f) {
        map_ = TexelMap::Bake(*mesh, size, scale, Coverers());
        bakedMesh_ = mesh;
        bakedSize_ = size;
        bakedScale_ = scale;
        pixels_.assign(std::size_t(size) * std::size_t(size) * 4, 0);
        Vec3 sum(0);
        for (std::uint32_t i = 0; i < map_.texels; ++i) sum += Vec3(map_.x[i], map_.y[i], map_.z[i]);
        centre_ = map_.texels ? sum / float(map_.texels) : Vec3(0);
        reach_ = 0;
        for (std::uint32_t i = 0; i < map_.texels; ++i) {
            reach_ = std::max(reach_, glm::length(Vec3(map_.x[i], map_.y[i], map_.z[i]) - centre_));
        }
        ++generation_;
        started_ = false;
    }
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
    struct Cover {
        const Transform* transform;
        Bounds bounds;
    };
    std::vector<Cover> covers;
    for (const Ref<GameObject>& part : coveredBy) {
        const MeshRenderer* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer || !renderer->mesh) continue;
        Bounds bounds = MeshBounds(*renderer->mesh);
        // A point on the cover's face counts as under it.
        const Vec3 grow = glm::max(bounds.high - bounds.low, Vec3(1e-6f)) * 1e-3f;
        bounds.low -= grow;
        bounds.high += grow;
        covers.push_back({&part->GetTransform(), bounds});
    }
    if (covers.empty()) return {};
    const Vec3 position = GetTransform().Position();
    const Quat rotation = GetTransform().Rotation();
    return [covers, position, rotation](const Vec3& scaledLocal) {
        const Vec3 world = position + rotation * scaledLocal;
        for (const Cover& cover : covers) {
            const Vec3 local = cover.transform->InverseTransformPoint(world);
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

void PaintSurface::Fill(const Color& fill) {
    const std::uint8_t texel[4] = {Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a)};
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy(texel, texel + 4, pixels_.begin() + std::ptrdiff_t(i));
    for (int c = 0; c < 4; ++c) counts_[std::size_t(c)] = texel[c] >= 128 ? map_.texels : 0;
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
    if (dirtyX1_ >= dirtyX0_ && dirtyY1_ >= dirtyY0_) {
        rect = {dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_ + 1, dirtyY1_ - dirtyY0_ + 1};
    }
    dirtyX0_ = dirtyY0_ = kNoDirt;
    dirtyX1_ = dirtyY1_ = -kNoDirt;
    return rect;
}

std::size_t PaintSurface::Stroke(const PaintBrush& brush, Vec3 point, float pressure) {
    if (!Runs() || brush.radius <= 0 || !Sync() || map_.texels == 0) return 0;
    const Transform& transform = GetTransform();
    const Vec3 q = transform.InverseTransformDirection(point - transform.Position());
    const float r = brush.radius;
    if (glm::length(q - centre_) > reach_ + r) return 0;

    const unsigned mask = brush.ChannelMask();
    const float strength = std::clamp(brush.opacity * pressure, 0.0f, 1.0f) *
                           (brush.blend == PaintBlend::Alpha ? std::clamp(brush.color.a, 0.0f, 1.0f) : 1.0f);
    if (mask == 0 || strength <= 0) return 0;
    StrokeRun::Setup setup;
    const float colour[4] = {brush.color.r, brush.color.g, brush.color.b, brush.color.a};
    for (int c = 0; c < 4; ++c) {
        if (mask & (1u << c)) setup.channels[setup.count++] = c;
        setup.target[c] = std::clamp(colour[c], 0.0f, 1.0f) * 255.0f;
    }
    setup.hard = std::clamp(brush.hardness, 0.0f, 1.0f);
    // A hard edge is a very steep soft one.
    setup.soft = setup.hard < 0.999999f ? 1.0f / (1.0f - setup.hard) : 1e6f;
    setup.strength = strength;
    setup.r2 = r * r;
    setup.invR = 1.0f / r;
    setup.q = q;

    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::clamp(int(std::floor((q[a] - r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
        hi[a] = std::clamp(int(std::floor((q[a] + r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
    }
    StrokeRun::Result result{dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_};
    for (int cz = lo[2]; cz <= hi[2]; ++cz) {
        for (int cy = lo[1]; cy <= hi[1]; ++cy) {
            // Neighbouring cells along x are neighbours in the sorted list: one run per row.
            const std::size_t row = (std::size_t(cz) * std::size_t(map_.dims[1]) + std::size_t(cy)) * std::size_t(map_.dims[0]);
            const std::uint32_t begin = map_.cellStart[row + std::size_t(lo[0])];
            const std::uint32_t end = map_.cellStart[row + std::size_t(hi[0]) + 1];
            switch (brush.blend) {
                case PaintBlend::Replace:
                case PaintBlend::Alpha: StrokeRun::Run<PaintBlend::Replace>(map_, pixels_.data(), counts_, setup, begin, end, result); break;
                case PaintBlend::Add: StrokeRun::Run<PaintBlend::Add>(map_, pixels_.data(), counts_, setup, begin, end, result); break;
                case PaintBlend::Subtract: StrokeRun::Run<PaintBlend::Subtract>(map_, pixels_.data(), counts_, setup, begin, end, result); break;
            }
        }
    }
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

std::size_t PaintBrush::Paint(World& world, Vec3 point, Vec3 /*direction*/, float pressure) const {
    std::size_t changed = 0;
    for (PaintSurface* surface : PaintSurface::Running(world)) changed += surface->Stroke(*this, point, pressure);
    return changed;
}

void ChannelCounter::Describe(Schema<ChannelCounter>& s) {
    s.Field("surface", &ChannelCounter::surface)
        .Field("ratioR", &ChannelCounter::ratioR)
        .Field("ratioG", &ChannelCounter::ratioG)
        .Field("ratioA", &ChannelCounter::ratioA);
}

PaintSurface* ChannelCounter::Surface() const {
    return surface ? surface.Get() : GetGameObject().GetComponent<PaintSurface>();
}

float ChannelCounter::Ratio(int channel) const {
    PaintSurface* paint = Surface();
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
