#pragma once
// The sound card, through SDL2's audio subsystem only (no window needed): 44.1 kHz stereo 16-bit,
// mixed by SDL's callback thread. The main thread hands over, once a frame, the complete list of
// voices that should sound; the callback keeps its own copy of them with their positions, so the
// lock is only held to swap that list and to pass back which voices have finished.
// No SDL type appears here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A clip's samples as the callback thread reads them; shared so that a clip can go away on the
// main thread while a voice still plays its copy.
struct ClipSamples {
    std::vector<std::int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;
};

struct DeviceVoice {
    std::uint32_t id = 0;  // new ids start from the beginning of their clip
    std::shared_ptr<const ClipSamples> clip;
    float gain = 1;
    float pan = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

class AudioDevice {
public:
    static constexpr int kRate = 44100;

    // The default output device, or null with REASON saying why there is none.
    static std::unique_ptr<AudioDevice> Open(std::string& reason);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // VOICES (sorted by id) replace what the device plays; VOICES is left holding an earlier list
    // for reuse. Appends to FINISHED the ids of voices that ran out since the last call.
    void Update(std::vector<DeviceVoice>& voices, float listenerVolume, std::vector<std::uint32_t>& finished);

    struct State;  // shared with the callback; defined in AudioDevice.cpp

private:
    AudioDevice() = default;
    std::unique_ptr<State> state_;
};

}  // namespace engine
