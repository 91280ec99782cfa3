/*
 * Plays sounds on two sources, one for music and one for effects. Start settles which copy is
 * Instance and hooks it to the button event, and OnDestroy undoes both. The play methods look
 * their source up on each call through Music or Effects, which log an error and give null when it
 * is missing; that source is then skipped. The effect source holds one clip at a time, so loop and
 * volume must be put back after the time warning before another effect plays.
 */
#include "progress/SoundManager.h"

#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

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
        .Method("PlayTimmerSound", &SoundManager::PlayTimmerSound)
        .Method("OffPlayTimmerSound", &SoundManager::OffPlayTimmerSound)
        .Method("StopOneShotClip", &SoundManager::StopOneShotClip)
        .Singleton(&SoundManager::Instance);
}

void SoundManager::Start() {
    if (Instance && Instance != this) {
        // The service of an earlier scene stays in charge, with the music it plays.
        GetWorld().Destroy(GetGameObject());
        // Asking for destruction does not leave this function: without the return the newcomer
        // would take over Instance and, with isDeletePrefs set, wipe the progress made so far.
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    if (isDeletePrefs) PrefsManager::DeleteAll();
    PlayAudio(menuSound);
    // The event belongs to the Button class, not to one button, so it outlives this behaviour and
    // OnDestroy has to take the handler off again.
    engine::Button::Clicked.Subscribe(this, &SoundManager::PlayButtonClick);
}

void SoundManager::OnDestroy() {
    // A rejected copy never subscribed, so its end must leave the service in charge untouched.
    if (Instance != this) return;
    Instance = nullptr;
    engine::Button::Clicked.Unsubscribe(this, &SoundManager::PlayButtonClick);
}

// Looks the source up directly instead of through Effects, so a missing one is not logged as an
// error at every click.
void SoundManager::PlayButtonClick() {
    // A muted menu switches the sources off: a click then has nothing to sound on, and says nothing.
    engine::AudioSource* effects = resource ? resource->GetComponent<engine::AudioSource>() : nullptr;
    if (effects && effects->Runs()) PlayOneShotSounds(click);
}

engine::AudioSource* SoundManager::Music(const char* forWhat) {
    auto* music = GetGameObject().GetComponent<engine::AudioSource>();
    if (!music) {
        engine::Log::Error("[audio] SoundManager on '", GetGameObject().Path(), "' has no AudioSource for the music (", forWhat, ")");
    }
    return music;
}

engine::AudioSource* SoundManager::Effects(const char* forWhat) {
    auto* effects = resource ? resource->GetComponent<engine::AudioSource>() : nullptr;
    if (!effects) {
        engine::Log::Error("[audio] SoundManager on '", GetGameObject().Path(),
                           "': its resource has no AudioSource for the sound effects (", forWhat, ")");
    }
    return effects;
}

void SoundManager::PlayAudio(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* music = Music("PlayAudio");
    if (!music) return;
    music->clip = clip;
    music->Play();
}

void SoundManager::PlayOneShotSounds(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* effects = Effects("PlayOneShotSounds");
    if (!effects) return;
    // The time warning leaves the source looping at half volume; a click in the warning must not
    // inherit that and loop on quietly for the rest of the run. It replaces the warning as it
    // replaces any sound there.
    effects->loop = false;
    effects->volume = 1;
    effects->clip = clip;
    effects->Play();
}

void SoundManager::PlayOneShotSoundsFail(const engine::Ref<engine::AudioClip>& clip) {
    PlayOneShotSounds(clip);
    if (engine::AudioSource* music = Music("PlayOneShotSoundsFail")) music->Stop();
}

// The warning loops until OffPlayTimmerSound or until another effect replaces it. The music stops
// even when the effect source is missing.
void SoundManager::PlayTimmerSound() {
    if (engine::AudioSource* effects = Effects("PlayTimmerSound")) {
        effects->clip = timer;
        effects->Play();
        effects->volume = 0.5f;
        effects->loop = true;
    }
    if (engine::AudioSource* music = Music("PlayTimmerSound")) music->Stop();
}

// Stops whatever the effect source is playing, also a click that has replaced the warning. The
// music stays stopped until something plays it again.
void SoundManager::OffPlayTimmerSound() {
    engine::AudioSource* effects = Effects("OffPlayTimmerSound");
    if (!effects) return;
    effects->loop = false;
    effects->volume = 1;
    effects->Stop();
}

void SoundManager::StopOneShotClip() {}

}  // namespace game

ENGINE_REGISTER(game::SoundManager)
