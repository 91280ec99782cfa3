/*
 * Pure data holder: it exposes three parallel lists to the scene, which
 * NativeAdsHandler::LoadBuiltIn reads by index before destroying it.
 */
#include "services/MoreAppsItemLoader.h"

#include "platform/core/Schema.h"

namespace game {

void MoreAppsItemLoader::Describe(engine::Schema<MoreAppsItemLoader>& s) {
    s.Field("androidIds", &MoreAppsItemLoader::androidIds)
        .Field("androidNames", &MoreAppsItemLoader::androidNames)
        .Field("androidIcons", &MoreAppsItemLoader::androidIcons);
}

}  // namespace game

ENGINE_REGISTER(game::MoreAppsItemLoader)
