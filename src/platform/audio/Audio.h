#pragma once
// Audio: sound sources on scene objects, the listener's master volume, and the AudioSystem that
// mixes them, either to the sound card (SDL2 audio, its own thread) or silently for headless runs.
// Game code sees AudioSource and AudioListener only; no SDL type appears in a header.
//
// Rules it keeps:
//  - AudioSource::Play starts the main clip from the beginning (resumes it when paused); Stop stops
//    the main clip and every one-shot of the source; PlayOneShot mixes a clip on top without
//    touching `clip` and never loops. IsPlaying is true while the main clip plays or a one-shot
//    sounds, false while paused. Changing `clip` takes effect at the next Play;
//  - a source that is disabled or whose object is inactive in the hierarchy is silent: stopping
//    to run stops everything it plays, and Play or PlayOneShot while it does not run is refused
//    with a warning. playOnAwake plays the clip each time the source starts running;
//  - volume (0..1), mute, pitch (0..3) and loop are read every frame and apply to what already
//    plays; volume and mute apply to one-shots too. AudioListener::volume (0..1) scales the mix;
//  - a source with `spatial` above 0 is heard from where it stands, by the AudioListener that
//    runs (the one that started running last, when there are several; with none, nothing is
//    placed). At distance d its gain is scaled by minDistance / d between minDistance and
//    maxDistance (1 nearer, as at maxDistance farther), and it is panned by the side of the
//    listener it stands on (the listener's right against the way to it: -1 all left, 1 all
//    right); `spatial` blends the two from nothing (0) to all of them (1). Read every frame, so a
//    moving source or listener is followed;
//  - playback moves on with real (unscaled) time: a time scale of 0 does not pause sounds, so game
//    code pauses what it needs;
//  - the AudioSystem carries the frame's requests out at the end of the frame (its Draw), in the
//    order they were made, then writes every source's isPlaying. A world without an AudioSystem
//    plays nothing and its sources' sounds never end;
//  - headless (Output::Silent), or when no sound device can be opened (one log line, never a
//    failure), playback advances by each frame's unscaled time with no device: a clip ends when
//    its length has passed, loops go on, one-shots end. With a device, the device's own playing
//    decides when a clip has ended;
//  - clips of any rate and mono or stereo are resampled (linearly) to the 44.1 kHz stereo mix;
//    voices are summed and clipped to the 16-bit range (Mix.h). A clip's samples are copied for
//    the device on its first play; a destroyed clip or source ends its voices.
// Main thread only; the device's thread sees nothing of the scene.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mix.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Transform;

// The ears of the scene: where the sources that are placed (`spatial`) are heard from, and the
// master volume. Any number of them may be placed; the one that started running last hears.
class AudioListener final : public Behaviour {
public:
    static float volume;  // 0..1, applied to the whole mix

    // The listener that hears WORLD now, or null.
    static const AudioListener* Hearing(const World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<AudioListener*>& Running();
};

class AudioSystem final : public System {
public:
    enum class Output { Silent, Device };

    // Device tries the sound card and falls back to Silent, with one log line, when there is none.
    explicit AudioSystem(Output output = Output::Silent);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // True when a sound card is playing the mix.
    bool HasDevice() const { return device_ != nullptr; }
    // Voices sounding or paused, main clips and one-shots together.
    std::size_t VoiceCount() const { return voices_.size(); }
    // The gain of SOURCE's main voice (else its first one-shot) on each side, as the last frame
    // mixed it; false when it sounds nothing.
    bool Heard(const AudioSource& source, float& left, float& right) const;

    void Draw(World& world) override;

private:
    struct Voice {
        std::uint32_t id = 0;
        Ref<AudioSource> source;
        Ref<AudioClip> clip;
        bool oneShot = false;
        float volumeScale = 1;
        MixVoice mix;  // the silent mixer's playback; with a device only its settings are used
    };

    void Advance(double seconds);
    void Carry(AudioSource& source, const Transform* ears);
    void StartVoice(AudioSource& source, const Ref<AudioClip>& clip, bool oneShot, float volumeScale);
    void SendToDevice();
    std::shared_ptr<const ClipSamples> SamplesOf(const Ref<AudioClip>& clip);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;  // sorted by id, the order they were started
    std::uint32_t nextId_ = 1;
    std::map<std::uint64_t, std::pair<Ref<AudioClip>, std::shared_ptr<const ClipSamples>>> samples_;
    std::vector<DeviceVoice> handed_;
    std::vector<std::uint32_t> finished_;
};

}  // namespace engine
