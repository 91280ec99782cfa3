#include "platform/audio/AudioDevice.h"

#include "platform/audio/Mix.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <span>
#include <utility>

namespace engine {

struct AudioDevice::State {
    SDL_AudioDeviceID device = 0;

    // Guarded by MUTEX: what the main thread hands over and what it is told back.
    std::mutex mutex;
    std::vector<DeviceVoice> handed;
    bool fresh = false;
    float listenerVolume = 1;
    std::vector<std::uint32_t> finished;

    // The callback thread's own, touched by no one else.
    std::vector<DeviceVoice> incoming;
    std::vector<DeviceVoice> playing;  // sorted by id; MIX and REPORTED run alongside
    std::vector<MixVoice> mix;
    std::vector<char> reported;
    std::vector<DeviceVoice> mergedPlaying;
    std::vector<MixVoice> mergedMix;
    std::vector<char> mergedReported;
    std::vector<std::uint32_t> endedNow;

    // Takes INCOMING as the voices to play: ones already playing keep their place in their clip,
    // new ones start at its beginning, the rest are dropped. Both lists are sorted by id.
    void Merge() {
        mergedPlaying.clear();
        mergedMix.clear();
        mergedReported.clear();
        std::size_t p = 0;
        for (const DeviceVoice& want : incoming) {
            if (!want.clip) continue;
            while (p < playing.size() && playing[p].id < want.id) ++p;
            MixVoice voice;
            char told = 0;
            if (p < playing.size() && playing[p].id == want.id) {
                voice = mix[p];
                told = reported[p];
            } else {
                voice.samples = want.clip->samples;
                voice.channels = want.clip->channels;
                voice.sampleRate = want.clip->sampleRate;
            }
            voice.gain = want.gain;
            voice.pan = want.pan;
            voice.pitch = want.pitch;
            voice.loop = want.loop;
            voice.paused = want.paused;
            mergedPlaying.push_back(want);
            mergedMix.push_back(voice);
            mergedReported.push_back(told);
        }
        playing.swap(mergedPlaying);
        mix.swap(mergedMix);
        reported.swap(mergedReported);
    }

    void Fill(std::span<std::int16_t> out) {
        bool take = false;
        float listener;
        {
            std::lock_guard lock(mutex);
            if (fresh) {
                incoming.swap(handed);
                fresh = false;
                take = true;
            }
            listener = listenerVolume;
        }
        if (take) Merge();
        MixVoices(mix, listener, kRate, out);
        for (std::size_t i = 0; i < mix.size(); ++i) {
            if (mix[i].ended && !reported[i]) {
                reported[i] = 1;
                endedNow.push_back(playing[i].id);
            }
        }
        if (!endedNow.empty()) {
            std::lock_guard lock(mutex);
            finished.insert(finished.end(), endedNow.begin(), endedNow.end());
        }
        endedNow.clear();
    }
};

namespace {

// alsa-lib prints a dozen "ALSA lib ..." lines to stderr when it looks for a card that is not
// there. Without a card ALSA has nothing to offer, so only a sound server is asked (unless the
// player chose a driver with SDL_AUDIODRIVER).
bool NoSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first)) return true;
    return first.find("no soundcards") != std::string::npos;
}

void Callback(void* user, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    static_cast<AudioDevice::State*>(user)->Fill(std::span(out, std::size_t(bytes) / sizeof(std::int16_t)));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& reason) {
    const bool serversOnly = !std::getenv("SDL_AUDIODRIVER") && NoSoundCard();
    if (serversOnly) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = serversOnly ? std::string("no sound card and no sound server (SDL: ") + SDL_GetError() + ")"
                             : std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->state_ = std::make_unique<State>();
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: late enough to never starve, soon enough for a click
    want.callback = &Callback;
    want.userdata = device->state_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mix is always this.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        reason = std::string("no sound device could be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->state_->device = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (!state_) return;
    // Closing waits for a callback that is running, so the state outlives it.
    SDL_CloseAudioDevice(state_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Update(std::vector<DeviceVoice>& voices, float listenerVolume,
                         std::vector<std::uint32_t>& finished) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    s.handed.swap(voices);
    s.fresh = true;
    s.listenerVolume = listenerVolume;
    finished.insert(finished.end(), s.finished.begin(), s.finished.end());
    s.finished.clear();
}

}  // namespace engine
