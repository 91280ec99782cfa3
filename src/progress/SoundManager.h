#pragma once
// The game's one audio service: the music source on its own object (background music, the
// level-complete jingle) and the effect source on its first child (`resource`: clicks, phone
// rings, typing, the failure sound). Every other behaviour plays sound through `Instance`. It is
// made in the first scene and kept across scene loads; a scene that brings a second one keeps the
// first, and the newcomer removes itself.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"
#include "platform/scene/Assets.h"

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
    // Replaces what the effect source plays with CLIP.
    void PlayOneShotSounds(const engine::Ref<engine::AudioClip>& clip);

    // The failure and warning sounds.

    // As PlayOneShotSounds, then the music stops: a failed run ends in silence.
    void PlayOneShotSoundsFail(const engine::Ref<engine::AudioClip>& clip);
    // The time warning: `timer` looping at half volume on the effect source, the music stopped.
    void PlayTimmerSound();
    // Ends the warning: the effect source stops, back to full volume and no loop.
    void OffPlayTimmerSound();
    // Does nothing: the end of a typed line or of a polish drag leaves its sound to finish.
    void StopOneShotClip() {}
};

}  // namespace game
