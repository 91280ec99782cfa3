/*
 * Turns a promoter's constants and an item index into names, paths and sprites in the data folder.
 * Each call looks up the current DataFiles again, so nothing is held between calls. Without one,
 * paths fall back to bare file names, the settings file counts as absent and Sprite returns an
 * empty name.
 */
#include "services/NativeAdsUtils.h"

#include "services/NativeAdsHandler.h"

#include "platform/assets/ImageDecode.h"
#include "platform/core/Log.h"
#include "platform/store/DataFiles.h"
#include "platform/ui/UiImages.h"

namespace game {
namespace {

engine::DataFiles* Files() { return engine::DataFiles::Current(); }

}  // namespace

std::string PromoFiles::SettingsFilePath() const {
    const engine::DataFiles* files = Files();
    return files ? files->PathOf(settingsFile).string() : std::string(settingsFile);
}

bool PromoFiles::SettingsFileExists() const {
    const engine::DataFiles* files = Files();
    return files && files->Exists(settingsFile);
}

// Index 3 with the prefix NativeAds_ gives NativeAds_3.png.
std::string PromoFiles::ImageName(int index) const { return imagePrefix + std::to_string(index) + ".png"; }

std::string PromoFiles::ImagePath(int index) const {
    const engine::DataFiles* files = Files();
    return files ? files->PathOf(ImageName(index)).string() : ImageName(index);
}

std::string PromoFiles::Sprite(int index, std::string_view logPrefix) const {
    const engine::DataFiles* files = Files();
    // An icon that is not there gives an empty name without a log line; only a failed read or
    // decode writes one.
    if (!files || !files->Exists(ImageName(index))) return {};
    const auto bytes = files->Read(ImageName(index), NativeAdsHandler::kIconBytes);
    if (!bytes) {
        engine::Log::Error(logPrefix, "cannot read ", ImagePath(index));
        return {};
    }
    // The pixel limit is needed besides the byte limit, because a small PNG can unpack into a very
    // large picture.
    engine::DecodedImage image = engine::DecodePng(*bytes, NativeAdsHandler::kIconPixels);
    if (!image.Ok()) {
        engine::Log::Error(logPrefix, "cannot load ", ImagePath(index), ": ", image.error);
        return {};
    }
    return engine::UiImages::Add(std::move(image));
}

}  // namespace game
