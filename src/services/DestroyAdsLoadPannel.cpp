/*
 * Times its own removal: each enable schedules the object's destruction, and Describe exposes
 * nothing to the scene.
 */
#include "services/DestroyAdsLoadPannel.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void DestroyAdsLoadPannel::Describe(engine::Schema<DestroyAdsLoadPannel>&) {}

void DestroyAdsLoadPannel::OnEnable() { GetWorld().Destroy(GetGameObject(), 0.3f); }

}  // namespace game

ENGINE_REGISTER(game::DestroyAdsLoadPannel)
