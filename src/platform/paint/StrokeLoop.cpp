#include "platform/paint/StrokeLoopBody.h"

namespace engine {

void StrokeTiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp, const int lo[3],
                 const int hi[3], StrokeBlend blend, const StrokeSetup& setup, StrokeResult& result) {
    RunTiles(map, pixels, stamps, stamp, lo, hi, blend, setup, result);
}

bool StrokeLoopWide() {
#if defined(__x86_64__) && !defined(__AVX2__)
    // Once: the answer does not change while the game runs.
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

}  // namespace engine
