#pragma once
// The game's one audio service: the music source on its own object (background music, the
// level-complete jingle) and the effect source on its first child (`resource`: clicks, phone
// rings, typing, the polish spray, the failure sound and the looping time warning). Every other
// behaviour plays sound through `Instance`. It is
// made in the first scene and kept across scene loads; a scene that brings a second one keeps the
// first, and the newcomer removes itself.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SoundManager>& s);

    static inline SoundManager* Instance = nullptr;

    int adsCounter = 0;
    engine::Ref<engine::GameObject> resource;  // the effect source's object
    engine::Ref<engine::AudioClip> BgSound;
    engine::Ref<engine::AudioClip> menuSound;
    engine::Ref<engine::AudioClip> click;
    engine::Ref<engine::AudioClip> one;
    engine::Ref<engine::AudioClip> two;
    engine::Ref<engine::AudioClip> three;
    engine::Ref<engine::AudioClip> go;
    engine::Ref<engine::AudioClip> LevelComplete;
    engine::Ref<engine::AudioClip> levelFail;
    engine::Ref<engine::AudioClip> timer;
    engine::Ref<engine::AudioClip> phoneRingClip;
    engine::Ref<engine::AudioClip> typingClip;
    engine::Ref<engine::AudioClip> coinPickClip;
    engine::Ref<engine::AudioClip> sprayClip;
    bool isDeletePrefs = false;  // a development switch: forget all progress at start-up

    void Start() override;
    void OnDestroy() override;

    // Replaces what the music source plays with CLIP.
    void PlayAudio(const engine::Ref<engine::AudioClip>& clip);
    // Replaces what the effect source plays with CLIP, once, at full volume (the time warning
    // included).
    void PlayOneShotSounds(const engine::Ref<engine::AudioClip>& clip);
    // The failure sound: it plays alone, so the music stops.
    void PlayOneShotSoundsFail(const engine::Ref<engine::AudioClip>& clip);
    // The time warning: `timer` looping at half volume on the effect source, the music stopped.
    void PlayTimmerSound();
    // Ends the time warning and leaves the effect source as the other effects expect it: one-shot,
    // full volume, silent.
    void OffPlayTimmerSound();
    // Callers mark the end of a sound they started (a polish stroke, a typed line); the effect
    // source lets such sounds run out by themselves, so there is nothing to do.
    void StopOneShotClip();

private:
    // Every button of the game clicks through the service.
    void PlayButtonClick();
    engine::AudioSource* Music(const char* forWhat);
    engine::AudioSource* Effects(const char* forWhat);
};

}  // namespace game
