#include "progress/OffAllSounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace game {

void OffAllSounds::Describe(engine::Schema<OffAllSounds>& s) { s.Field("AllAudioSource", &OffAllSounds::AllAudioSource); }

void OffAllSounds::OnEnable() {
    AllAudioSource.clear();
    // Inactive children too: a source switched on later must not be heard either.
    for (engine::AudioSource* source : GetGameObject().GetComponentsInChildren<engine::AudioSource>(true)) {
        AllAudioSource.emplace_back(source);
        source->volume = 0;
    }
}

}  // namespace game

ENGINE_REGISTER(game::OffAllSounds)
