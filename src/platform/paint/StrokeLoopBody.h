#pragma once
// The body of a stroke's inner loop, for StrokeLoop.cpp and StrokeLoopWide.cpp only: everything
// here has internal linkage, so that the two builds (four lanes, and eight under AVX2) never
// share a function the linker could mix up. It calls no inline function of another library
// that works on floats, for the same reason.
#include "platform/paint/StrokeLoop.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

#if defined(__AVX2__)
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;  // which every x86-64 and arm64 processor works on at once
#endif
using F = float __attribute__((vector_size(4 * kLanes)));
using I = std::int32_t __attribute__((vector_size(4 * kLanes)));
using U = std::uint32_t __attribute__((vector_size(4 * kLanes)));

template <typename V, typename T>
[[gnu::always_inline]] inline V Load(const T* from) {
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

[[gnu::always_inline]] inline F All(float v) { return F{} + v; }

// Bit i set when lane i of LANES (all ones or all zeros) is.
[[gnu::always_inline]] inline unsigned Mask(I lanes) {
#if defined(__AVX2__)
    return unsigned(_mm256_movemask_ps(__m256(lanes)));
#elif defined(__SSE__)
    return unsigned(_mm_movemask_ps(__m128(lanes)));
#else
    unsigned mask = 0;
    for (int i = 0; i < kLanes; ++i) mask |= unsigned(lanes[i] & 1) << i;
    return mask;
#endif
}

// Each lane held within 0..1.
[[gnu::always_inline]] inline F Clamp01(F v) {
#if defined(__AVX2__)
    return F(_mm256_min_ps(_mm256_max_ps(__m256(v), _mm256_setzero_ps()), _mm256_set1_ps(1.0f)));
#elif defined(__SSE__)
    return F(_mm_min_ps(_mm_max_ps(__m128(v), _mm_setzero_ps()), _mm_set1_ps(1.0f)));
#else
    v = v < 0.0f ? 0.0f : v;
    return 1.0f < v ? 1.0f : v;
#endif
}

// Rounded exactly as a scalar square root rounds, lane by lane.
[[gnu::always_inline]] inline F Sqrt(F v) {
#if defined(__AVX2__)
    return F(_mm256_sqrt_ps(__m256(v)));
#elif defined(__SSE__)
    return F(_mm_sqrt_ps(__m128(v)));
#else
    for (int i = 0; i < kLanes; ++i) v[i] = __builtin_sqrtf(v[i]);
    return v;
#endif
}

// Each byte of A plus (or, SUBTRACT, minus) that of B, held within 0..255.
template <bool Subtract>
[[gnu::always_inline]] inline U Saturated(U a, U b) {
#if defined(__AVX2__)
    return Subtract ? U(_mm256_subs_epu8(__m256i(a), __m256i(b))) : U(_mm256_adds_epu8(__m256i(a), __m256i(b)));
#elif defined(__SSE2__)
    return Subtract ? U(_mm_subs_epu8(__m128i(a), __m128i(b))) : U(_mm_adds_epu8(__m128i(a), __m128i(b)));
#else
    U out{};
    for (int lane = 0; lane < kLanes; ++lane) {
        for (unsigned shift = 0; shift < 32; shift += 8) {
            const int x = int((a[lane] >> shift) & 0xffu), y = int((b[lane] >> shift) & 0xffu);
            const int sum = Subtract ? x - y : x + y;
            out[lane] |= std::uint32_t(sum < 0 ? 0 : sum > 255 ? 255 : sum) << shift;
        }
    }
    return out;
#endif
}

template <typename T>
[[gnu::always_inline]] inline T Least(T a, T b) { return b < a ? b : a; }
template <typename T>
[[gnu::always_inline]] inline T Most(T a, T b) { return a < b ? b : a; }

constexpr int kRow = TexelMap::kTile;
static_assert(kRow % kLanes == 0, "a tile's row is a whole number of steps");
// A texel faces the nozzle when its normal is at least about 89 degrees from the stroke's
// direction: faces the spray only grazes (the sides by a face sprayed head on) still take it.
constexpr float kFacing = 0.02f;

// The stroke's numbers, each in every lane: what the texels' sums read straight from memory.
struct Lanes {
    F qx, qy, qz, r2, invR, soft, strength, ax, ay, az;
    F target[4];
    int channels[4];
    int count;
    // Every channel painted aims at the same LEVEL: its bytes are one value, masked by BYTES.
    bool uniform = true;
    F level;
    U bytes{};
    explicit Lanes(const StrokeSetup& setup) {
        qx = All(setup.q[0]), qy = All(setup.q[1]), qz = All(setup.q[2]), r2 = All(setup.r2), invR = All(setup.invR);
        soft = All(setup.soft), strength = All(setup.strength);
        ax = All(setup.aim[0]), ay = All(setup.aim[1]), az = All(setup.aim[2]);
        for (int c = 0; c < 4; ++c) {
            target[c] = All(setup.target[c]);
            channels[c] = setup.channels[c];
        }
        count = setup.count;
        for (int k = 0; k < count; ++k) {
            uniform = uniform && setup.target[setup.channels[k]] == setup.target[setup.channels[0]];
            bytes |= 0xffu << unsigned(setup.channels[k] * 8);
        }
        level = All(count ? setup.target[setup.channels[0]] : 0.0f);
    }
};

// The set bits (bit 7 of each channel) of the texels a tile's rows leave and of those they
// found, one byte a channel, lane by lane, and how many texels changed: at most 16 a byte before
// a tile is done, when they go into the result.
// Adding only ever sets bits and subtracting only clears them: there the bits that flipped are
// all it takes.
template <StrokeBlend Blend>
struct Tally {
    U now{}, was{};
    I moved{};
    [[gnu::always_inline]] void Add(U before, U after) {
        if constexpr (Blend == StrokeBlend::Add) {
            now += ((after ^ before) >> 7) & 0x01010101u;
        } else if constexpr (Blend == StrokeBlend::Subtract) {
            was += ((after ^ before) >> 7) & 0x01010101u;
        } else {
            was += (before >> 7) & 0x01010101u;
            now += (after >> 7) & 0x01010101u;
        }
        moved -= before != after;
    }
    [[gnu::always_inline]] void Into(StrokeResult& result) {
        // Each byte 128 plus the change, which no byte's neighbour borrows from.
        const U packed = (now + 0x80808080u) - was;
        const U even = packed & 0x00ff00ffu, odd = (packed >> 8) & 0x00ff00ffu;
        std::uint32_t e = 0, o = 0;
        std::int32_t changed = 0;
        for (int i = 0; i < kLanes; ++i) {
            e += even[i];
            o += odd[i];
            changed += moved[i];
        }
        result.changed += std::size_t(changed);
        result.set[0] += std::int64_t(e & 0xffffu) - kLanes * 128;  // red
        result.set[2] += std::int64_t(e >> 16) - kLanes * 128;     // blue
        result.set[1] += std::int64_t(o & 0xffffu) - kLanes * 128;  // green
        result.set[3] += std::int64_t(o >> 16) - kLanes * 128;     // alpha
        now = was = U{};
        moved = I{};
    }
};

// Paints the row of POINTS whose WIDTH texels start at PIXELS, a step of kLanes texels at a
// time; bit i of the result is set when texel i changed. A texel is four bytes, red first: as a
// 32-bit word, channel c is bits 8c. Texels beyond the sphere (or off the surface, far away) get
// a strength of 0, which leaves them as they were under every blend: no branch per texel.
// AIMED: texels turned away from the nozzle are left alone (else the whole row faces it).
// WHOLE: the row is 8 texels wide (the square is not narrower), so its pixels are read and
// written in place.
template <StrokeBlend Blend, bool Whole, bool Aimed>
[[gnu::always_inline]] inline unsigned Row(const TexelRow& points, std::uint8_t* pixels, int width, const Lanes& setup,
                                           Tally<Blend>& tally) {
    static_assert(std::endian::native == std::endian::little, "a texel word keeps red in its low byte");
    constexpr int kSteps = kRow / kLanes;
    F d2[kSteps];
    I reached[kSteps];
    I any{};
    for (int h = 0; h < kSteps; ++h) {
        const F dx = Load<F>(points.x + kLanes * h) - setup.qx, dy = Load<F>(points.y + kLanes * h) - setup.qy,
                dz = Load<F>(points.z + kLanes * h) - setup.qz;
        d2[h] = dx * dx + dy * dy + dz * dz;
        reached[h] = d2[h] < setup.r2;
        if constexpr (Aimed) {
            // Three signed bytes, of 127 a unit.
            const I n = Load<I>(points.normal + kLanes * h);
            const F nx = __builtin_convertvector((n << 24) >> 24, F), ny = __builtin_convertvector((n << 16) >> 24, F),
                    nz = __builtin_convertvector((n << 8) >> 24, F);
            reached[h] &= (nx * setup.ax + ny * setup.ay + nz * setup.az) <= kFacing * 127.0f;
        }
        any |= reached[h];
    }
    if (Mask(any) == 0) return 0;
    // A square narrower than a row is rare: its texels go through a full row's copy.
    std::uint32_t copy[kRow] = {};
    std::uint8_t* texels = pixels;
    if constexpr (!Whole) {
        std::memcpy(copy, pixels, std::size_t(width) * 4);
        texels = reinterpret_cast<std::uint8_t*>(copy);
    }
    unsigned changed = 0;
    for (int h = 0; h < kSteps; ++h) {
        const F falloff = Clamp01((1.0f - Sqrt(d2[h]) * setup.invR) * setup.soft);
        const F s = F(I(falloff * setup.strength) & reached[h]);
        const U was = Load<U>(texels + 4 * kLanes * h);
        U now = was;
        if constexpr (Blend == StrokeBlend::Add || Blend == StrokeBlend::Subtract) {
            // What each channel gains or loses, a byte each: added or taken away at once.
            U amount{};
            if (setup.uniform) {
                amount = U(__builtin_convertvector(setup.level * s + 0.5f, I));
                amount |= amount << 8;
                amount = (amount | amount << 16) & setup.bytes;
            } else {
                for (int k = 0; k < setup.count; ++k) {
                    const int c = setup.channels[k];
                    amount |= U(__builtin_convertvector(setup.target[c] * s + 0.5f, I)) << unsigned(c * 8);
                }
            }
            now = Saturated<Blend == StrokeBlend::Subtract>(was, amount);
        } else {
            for (int k = 0; k < setup.count; ++k) {
                const int c = setup.channels[k];
                const unsigned shift = unsigned(c) * 8;
                const F target = setup.target[c];
                const F old = __builtin_convertvector(I((now >> shift) & 0xffu), F);
                const I next = __builtin_convertvector(old + (target - old) * s + 0.5f, I);
                now = (now & ~(0xffu << shift)) | (U(next) << shift);
            }
        }
        tally.Add(was, now);
        changed |= Mask(now != was) << (kLanes * h);
        std::memcpy(texels + 4 * kLanes * h, &now, sizeof now);
    }
    if constexpr (!Whole) {
        if (changed) std::memcpy(pixels, copy, std::size_t(width) * 4);
    }
    return changed;
}

// Bit i set when the sphere of R about the stroke's centre reaches row i's of SPHERES.
[[gnu::always_inline]] inline unsigned Rows(const TileRows& spheres, const Lanes& setup, float r) {
    unsigned mask = 0;
    for (int h = 0; h < kRow / kLanes; ++h) {
        const F dx = Load<F>(spheres.x + kLanes * h) - setup.qx, dy = Load<F>(spheres.y + kLanes * h) - setup.qy,
                dz = Load<F>(spheres.z + kLanes * h) - setup.qz;
        const F reach = Load<F>(spheres.radius + kLanes * h) + r;
        mask |= Mask(dx * dx + dy * dy + dz * dz < reach * reach) << (kLanes * h);
    }
    return mask;
}

// Of a tile's rows whose normals lie in CONES, those whose texels all face the nozzle (bit i
// for row i) and those of which none does; the rest are asked texel by texel.
struct Facing {
    unsigned all, none;
};
[[gnu::always_inline]] inline Facing Faces(const TileCones& cones, const Lanes& setup) {
    Facing facing{0, 0};
    for (int h = 0; h < kRow / kLanes; ++h) {
        const F ct = Load<F>(cones.cos + kLanes * h), st = Load<F>(cones.sin + kLanes * h);
        const F c = Load<F>(cones.x + kLanes * h) * setup.ax + Load<F>(cones.y + kLanes * h) * setup.ay +
                    Load<F>(cones.z + kLanes * h) * setup.az;
        const F s = Sqrt(Clamp01(1.0f - c * c));
        // The normal of the cone nearest the direction and the one farthest from it.
        const F nearest = c >= ct ? 1.0f : c * ct + s * st;
        const F farthest = c <= -ct ? -1.0f : c * ct - s * st;
        facing.all |= Mask(nearest <= kFacing) << (kLanes * h);
        facing.none |= Mask(farthest > kFacing) << (kLanes * h);
    }
    return facing;
}

// The limits of the tile at column X, row Y of PIXELS (SIDE texels a side, WIDTH a tile) after a
// stroke that paints the channels PAINTED (bit c) with `done` DONE changed it: those channels at
// the end it pushes them to when every texel INSIDE says is on the surface is there (asked up to
// the first row that is not), at no other end; the other channels' as LIMITS had them.
[[gnu::always_inline]] inline std::uint8_t TileLimits(std::uint8_t limits, unsigned painted, unsigned done, const std::uint8_t* pixels,
                                                      const std::uint8_t* inside, int side, int width, int x, int y) {
    // The channels painted have left the end they came from; whether all of the tile reached the
    // end they went to is asked texel by texel, as one masked word.
    const unsigned kept = unsigned(limits) & ~(painted | painted << 4);
    if (done == 0) return std::uint8_t(kept);
    std::uint32_t mask = 0, want = 0;
    for (unsigned c = 0; c < 4; ++c) {
        if (!(painted & (1u << c))) continue;
        mask |= 0xffu << (8 * c);
        if (done & (1u << c)) want |= 0xffu << (8 * c);
    }
    // A row at a time without a branch per texel, so that the compiler takes several at once.
    for (int line = 0; line < width; ++line) {
        const std::size_t row = std::size_t(y + line) * std::size_t(side) + std::size_t(x);
        std::uint32_t texels[TexelMap::kTile];
        std::memcpy(texels, pixels + row * 4, std::size_t(width) * 4);
        std::uint32_t off = 0;
        for (int column = 0; column < width; ++column) {
            off |= ((texels[column] & mask) ^ want) & (0u - std::uint32_t(inside[row + std::size_t(column)]));
        }
        if (off != 0) return std::uint8_t(kept);
    }
    return std::uint8_t(kept | done);
}

// Paints every row of the tiles listed in the grid cells LO..HI that the sphere reaches.
template <StrokeBlend Blend, bool Whole>
void Tiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp, std::uint8_t* limits,
           const int lo[3], const int hi[3], const StrokeSetup& stroke, StrokeResult& kept) {
    // Copies the texels' stores cannot reach, so that nothing is read again after each.
    const StrokeSetup setup = stroke;
    const Lanes lanes(setup);
    StrokeResult result = kept;
    const TexelRow* points = map.rows.data();
    const Vec4* tileBound = map.tileBound.data();
    const TileRows* rowBound = map.rowBound.data();
    const TileCones* rowCone = map.rowCone.data();
    const std::uint32_t* cellStart = map.cellStart.data();
    const std::uint32_t* cellTiles = map.cellTiles.data();
    const std::uint16_t* tileX = map.tileX.data();
    const std::uint16_t* tileY = map.tileY.data();
    const int dims[2] = {map.dims[0], map.dims[1]};
    const float r = __builtin_sqrtf(setup.r2);
    const float q[3] = {setup.q[0], setup.q[1], setup.q[2]};
    unsigned painted = 0;
    for (int k = 0; k < setup.count; ++k) painted |= 1u << unsigned(setup.channels[k]);
    const int width = map.size < kRow ? map.size : kRow;
    // The rows a tile has: eight, or fewer on a square narrower than that.
    const unsigned rowsOn = (1u << width) - 1;
    const std::size_t side = std::size_t(map.size), stride = side * 4;
    const auto reaches = [&](const Vec4& sphere) {
        const float dx = sphere.x - q[0], dy = sphere.y - q[1], dz = sphere.z - q[2];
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
                    if (setup.done != 0 && (limits[tile] & setup.done) == setup.done) continue;
                    if (!reaches(tileBound[tile])) continue;
                    const int x = tileX[tile], y = tileY[tile];
                    std::uint8_t* corner = pixels + (std::size_t(y) * side + std::size_t(x)) * 4;
                    // The columns and the rows of the tile with a texel changed.
                    unsigned columns = 0, rows = 0;
                    Tally<Blend> tally;
                    unsigned reached = Rows(rowBound[tile], lanes, r) & rowsOn, asked = 0;
                    if (setup.aimed && reached) {
                        const Facing facing = Faces(rowCone[tile], lanes);
                        reached &= ~facing.none;
                        asked = ~facing.all;
                    }
                    for (; reached != 0; reached &= reached - 1) {
                        const int line = std::countr_zero(reached);
                        const std::size_t entry = std::size_t(tile) * kRow + std::size_t(line);
                        std::uint8_t* pixelRow = corner + std::size_t(line) * stride;
                        const unsigned changed = asked & (1u << line)
                                                     ? Row<Blend, Whole, true>(points[entry], pixelRow, width, lanes, tally)
                                                     : Row<Blend, Whole, false>(points[entry], pixelRow, width, lanes, tally);
                        columns |= changed;
                        rows |= unsigned(changed != 0) << line;
                    }
                    if (columns == 0) continue;
                    limits[tile] = TileLimits(limits[tile], painted, setup.done, pixels, map.inside.data(), map.size, width, x, y);
                    tally.Into(result);
                    result.x0 = Least(result.x0, x + std::countr_zero(columns));
                    result.x1 = Most(result.x1, x + int(std::bit_width(columns)) - 1);
                    result.y0 = Least(result.y0, y + std::countr_zero(rows));
                    result.y1 = Most(result.y1, y + int(std::bit_width(rows)) - 1);
                }
            }
        }
    }
    kept = result;
}

// Runs the instance of BLEND, for a square as wide as a row or narrower.
[[gnu::always_inline]] inline void RunTiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps,
                                            std::uint32_t stamp, std::uint8_t* limits, const int lo[3], const int hi[3],
                                            StrokeBlend blend, const StrokeSetup& setup, StrokeResult& result) {
    const bool whole = map.size >= kRow;
    const auto run = [&](auto kind) {
        constexpr StrokeBlend kBlend = decltype(kind)::value;
        if (whole) {
            Tiles<kBlend, true>(map, pixels, stamps, stamp, limits, lo, hi, setup, result);
        } else {
            Tiles<kBlend, false>(map, pixels, stamps, stamp, limits, lo, hi, setup, result);
        }
    };
    switch (blend) {
        case StrokeBlend::Replace: run(std::integral_constant<StrokeBlend, StrokeBlend::Replace>{}); break;
        case StrokeBlend::Add: run(std::integral_constant<StrokeBlend, StrokeBlend::Add>{}); break;
        case StrokeBlend::Subtract: run(std::integral_constant<StrokeBlend, StrokeBlend::Subtract>{}); break;
    }
}

}  // namespace
}  // namespace engine
