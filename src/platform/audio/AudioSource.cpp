/*
 * Turns playback calls into queued requests and sounds nothing itself. A call appends to requests_
 * and, where the outcome is already clear, sets isPlaying at once; AudioSystem::Carry later
 * empties the queue, and AudioSystem::Draw overwrites isPlaying from the voices that exist. The
 * system finds sources through the list in Live(), which the constructors and the destructor keep
 * up to date.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include <algorithm>

namespace engine {

std::vector<AudioSource*>& AudioSource::Live() {
    static std::vector<AudioSource*> sources;
    return sources;
}

AudioSource::AudioSource() { Live().push_back(this); }

// requests_ and isPlaying are left out, so the copy starts with an empty queue. A new setting has
// to be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      pitch(other.pitch),
      spatial(other.spatial),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {
    Live().push_back(this);
}

// Live() holds raw pointers that Draw walks every frame, so an entry must not outlive its source.
AudioSource::~AudioSource() { std::erase(Live(), this); }

bool AudioSource::CanPlay() const {
    // Attached() comes first because the lines below need a game object to ask.
    if (!Attached() || Destroyed() || !Enabled()) return false;
    const GameObject& object = GetGameObject();
    return object.ActiveInHierarchy() && !object.Dying();
}

void AudioSource::Play() {
    if (!CanPlay()) {
        Log::Warning("[audio] AudioSource on '", Attached() ? GetGameObject().Path() : std::string("?"),
                     "' cannot play while disabled or inactive");
        return;
    }
    if (!clip) {
        Log::Warning("[audio] AudioSource on '", GetGameObject().Path(), "' has no clip to play");
        return;
    }
    // The clip is stored with the request, so changing `clip` later in the frame does not alter
    // what this Play starts.
    requests_.push_back({Ask::Play, clip});
    isPlaying = true;
}

void AudioSource::Stop() {
    requests_.push_back({Ask::Stop, {}});
    isPlaying = false;
}

void AudioSource::Pause() {
    requests_.push_back({Ask::Pause, {}});
    isPlaying = false;
}

// isPlaying stays as it is until Draw knows whether a voice was there to resume.
void AudioSource::UnPause() { requests_.push_back({Ask::UnPause, {}}); }

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay()) {
        Log::Warning("[audio] AudioSource on '", Attached() ? GetGameObject().Path() : std::string("?"),
                     "' cannot play a one-shot while disabled or inactive");
        return;
    }
    if (!oneShot) {
        Log::Warning("[audio] PlayOneShot on '", GetGameObject().Path(), "' was given no clip");
        return;
    }
    // A negative scale becomes 0, while one above 1 is kept: 2 doubles the gain.
    requests_.push_back({Ask::OneShot, oneShot, std::max(volumeScale, 0.0f)});
    isPlaying = true;
}

void AudioSource::OnEnable() {
    // Testing `clip` here spares a source without one the warning Play would log.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Recorded rather than left to the system's check, so that a source disabled and enabled
    // again within one frame still starts over.
    Stop();
}

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatial", &AudioSource::spatial)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .ScriptValue("isPlaying");
}

}  // namespace engine

ENGINE_REGISTER(engine::AudioSource)
