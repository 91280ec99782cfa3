// What the sound card's thread spends mixing one 1024-frame buffer, and what the main thread
// spends each frame carrying out a scene's sources.
#include "platform/engine/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mix.h"
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace engine;

std::vector<std::int16_t> Tone(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[std::size_t(i)] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    return samples;
}

// VOICES clips at 22050 Hz, looping, resampled into one device buffer.
void BM_MixBuffer(benchmark::State& state) {
    const auto samples = Tone(22050 * 4);
    std::vector<MixVoice> voices(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < voices.size(); ++i) {
        voices[i].samples = samples;
        voices[i].sampleRate = 22050;
        voices[i].loop = true;
        voices[i].gain = 0.3f;
        voices[i].position = double(i) * 1000;
    }
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        MixVoices(voices, 1, 44100, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// A frame of a world with SOURCES looping sources, through the silent mixer.
void BM_SilentFrame(benchmark::State& state) {
    AudioClip clip("loop");
    clip.sampleRate = 22050;
    clip.samples = Tone(22050 * 4);
    Engine engine({.input = false, .clicks = false, .physics = false});
    World& world = engine.GetWorld();
    {
        World::Build build(world);
        for (int i = 0; i < state.range(0); ++i) {
            AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
            source.clip = &clip;
            source.loop = true;
        }
    }
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_SilentFrame)->Arg(10)->Arg(100);

}  // namespace
