/*
 * Draws one index and copies the positions of that marker pair to the two transforms given by the
 * caller. Whenever the markers cannot be used, it logs an error and moves neither.
 */
#include "level/SetRandomPosition.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include "platform/core/World.h"

namespace game {

void SetRandomPosition::Describe(engine::Schema<SetRandomPosition>& s) {
    s.Field("DummyPlayer", &SetRandomPosition::DummyPlayer).Field("Camera", &SetRandomPosition::Camera);
}

void SetRandomPosition::SetPostionNow(engine::Transform& player, engine::Transform& camera) {
    // Equal sizes let one index serve both lists, and the empty case is refused before a draw from
    // zero markers.
    if (DummyPlayer.empty() || DummyPlayer.size() != Camera.size()) {
        engine::Log::Error("[level] SetRandomPosition on '", GetGameObject().Path(), "': DummyPlayer holds ",
                           DummyPlayer.size(), " markers and Camera ", Camera.size(),
                           " (they pair by index and need at least one); the phone call stays where it is");
        return;
    }
    const auto index = static_cast<std::size_t>(GetWorld().Chance().Range(0, static_cast<int>(DummyPlayer.size())));
    const engine::Transform* playerMarker = DummyPlayer[index].Get();
    const engine::Transform* cameraMarker = Camera[index].Get();
    // Both markers are tested before either transform moves, so a half-filled pair cannot separate
    // the caller from the camera. No other pair is tried.
    if (!playerMarker || !cameraMarker) {
        engine::Log::Error("[level] SetRandomPosition on '", GetGameObject().Path(), "': marker pair ", index,
                           " is empty; the phone call stays where it is");
        return;
    }
    player.SetPosition(playerMarker->Position());
    camera.SetPosition(cameraMarker->Position());
}

}  // namespace game

ENGINE_REGISTER(game::SetRandomPosition)
