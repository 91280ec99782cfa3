/*
 * Turns PNG bytes into RGBA pixels in two stages. CheckPng tests the signature, the raw header
 * fields and then stb_image's own reading of the header; DecodePng runs it first and decodes only
 * if it passes. Failures come back as error text, with no pixels.
 */
#include "platform/assets/ImageDecode.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace engine {

// Width and height are written only on success, while error must point to a string because each
// refusal writes it.
bool CheckPng(std::string_view bytes, std::size_t maxPixels, int* width, int* height, std::string* error) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        *error = "not a PNG";
        return false;
    }
    // stb_image takes the length as an int, so this keeps the casts below from overflowing.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        *error = "file too large";
        return false;
    }
    // The size as the IHDR chunk, which must come first, states it; stb_image would give up on a
    // very large one with a vaguer reason.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    // After the 8-byte signature come the chunk length at 8, its type at 12, the width at 16 and
    // the height at 20, hence 24 bytes at least.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
        *error = "unreadable PNG header: no IHDR";
        return false;
    }
    // Big-endian: bytes 0, 0, 1, 0 give 256.
    const std::uint64_t claimedWidth = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
    const std::uint64_t claimedHeight = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
    // The 64-bit product cannot wrap; in 32 bits, 65536 x 65536 would become 0 and pass.
    if (claimedWidth * claimedHeight > maxPixels) {
        *error = std::to_string(claimedWidth) + "x" + std::to_string(claimedHeight) + " pixels, more than " +
                 std::to_string(maxPixels);
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0) {
        *error = std::string("unreadable PNG header: ") + stbi_failure_reason();
        return false;
    }
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxPixels) {
        *error = std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(maxPixels);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

DecodedImage DecodePng(std::string_view bytes, std::size_t maxPixels) {
    DecodedImage image;
    int w = 0, h = 0;
    if (!CheckPng(bytes, maxPixels, &w, &h, &image.error)) return image;
    int channels = 0;
    // The renderer sets its own flip before each file it reads, on this same main thread.
    stbi_set_flip_vertically_on_load(0);
    // The final 4 forces RGBA output whatever the file stores; channels receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        image.error = std::string("cannot decode PNG: ") + stbi_failure_reason();
        return image;
    }
    image.width = w;
    image.height = h;
    // Copied so that stb_image's buffer can be freed here; a 2x3 picture takes 24 bytes.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
