// Decoding PNG bytes: real pictures come out as RGBA top row first; anything else, and a header
// claiming more pixels than allowed, is refused with its reason before any pixel is decoded.
#include "platform/assets/ImageDecode.h"

#include "support/TestPng.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ImageDecodeTest, APngComesOutAsRgba) {
    const DecodedImage image = DecodePng(test::Png(3, 2, 0x11223344u), 100);
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    ASSERT_EQ(image.rgba.size(), 24u);
    EXPECT_EQ(image.rgba[0], 0x11);
    EXPECT_EQ(image.rgba[3], 0x44);
}

TEST(ImageDecodeTest, RefusesWhatIsNotASmallEnoughPng) {
    struct Case { const char* name; std::string bytes; const char* reason; };
    for (const Case& c : {Case{"empty", "", "not a PNG"},
                          Case{"gif", "GIF89a......", "not a PNG"},
                          Case{"signature only", std::string("\x89PNG\r\n\x1a\n", 8), "unreadable PNG header"},
                          Case{"huge header", test::PngClaiming(30000, 30000), "30000x30000 pixels"},
                          Case{"over the cap", test::Png(11, 10), "more than 100"}}) {
        const DecodedImage image = DecodePng(c.bytes, 100);
        EXPECT_FALSE(image.Ok()) << c.name;
        EXPECT_NE(image.error.find(c.reason), std::string::npos) << c.name << ": " << image.error;
    }
}

}  // namespace
}  // namespace engine
