#pragma once
// Silences a whole branch of the scene (a showroom, a cut-scene set) when it is shown: every sound
// source on its object and below it is turned down to nothing.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class OffAllSounds final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OffAllSounds>& s);

    std::vector<engine::Ref<engine::AudioSource>> AllAudioSource;

    void OnEnable() override;
};

}  // namespace game
