#pragma once
// A texture's mipmap levels made on the CPU: under software OpenGL, glGenerateMipmap compiles a
// blit program on its first use, which cost the first frame more than all its pictures.
#include <cstdint>
#include <vector>

namespace engine {

// The level below one of WIDTH x HEIGHT RGBA pixels: each side halved (rounded down, to no less
// than 1), each pixel the mean of the 2 x 2 it covers; a side of 1 repeats its one row or column.
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int width, int height);

// Uploads PIXELS (WIDTH x HEIGHT, RGBA, rows tightly packed) to the bound 2D texture as level 0,
// and every level below it down to 1 x 1.
void UploadWithMipmaps(const std::uint8_t* pixels, int width, int height);

}  // namespace engine
