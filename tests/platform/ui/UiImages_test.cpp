// Pictures made at run time: each gets a name of its own that is never given again, and whoever
// keeps copies of them hears which ones were removed.
#include "platform/ui/UiImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

DecodedImage Pixel() {
    DecodedImage image;
    image.width = image.height = 1;
    image.rgba = {1, 2, 3, 4};
    return image;
}

TEST(UiImagesTest, NamesAreNeverGivenTwiceAndRemovalsAreHeard) {
    UiImages::TakeRemoved();
    const std::string first = UiImages::Add(Pixel());
    ASSERT_TRUE(UiImages::IsImageName(first));
    ASSERT_NE(UiImages::Find(first), nullptr);
    EXPECT_EQ(UiImages::Find(first)->rgba[3], 4);
    UiImages::Remove(first);
    EXPECT_EQ(UiImages::Find(first), nullptr);
    const std::string second = UiImages::Add(Pixel());
    EXPECT_NE(second, first);
    UiImages::Remove("@image/not-one");
    EXPECT_EQ(UiImages::TakeRemoved(), std::vector<std::string>{first});
    EXPECT_TRUE(UiImages::TakeRemoved().empty());
    EXPECT_FALSE(UiImages::IsImageName("hud/coin.png"));
    EXPECT_EQ(UiImages::Find("hud/coin.png"), nullptr);
    UiImages::Remove(second);
}

}  // namespace
}  // namespace engine
