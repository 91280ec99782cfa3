// The WAV reader on any bytes: it must either fill a clip whose samples fit its channels, or refuse
// with a reason that names the file.
#include "Scratch.h"
#include "platform/assets/Wav.h"
#include "platform/core/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteScratch("input.wav", data, size);
    engine::AudioClip clip("fuzz");
    std::string error;
    if (engine::LoadWav(file, clip, error)) {
        if (!error.empty() || (clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0) std::abort();
        if (clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0) std::abort();
    } else if (error.rfind(file.string(), 0) != 0 || !clip.samples.empty()) {
        std::abort();  // a refusal without the file's name, or a clip changed by a failed read
    }
    return 0;
}
