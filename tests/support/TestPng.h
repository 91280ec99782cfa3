#pragma once
// PNG files made in memory for tests of what reads pictures: a real one of a given size and
// colour, and a tiny one whose header claims a size it does not have.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

inline std::string Png(int width, int height, std::uint32_t rgba = 0xff3366ffu) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    std::string out;
    stbi_write_png_to_func([](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// A 1x1 PNG whose header says WIDTH x HEIGHT (the IHDR's fields are bytes 16 to 23).
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

}  // namespace engine::test
