#include "progress/SoundManager.h"

#include "progress/PrefsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void SoundManager::Describe(engine::Schema<SoundManager>& s) {
    s.Field("adsCounter", &SoundManager::adsCounter)
        .Field("resource", &SoundManager::resource)
        .Field("BgSound", &SoundManager::BgSound)
        .Field("menuSound", &SoundManager::menuSound)
        .Field("click", &SoundManager::click)
        .Field("one", &SoundManager::one)
        .Field("two", &SoundManager::two)
        .Field("three", &SoundManager::three)
        .Field("go", &SoundManager::go)
        .Field("LevelComplete", &SoundManager::LevelComplete)
        .Field("levelFail", &SoundManager::levelFail)
        .Field("timer", &SoundManager::timer)
        .Field("phoneRingClip", &SoundManager::phoneRingClip)
        .Field("typingClip", &SoundManager::typingClip)
        .Field("coinPickClip", &SoundManager::coinPickClip)
        .Field("sprayClip", &SoundManager::sprayClip)
        .Field("isDeletePrefs", &SoundManager::isDeletePrefs)
        .Singleton(&SoundManager::Instance);
}

void SoundManager::Start() {
    if (Instance && Instance != this) {
        // The service of an earlier scene stays in charge, with the music it plays.
        GetWorld().Destroy(GetGameObject());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    if (isDeletePrefs) PrefsManager::DeleteAll();
    PlayAudio(menuSound);
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayAudio(const engine::Ref<engine::AudioClip>& clip) {
    auto* music = GetGameObject().GetComponent<engine::AudioSource>();
    if (!music) {
        engine::Log::Error("[audio] SoundManager on '", GetGameObject().Path(), "' has no AudioSource for the music");
        return;
    }
    music->clip = clip;
    music->Play();
}

void SoundManager::PlayOneShotSounds(const engine::Ref<engine::AudioClip>& clip) {
    auto* effects = resource ? resource->GetComponent<engine::AudioSource>() : nullptr;
    if (!effects) {
        engine::Log::Error("[audio] SoundManager on '", GetGameObject().Path(),
                           "': its resource has no AudioSource for the sound effects");
        return;
    }
    effects->clip = clip;
    effects->Play();
}

// The failure and warning sounds.

void SoundManager::PlayOneShotSoundsFail(const engine::Ref<engine::AudioClip>& clip) {
    PlayOneShotSounds(clip);
    if (auto* music = GetGameObject().GetComponent<engine::AudioSource>()) music->Stop();
}

void SoundManager::PlayTimmerSound() {
    auto* effects = resource ? resource->GetComponent<engine::AudioSource>() : nullptr;
    if (!effects) {
        engine::Log::Error("[audio] SoundManager on '", GetGameObject().Path(),
                           "': its resource has no AudioSource for the time warning");
        return;
    }
    effects->clip = timer;
    effects->Play();
    effects->volume = 0.5f;
    effects->loop = true;
    if (auto* music = GetGameObject().GetComponent<engine::AudioSource>()) music->Stop();
}

void SoundManager::OffPlayTimmerSound() {
    auto* effects = resource ? resource->GetComponent<engine::AudioSource>() : nullptr;
    if (!effects) return;
    effects->loop = false;
    effects->volume = 1;
    effects->Stop();
}

}  // namespace game

ENGINE_REGISTER(game::SoundManager)
