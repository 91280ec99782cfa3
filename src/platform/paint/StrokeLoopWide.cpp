// Built with AVX2 on x86-64 (see src/CMakeLists.txt), eight texels a step; elsewhere the same
// four at a time as StrokeLoop.cpp, and never asked for.
#include "platform/paint/StrokeLoopBody.h"

namespace engine {

void StrokeTilesWide(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp,
                     std::uint8_t* limits, const int lo[3], const int hi[3], StrokeBlend blend, const StrokeSetup& setup,
                     StrokeResult& result) {
    RunTiles(map, pixels, stamps, stamp, limits, lo, hi, blend, setup, result);
}

}  // namespace engine
