#pragma once
// The inner loop of a paint stroke, built twice: once for every x86-64 (and other) processor,
// four lanes at a time, and once for processors with AVX2, eight at a time (a tile's whole row).
// PaintSurface asks StrokeLoopWide() once and runs the one that fits.
#include "platform/paint/TexelMap.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// How a stroke mixes its colour in (a brush's Alpha blend is Replace at the colour's alpha).
enum class StrokeBlend { Replace, Add, Subtract };

// A stroke's numbers, in the surface's scaled local space. Plain numbers only, so that both
// builds of the loop read them alike.
struct StrokeSetup {
    int channels[4] = {0, 0, 0, 0};  // the channels painted, COUNT of them
    int count = 0;
    float target[4] = {0, 0, 0, 0};  // each channel's aim, 0..255
    float soft = 0, strength = 0, r2 = 0, invR = 0;
    float q[3] = {0, 0, 0};  // the centre
    // The nozzle's direction (a unit), when the stroke has one.
    bool aimed = false;
    float aim[3] = {0, 0, 0};
    // The tile limits under which the stroke can change nothing: its channels all at the end it
    // pushes them to. 0: it may change any tile.
    unsigned done = 0;
};

// A tile's limits, one byte a tile: bit c set when every surface texel of the tile holds channel c
// at 255, bit 4 + c when at 0. A stroke that only pushes texels there skips the tile.
// SETUP's `done` for BLEND: adding pushes its channels up, taking away down, replacing towards its
// colour, which only an end (0 or 255) leaves a tile unchanged at.
unsigned StrokeDone(StrokeBlend blend, const StrokeSetup& setup);

// What a stroke did: the rectangle of texels changed so far (grown by it), how many it changed,
// and the change in each channel's count (red, green, blue, alpha).
struct StrokeResult {
    int x0, y0, x1, y1;
    std::size_t changed = 0;
    std::int64_t set[4] = {};
};

// Paints SETUP's stroke into PIXELS over the tiles listed in grid cells LO..HI of MAP; STAMPS
// marks the tiles done (a tile may be listed in several cells) with STAMP. LIMITS holds each
// tile's limits: those the stroke cannot change are passed by, and those it changes are kept up
// to date.
void StrokeTiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp, std::uint8_t* limits,
                 const int lo[3], const int hi[3], StrokeBlend blend, const StrokeSetup& setup, StrokeResult& result);
void StrokeTilesWide(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp,
                     std::uint8_t* limits, const int lo[3], const int hi[3], StrokeBlend blend, const StrokeSetup& setup,
                     StrokeResult& result);
// Whether this processor runs StrokeTilesWide.
bool StrokeLoopWide();

}  // namespace engine
