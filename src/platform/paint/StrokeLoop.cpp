/*
 * Builds the shared tile loop for the baseline processor and answers two questions around it:
 * which tile limits make a stroke pointless, and whether the wide build can run.
 */
#include "platform/paint/StrokeLoopBody.h"

namespace engine {

void StrokeTiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp, std::uint8_t* limits,
                 const int lo[3], const int hi[3], StrokeBlend blend, const StrokeSetup& setup, StrokeResult& result) {
    RunTiles(map, pixels, stamps, stamp, limits, lo, hi, blend, setup, result);
}

unsigned StrokeDone(StrokeBlend blend, const StrokeSetup& setup) {
    unsigned done = 0;
    for (int k = 0; k < setup.count; ++k) {
        const unsigned c = unsigned(setup.channels[k]);
        const bool up = blend == StrokeBlend::Add || (blend == StrokeBlend::Replace && setup.target[c] == 255.0f);
        const bool down = blend == StrokeBlend::Subtract || (blend == StrokeBlend::Replace && setup.target[c] == 0.0f);
        // One channel aimed between the ends can change any tile, so nothing may be skipped.
        // Replacing with red 255 and green 0 gives 1 | 32 = 33.
        if (!up && !down) return 0;
        done |= up ? 1u << c : 16u << c;
    }
    return done;
}

bool StrokeLoopWide() {
#if defined(__x86_64__) && !defined(__AVX2__)
    // Once: the answer does not change while the game runs.
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    // Also taken when this code is itself built for AVX2.
    return false;
#endif
}

}  // namespace engine
