#include "platform/audio/Mix.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frames summed in floats before they are clipped; small enough to live on the audio thread's stack.
constexpr std::size_t kChunkFrames = 256;

bool Playable(const MixVoice& voice) {
    return (voice.channels == 1 || voice.channels == 2) && voice.sampleRate > 0 && voice.Frames() > 0;
}

float Lerp(std::int16_t a, std::int16_t b, float t) { return float(a) + (float(b) - float(a)) * t; }

// Brings a position that ran past the end back into the clip, or ends the voice.
void Wrap(MixVoice& voice, double frames) {
    // A pitch that is not a number (or an endless one) leaves no frame to read: the voice ends
    // rather than turn a NaN into an index.
    if (!std::isfinite(voice.position)) {
        voice.ended = true;
        return;
    }
    if (voice.position < frames) return;
    if (voice.loop) {
        voice.position = std::fmod(voice.position, frames);
    } else {
        voice.ended = true;
    }
}

// Adds up to COUNT frames of VOICE into ACC (interleaved stereo).
void AddVoice(MixVoice& voice, double step, float* acc, std::size_t count) {
    const std::size_t frames = voice.Frames();
    const double length = double(frames);
    const std::int16_t* s = voice.samples.data();
    const float pan = std::isfinite(voice.pan) ? std::clamp(voice.pan, -1.0f, 1.0f) : 0.0f;
    const float left = voice.gain * std::min(1.0f, 1.0f - pan);
    const float right = voice.gain * std::min(1.0f, 1.0f + pan);
    for (std::size_t f = 0; f < count; ++f) {
        Wrap(voice, length);
        if (voice.ended) return;
        const std::size_t i = std::min(std::size_t(voice.position), frames - 1);
        const float t = float(voice.position - double(i));
        std::size_t j = i + 1;
        if (j >= frames) j = voice.loop ? 0 : i;
        if (voice.channels == 1) {
            const float v = Lerp(s[i], s[j], t);
            acc[2 * f] += v * left;
            acc[2 * f + 1] += v * right;
        } else {
            acc[2 * f] += Lerp(s[2 * i], s[2 * j], t) * left;
            acc[2 * f + 1] += Lerp(s[2 * i + 1], s[2 * j + 1], t) * right;
        }
        voice.position += step;
    }
    // A voice that used its last frame in this buffer ends now, not one buffer later.
    Wrap(voice, length);
}

}  // namespace

void MixVoices(std::span<MixVoice> voices, float listenerVolume, int outputRate, std::span<std::int16_t> out) {
    const float master = std::clamp(listenerVolume, 0.0f, 1.0f);
    for (MixVoice& voice : voices) {
        if (!voice.ended && !Playable(voice)) voice.ended = true;
    }
    const std::size_t totalFrames = out.size() / 2;
    float acc[2 * kChunkFrames];
    for (std::size_t start = 0; start < totalFrames; start += kChunkFrames) {
        const std::size_t count = std::min(kChunkFrames, totalFrames - start);
        std::fill(acc, acc + 2 * count, 0.0f);
        for (MixVoice& voice : voices) {
            if (voice.paused || voice.ended || outputRate <= 0) continue;
            const double step = double(voice.sampleRate) / double(outputRate) * std::max(voice.pitch, 0.0f);
            AddVoice(voice, step, acc, count);
        }
        std::int16_t* o = out.data() + 2 * start;
        for (std::size_t k = 0; k < 2 * count; ++k) {
            o[k] = static_cast<std::int16_t>(std::clamp(std::lrint(acc[k] * master), -32768L, 32767L));
        }
    }
    // An odd sample at the end is half a frame: silence.
    if (out.size() % 2 != 0) out.back() = 0;
}

void AdvanceVoice(MixVoice& voice, double seconds) {
    if (voice.paused || voice.ended) return;
    if (!Playable(voice)) {
        voice.ended = true;
        return;
    }
    voice.position += seconds * double(voice.sampleRate) * double(std::max(voice.pitch, 0.0f));
    Wrap(voice, double(voice.Frames()));
}

}  // namespace engine
