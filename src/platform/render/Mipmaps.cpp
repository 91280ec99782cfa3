/*
 * Builds a mipmap chain by box filtering, each level from the one above it, and uploads the levels
 * as they are made. The target texture must be bound and a GL context current before the upload.
 */
#include "platform/render/Mipmaps.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    const auto at = [&](int x, int y, int c) {
        // Coordinates past the edge fall back to the last row or column, which matters when a side
        // is 1. An odd side above 1 loses its last line instead: width 5 gives 2 pixels, read from
        // columns 0 to 3.
        return unsigned(pixels[(std::size_t(std::min(y, height - 1)) * std::size_t(width) + std::size_t(std::min(x, width - 1))) * 4 +
                               std::size_t(c)]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 6 gives 2, where plain division would give
                // 1.
                out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

void UploadWithMipmaps(const std::uint8_t* pixels, int width, int height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    for (int i = 1; width > 1 || height > 1; ++i) {
        // The source may be the old contents of this same vector; the result is built in full
        // before it replaces them.
        level = HalveRgba(pixels, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        pixels = level.data();  // the next level halves this one
    }
}

}  // namespace engine
