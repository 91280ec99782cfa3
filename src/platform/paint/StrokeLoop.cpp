#include "platform/paint/StrokeLoopBody.h"

#include <cstring>

namespace engine {

void StrokeTiles(const TexelMap& map, std::uint8_t* pixels, std::uint32_t* stamps, std::uint32_t stamp, std::uint8_t* limits,
                 const int lo[3], const int hi[3], StrokeBlend blend, const StrokeSetup& setup, StrokeResult& result) {
    RunTiles(map, pixels, stamps, stamp, limits, lo, hi, blend, setup, result);
}

std::uint8_t TileLimits(std::uint8_t limits, unsigned painted, unsigned done, const std::uint8_t* pixels,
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
    for (int line = 0; line < width; ++line) {
        const std::size_t row = std::size_t(y + line) * std::size_t(side) + std::size_t(x);
        for (int column = 0; column < width; ++column) {
            if (!inside[row + std::size_t(column)]) continue;
            std::uint32_t texel;
            std::memcpy(&texel, pixels + (row + std::size_t(column)) * 4, sizeof texel);
            if ((texel & mask) != want) return std::uint8_t(kept);
        }
    }
    return std::uint8_t(kept | done);
}

unsigned StrokeDone(StrokeBlend blend, const StrokeSetup& setup) {
    unsigned done = 0;
    for (int k = 0; k < setup.count; ++k) {
        const unsigned c = unsigned(setup.channels[k]);
        const bool up = blend == StrokeBlend::Add || (blend == StrokeBlend::Replace && setup.target[c] == 255.0f);
        const bool down = blend == StrokeBlend::Subtract || (blend == StrokeBlend::Replace && setup.target[c] == 0.0f);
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
    return false;
#endif
}

}  // namespace engine
