/*
 * Checks one halving step of an RGBA image against pixels worked out by hand, from a plain square
 * down to a single pixel that can shrink no further.
 */
#include "platform/render/Mipmaps.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAreArray;

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> halved;
};

// Each channel on its own; an odd side leaves its last pixel out, a side of 1 stays 1.
TEST(MipmapsTest, EachLevelIsTheMeanOfTheTwoByTwoItCovers) {
    // Pixels are four bytes each, row by row. In the first case red is (0 + 4 + 8 + 12) / 4 = 6,
    // while blue averages 127.5 and must round up to 128.
    const std::vector<HalveCase> cases = {
        {"2x2 to 1x1", 2, 2, {0, 10, 255, 255, 4, 20, 255, 0, 8, 30, 0, 255, 12, 40, 0, 0}, {6, 25, 128, 128}},
        {"3x2 to 1x1", 3, 2, {0, 0, 0, 0, 4, 4, 4, 4, 99, 99, 99, 99, 8, 8, 8, 8, 12, 12, 12, 12, 99, 99, 99, 99}, {6, 6, 6, 6}},
        {"4x1 to 2x1", 4, 1, {0, 0, 0, 0, 2, 2, 2, 2, 100, 0, 0, 0, 200, 0, 0, 0}, {1, 1, 1, 1, 150, 0, 0, 0}},
        {"1x2 to 1x1", 1, 2, {10, 20, 30, 40, 30, 40, 50, 60}, {20, 30, 40, 50}},
        {"1x1 stays", 1, 1, {7, 8, 9, 10}, {7, 8, 9, 10}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(HalveRgba(c.pixels.data(), c.width, c.height), ElementsAreArray(c.halved));
    }
}

}  // namespace
}  // namespace engine
