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
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {
namespace {

std::vector<PaintSurface*>& RunningSurfaces() {
    static std::vector<PaintSurface*> surfaces;
    return surfaces;
}

std::uint8_t Byte(float unit) { return std::uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

// Four lanes, which every x86-64 and arm64 processor works on at once.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));
using U4 = std::uint32_t __attribute__((vector_size(16)));

template <typename V, typename T>
V Load(const T* from) {
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Bit i set when lane i of LANES (all ones or all zeros) is.
unsigned Mask(I4 lanes) {
#if defined(__SSE__)
    return unsigned(_mm_movemask_ps(__m128(lanes)));
#else
    return unsigned(lanes[0] & 1) | unsigned(lanes[1] & 2) | unsigned(lanes[2] & 4) | unsigned(lanes[3] & 8);
#endif
}

// Each lane held within 0..1.
F4 Clamp01(F4 v) {
#if defined(__SSE__)
    return F4(_mm_min_ps(_mm_max_ps(__m128(v), _mm_setzero_ps()), _mm_set1_ps(1.0f)));
#else
    v = v < 0.0f ? 0.0f : v;
    return 1.0f < v ? 1.0f : v;
#endif
}

// Rounded exactly as std::sqrt rounds, four at a time.
F4 Sqrt(F4 v) {
#if defined(__SSE__)
    return F4(_mm_sqrt_ps(__m128(v)));
#else
    for (int i = 0; i < 4; ++i) v[i] = std::sqrt(v[i]);
    return v;
#endif
}

}  // namespace

// The inner loop of a stroke, one instance per blend so that nothing but the texels' own work
// runs per texel. It paints a tile's row at a time: eight neighbouring texels, whose points and
// pixels lie side by side, taken through every step together so that the compiler can do the
// eight at once. Texels beyond the sphere (or off the surface, far away) get a strength of 0,
// which leaves them as they were under every blend: no branch per texel.
struct PaintSurface::StrokeRun {
    static constexpr int kRow = TexelMap::kTile;
    struct Setup {
        int channels[4] = {0, 0, 0, 0};
        int count = 0;
        float target[4] = {0, 0, 0, 0};
        float hard = 0, soft = 0, strength = 0, r2 = 0, invR = 0;
        Vec3 q{0, 0, 0};
        // The nozzle's direction (a unit in the surface's own axes), when the stroke has one.
        bool aimed = false;
        Vec3 aim{0, 0, 0};
    };
    // A texel faces the nozzle when its normal is at least about 89 degrees from the stroke's
    // direction: faces the spray only grazes (the sides by a face sprayed head on) still take it.
    static constexpr float kFacing = 0.02f;
    // The stroke's numbers, each in every lane: what the texels' sums read straight from memory.
    struct Lanes {
        F4 qx, qy, qz, r2, invR, soft, strength, ax, ay, az;
        F4 target[4];
        int channels[4];
        int count;
        // Every channel painted aims at the same LEVEL: its bytes are one value, masked by BYTES.
        bool uniform = true;
        F4 level;
        U4 bytes{};
        explicit Lanes(const Setup& setup) {
            const auto all = [](float v) { return F4{v, v, v, v}; };
            qx = all(setup.q.x), qy = all(setup.q.y), qz = all(setup.q.z), r2 = all(setup.r2), invR = all(setup.invR);
            soft = all(setup.soft), strength = all(setup.strength);
            ax = all(setup.aim.x), ay = all(setup.aim.y), az = all(setup.aim.z);
            for (int c = 0; c < 4; ++c) {
                target[c] = all(setup.target[c]);
                channels[c] = setup.channels[c];
            }
            count = setup.count;
            for (int k = 0; k < count; ++k) {
                uniform = uniform && setup.target[setup.channels[k]] == setup.target[setup.channels[0]];
                bytes |= 0xffu << unsigned(setup.channels[k] * 8);
            }
            level = all(count ? setup.target[setup.channels[0]] : 0.0f);
        }
    };
    struct Result {
        int x0, y0, x1, y1;
        std::size_t changed = 0;
        std::int64_t set[4] = {};  // the change in each channel's count
    };
    // The set bits (bit 7 of each channel) of the texels a tile's rows leave and of those they
    // found, one byte a channel, lane by lane: at most 16 a byte before a tile is done, when they
    // go into the counts.
    // With them, lane by lane, how many texels changed.
    struct Tally {
        U4 now{}, was{};
        I4 moved{};
        void Add(U4 before, U4 after) {
            was += (before >> 7) & 0x01010101u;
            now += (after >> 7) & 0x01010101u;
            moved -= before != after;
        }
        void Into(std::int64_t set[4], std::size_t& changed) {
            changed += std::size_t(moved[0] + moved[1] + moved[2] + moved[3]);
            moved = I4{};
            // Each byte 128 plus the change, which no byte's neighbour borrows from.
            const U4 packed = (now + 0x80808080u) - was;
            const U4 even = packed & 0x00ff00ffu, odd = (packed >> 8) & 0x00ff00ffu;
            const std::uint32_t e = even[0] + even[1] + even[2] + even[3], o = odd[0] + odd[1] + odd[2] + odd[3];
            set[kRed] += std::int64_t(e & 0xffffu) - 4 * 128;
            set[kBlue] += std::int64_t(e >> 16) - 4 * 128;
            set[kGreen] += std::int64_t(o & 0xffffu) - 4 * 128;
            set[kAlpha] += std::int64_t(o >> 16) - 4 * 128;
            now = was = U4{};
        }
    };

    // Each byte of A plus (or, SUBTRACT, minus) that of B, held within 0..255.
    template <bool Subtract>
    static U4 Saturated(U4 a, U4 b) {
#if defined(__SSE2__)
        return Subtract ? U4(_mm_subs_epu8(__m128i(a), __m128i(b))) : U4(_mm_adds_epu8(__m128i(a), __m128i(b)));
#else
        U4 out{};
        for (int lane = 0; lane < 4; ++lane) {
            for (unsigned shift = 0; shift < 32; shift += 8) {
                const int x = int((a[lane] >> shift) & 0xffu), y = int((b[lane] >> shift) & 0xffu);
                out[lane] |= std::uint32_t(std::clamp(Subtract ? x - y : x + y, 0, 255)) << shift;
            }
        }
        return out;
#endif
    }

    // Paints the row of POINTS whose WIDTH texels start at PIXELS, both halves of four together;
    // bit i of the result is set when texel i changed. A texel is four bytes, red first: as a
    // 32-bit word, channel c is bits 8c. AIMED: texels turned away from the nozzle are left
    // alone (else the whole row faces it). WHOLE: the row is 8 texels wide (the square
    // is not narrower), so its pixels are read and written in place.
    template <PaintBlend Blend, bool Whole, bool Aimed>
    [[gnu::always_inline]] static inline unsigned Row(const TexelRow& points, std::uint8_t* pixels, int width,
                                                      const Lanes& setup, Tally& tally) {
        const float *xs = points.x, *ys = points.y, *zs = points.z;
        const std::uint32_t* normals = points.normal;
        static_assert(std::endian::native == std::endian::little, "a texel word keeps red in its low byte");
        F4 d2[2];
        I4 reached[2];
        for (int h = 0; h < 2; ++h) {
            const F4 dx = Load<F4>(xs + 4 * h) - setup.qx, dy = Load<F4>(ys + 4 * h) - setup.qy,
                     dz = Load<F4>(zs + 4 * h) - setup.qz;
            d2[h] = dx * dx + dy * dy + dz * dz;
            reached[h] = d2[h] < setup.r2;
            if constexpr (Aimed) {
                // Three signed bytes, of 127 a unit.
                const I4 n = Load<I4>(normals + 4 * h);
                const F4 nx = __builtin_convertvector((n << 24) >> 24, F4), ny = __builtin_convertvector((n << 16) >> 24, F4),
                         nz = __builtin_convertvector((n << 8) >> 24, F4);
                reached[h] &= (nx * setup.ax + ny * setup.ay + nz * setup.az) <= kFacing * 127.0f;
            }
        }
        if (Mask(reached[0] | reached[1]) == 0) return 0;
        // A square narrower than a row is rare: its texels go through a full row's copy.
        std::uint32_t copy[kRow] = {};
        std::uint8_t* texels = pixels;
        if constexpr (!Whole) {
            std::memcpy(copy, pixels, std::size_t(width) * 4);
            texels = reinterpret_cast<std::uint8_t*>(copy);
        }
        unsigned changed = 0;
        for (int h = 0; h < 2; ++h) {
            const F4 falloff = Clamp01((1.0f - Sqrt(d2[h]) * setup.invR) * setup.soft);
            const F4 s = F4(I4(falloff * setup.strength) & reached[h]);
            const U4 was = Load<U4>(texels + 16 * h);
            U4 now = was;
            if constexpr (Blend == PaintBlend::Add || Blend == PaintBlend::Subtract) {
                // What each channel gains or loses, a byte each: added or taken away at once.
                U4 amount{};
                if (setup.uniform) {
                    amount = U4(__builtin_convertvector(setup.level * s + 0.5f, I4));
                    amount |= amount << 8;
                    amount = (amount | amount << 16) & setup.bytes;
                } else {
                    for (int k = 0; k < setup.count; ++k) {
                        const int c = setup.channels[k];
                        amount |= U4(__builtin_convertvector(setup.target[c] * s + 0.5f, I4)) << unsigned(c * 8);
                    }
                }
                now = Saturated<Blend == PaintBlend::Subtract>(was, amount);
            } else {
                for (int k = 0; k < setup.count; ++k) {
                    const int c = setup.channels[k];
                    const unsigned shift = unsigned(c) * 8;
                    const F4 target = setup.target[c];
                    const F4 old = __builtin_convertvector(I4((now >> shift) & 0xffu), F4);
                    const I4 next = __builtin_convertvector(old + (target - old) * s + 0.5f, I4);
                    now = (now & ~(0xffu << shift)) | (U4(next) << shift);
                }
            }
            tally.Add(was, now);
            changed |= Mask(now != was) << (4 * h);
            std::memcpy(texels + 16 * h, &now, sizeof now);
        }
        if constexpr (!Whole) {
            if (changed) std::memcpy(pixels, copy, std::size_t(width) * 4);
        }
        return changed;
    }

    // Bit i set when the sphere of R about the stroke's centre reaches row i's of SPHERES.
    [[gnu::always_inline]] static inline unsigned Rows(const TileRows& spheres, const Lanes& setup, float r) {
        unsigned mask = 0;
        for (int h = 0; h < 2; ++h) {
            const F4 dx = Load<F4>(spheres.x + 4 * h) - setup.qx, dy = Load<F4>(spheres.y + 4 * h) - setup.qy,
                     dz = Load<F4>(spheres.z + 4 * h) - setup.qz;
            const F4 reach = Load<F4>(spheres.radius + 4 * h) + r;
            mask |= Mask(dx * dx + dy * dy + dz * dz < reach * reach) << (4 * h);
        }
        return mask;
    }

    // Whether the texels of a row whose normals lie in CONE face the nozzle: 1 all of them, 0
    // none, -1 some (each is asked).
    static int Faces(const Vec4& cone, const Setup& setup) {
        if (!setup.aimed) return 1;
        if (cone.w <= -1.0f) return -1;
        // The normal of the cone nearest the direction and the one farthest from it.
        const float c = cone.x * setup.aim.x + cone.y * setup.aim.y + cone.z * setup.aim.z, ct = cone.w;
        const float s = std::sqrt(std::max(0.0f, 1 - c * c)), st = std::sqrt(std::max(0.0f, 1 - ct * ct));
        const float nearest = c >= ct ? 1.0f : c * ct + s * st;
        if (nearest <= kFacing) return 1;
        const float farthest = c <= -ct ? -1.0f : c * ct - s * st;
        return farthest > kFacing ? 0 : -1;
    }

    // Paints every row of the tiles listed in the grid cells LO..HI that the sphere reaches;
    // STAMPS marks the tiles done (a tile may be listed in several of the cells) with STAMP.
    template <PaintBlend Blend, bool Whole>
    static void Tiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp,
                      const int lo[3], const int hi[3], const Setup& stroke, Result& kept) {
        // Copies the texels' stores cannot reach, so that nothing is read again after each.
        const Setup setup = stroke;
        const Lanes lanes(setup);
        Result result = kept;
        const TexelRow* points = map.rows.data();
        const Vec4* tileBound = map.tileBound.data();
        const TileRows* rowBound = map.rowBound.data();
        const Vec4* rowCone = map.rowCone.data();
        const std::uint32_t* cellStart = map.cellStart.data();
        const std::uint32_t* cellTiles = map.cellTiles.data();
        const std::uint16_t* tileX = map.tileX.data();
        const std::uint16_t* tileY = map.tileY.data();
        const int dims[2] = {map.dims[0], map.dims[1]};
        const float r = std::sqrt(setup.r2);
        const Vec3 q = setup.q;
        const int width = map.TileWidth();
        // The rows a tile has: eight, or fewer on a square narrower than that.
        const unsigned rowsOn = (1u << width) - 1;
        const std::size_t side = std::size_t(map.size), stride = side * 4;
        const auto reaches = [&](const Vec4& sphere) {
            const float dx = sphere.x - q.x, dy = sphere.y - q.y, dz = sphere.z - q.z;
            const float reach = r + sphere.w;
            return dx * dx + dy * dy + dz * dz < reach * reach;
        };
        for (int cz = lo[2]; cz <= hi[2]; ++cz) {
            for (int cy = lo[1]; cy <= hi[1]; ++cy) {
                const std::size_t row = (std::size_t(cz) * std::size_t(dims[1]) + std::size_t(cy)) * std::size_t(dims[0]);
                for (int cx = lo[0]; cx <= hi[0]; ++cx) {
                    const std::size_t at = row + std::size_t(cx);
                    for (std::uint32_t e = cellStart[at]; e < cellStart[at + 1]; ++e) {
                        const std::uint32_t tile = cellTiles[e];
                        if (stamps[tile] == stamp) continue;
                        stamps[tile] = stamp;
                        if (!reaches(tileBound[tile])) continue;
                        const int x = tileX[tile], y = tileY[tile];
                        std::uint8_t* corner = pixels + (std::size_t(y) * side + std::size_t(x)) * 4;
                        // The columns and the rows of the tile with a texel changed.
                        unsigned columns = 0, rows = 0;
                        Tally tally;
                        for (unsigned reached = Rows(rowBound[tile], lanes, r) & rowsOn; reached != 0; reached &= reached - 1) {
                            const int line = std::countr_zero(reached);
                            const std::size_t at = std::size_t(tile) * kRow + std::size_t(line);
                            const int faces = Faces(rowCone[at], setup);
                            if (faces == 0) continue;
                            std::uint8_t* row = corner + std::size_t(line) * stride;
                            const unsigned changed = faces > 0 ? Row<Blend, Whole, false>(points[at], row, width, lanes, tally)
                                                               : Row<Blend, Whole, true>(points[at], row, width, lanes, tally);
                            columns |= changed;
                            rows |= unsigned(changed != 0) << line;
                        }
                        if (columns == 0) continue;
                        tally.Into(result.set, result.changed);
                        result.x0 = std::min(result.x0, x + std::countr_zero(columns));
                        result.x1 = std::max(result.x1, x + int(std::bit_width(columns)) - 1);
                        result.y0 = std::min(result.y0, y + std::countr_zero(rows));
                        result.y1 = std::max(result.y1, y + int(std::bit_width(rows)) - 1);
                    }
                }
            }
        }
        kept = result;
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
        stamps_.assign(map_.Tiles(), 0);
        stamp_ = 0;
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
    return Stroke(brush, point, Vec3(0), pressure);
}

std::size_t PaintSurface::Stroke(const PaintBrush& brush, Vec3 point, Vec3 direction, float pressure) {
    if (!Runs() || brush.radius <= 0 || !Sync() || map_.texels == 0) return 0;
    const Transform& transform = GetTransform();
    const Vec3 q = transform.InverseTransformDirection(point - transform.Position());
    const float r = brush.radius;
    if (glm::length(q - map_.centre) > map_.reach + r) return 0;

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
    const float along = glm::length(direction);
    setup.aimed = along > 1e-6f;
    if (setup.aimed) setup.aim = transform.InverseTransformDirection(direction / along);

    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::clamp(int(std::floor((q[a] - r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
        hi[a] = std::clamp(int(std::floor((q[a] + r - map_.origin[a]) / map_.cell)), 0, map_.dims[a] - 1);
    }
    // A new mark for the tiles this stroke does; when the marks run out, every tile is unmarked.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    StrokeRun::Result result{dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_};
    const bool whole = map_.TileWidth() == TexelMap::kTile;
    const auto run = [&](auto blend) {
        constexpr PaintBlend kBlend = decltype(blend)::value;
        if (whole) {
            StrokeRun::Tiles<kBlend, true>(map_, pixels_.data(), stamps_.data(), stamp_, lo, hi, setup, result);
        } else {
            StrokeRun::Tiles<kBlend, false>(map_, pixels_.data(), stamps_.data(), stamp_, lo, hi, setup, result);
        }
    };
    switch (brush.blend) {
        case PaintBlend::Replace:
        case PaintBlend::Alpha: run(std::integral_constant<PaintBlend, PaintBlend::Replace>{}); break;
        case PaintBlend::Add: run(std::integral_constant<PaintBlend, PaintBlend::Add>{}); break;
        case PaintBlend::Subtract: run(std::integral_constant<PaintBlend, PaintBlend::Subtract>{}); break;
    }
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
