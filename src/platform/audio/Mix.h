#pragma once
// The mixing maths, free of any device, thread or scene object, so it can be tested on a few
// samples. A voice is one sound being played from a clip's 16-bit samples; the mix adds every
// sounding voice into interleaved stereo 16-bit frames at the output rate.
//
// Rules it keeps:
//  - clips of any rate are resampled by linear interpolation; the playback step is the clip's
//    rate over the output rate, times the pitch;
//  - a mono clip is spread to both channels, a stereo clip keeps its channels;
//  - each voice is scaled by its gain (source volume, one-shot scale, 0 when muted), the sum by the
//    listener volume, and only then clipped to the 16-bit range, so loud voices together saturate
//    instead of wrapping around;
//  - a voice's pan (-1 all left, 0 both sides, 1 all right) takes the far side down: at pan p
//    the left channel keeps 1 - p of its gain when p > 0, the right one 1 + p when p < 0, and the
//    near side keeps all of it, so a voice in the middle sounds as it would without a pan;
//  - a paused voice neither sounds nor moves; a muted one moves on silently;
//  - a voice that is not looping ends the moment its position passes its last frame and is marked
//    ended; a looping one wraps around and never ends.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

struct MixVoice {
    std::span<const std::int16_t> samples;  // interleaved when there are two channels
    int channels = 1;
    int sampleRate = 44100;
    double position = 0;  // in the clip's frames; fractional between two of them
    float gain = 1;
    float pan = 0;  // -1..1
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool ended = false;

    std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// Fills OUT (interleaved stereo frames at OUTPUTRATE) with the sum of every voice that is neither
// paused nor ended, and moves those voices on by what was played.
void MixVoices(std::span<MixVoice> voices, float listenerVolume, int outputRate, std::span<std::int16_t> out);

// Moves VOICE on by SECONDS of playback without producing any sound: what the silent mixer does
// with each frame's time.
void AdvanceVoice(MixVoice& voice, double seconds);

}  // namespace engine
