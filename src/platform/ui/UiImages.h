#pragma once
// Pictures made while the game runs (a downloaded icon) for Image::sprite and list entries: Add
// keeps the pixels and gives a sprite name of its own ("@image/7"), which the renderer draws like a
// texture file. A name is never reused, so a replaced picture gets a new name and nothing drawn
// keeps showing the old one. Whoever adds one removes it when done with it. Main thread only.
#include "platform/assets/ImageDecode.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiImages {
public:
    static std::string Add(DecodedImage image);
    // The pixels behind NAME; null for a name that is not one of these or was removed.
    static const DecodedImage* Find(std::string_view name);
    static void Remove(std::string_view name);
    // The names removed since the last call, for whoever keeps copies (the renderer's textures).
    static std::vector<std::string> TakeRemoved();
    static bool IsImageName(std::string_view name) { return name.rfind(kPrefix, 0) == 0; }

    static constexpr std::string_view kPrefix = "@image/";
};

}  // namespace engine
