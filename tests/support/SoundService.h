#pragma once
// The game's audio service built in code, with synthetic clips to give it: what tests that hear
// the music, the effects or the timer warning stand on.
#include "progress/SoundManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/assets/Assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::test {

// Clips of a steady quiet signal, each named, all SECONDS long: long enough to still be playing
// where a test looks, and told apart by name.
class SoundClips {
public:
    explicit SoundClips(std::initializer_list<const char*> names, double seconds = 1) {
        for (const char* name : names) {
            auto clip = std::make_unique<engine::AudioClip>(name);
            clip->samples.assign(static_cast<std::size_t>(std::lround(seconds * clip->sampleRate)), 100);
            clips_.push_back(std::move(clip));
        }
    }

    engine::AudioClip& operator[](std::string_view name) const {
        for (const auto& clip : clips_) {
            if (clip->Name() == name) return *clip;
        }
        ADD_FAILURE() << "no test clip named " << name;
        return *clips_.front();
    }

private:
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

// The service as a scene holds it: the music on the object's own source, the effects on its
// child's, neither playing on wake. The caller gives it its clips.
inline SoundManager& AddSoundService(engine::World& world, const std::string& name = "Sound") {
    engine::GameObject& service = world.CreateObject(name);
    service.AddComponent<engine::AudioSource>().playOnAwake = false;
    engine::GameObject& effects = world.CreateObject("Effects", &service.GetTransform());
    effects.AddComponent<engine::AudioSource>().playOnAwake = false;
    SoundManager& sound = service.AddComponent<SoundManager>();
    sound.resource = effects;
    return sound;
}

}  // namespace game::test
