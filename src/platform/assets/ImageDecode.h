#pragma once
// Decoding pictures that arrive as bytes (a downloaded icon) into RGBA pixels with stb_image. The
// size is read from the header first and a picture of more pixels than the caller allows is refused
// before anything is decoded, so a small file claiming 30000x30000 pixels costs nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first; empty on failure
    std::string error;               // why there are no pixels, for the log
    bool Ok() const { return !rgba.empty(); }
};

// The header of BYTES: true with its size when it is a PNG stb_image can read and has at most
// MAX_PIXELS pixels; otherwise false with the reason in ERROR.
bool CheckPng(std::string_view bytes, std::size_t maxPixels, int* width, int* height, std::string* error);
// The pixels of the PNG in BYTES, refused (with the reason) as CheckPng refuses it. Main thread only
// (stb_image's row order is a process-wide setting the renderer also sets).
DecodedImage DecodePng(std::string_view bytes, std::size_t maxPixels);

}  // namespace engine
