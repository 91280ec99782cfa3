#pragma once
// Sounds for the content loader, read from RIFF/WAVE files. Only uncompressed PCM is read: 8-bit
// unsigned or 16-bit signed, mono or stereo, at any sample rate; 8-bit samples come out widened to
// 16-bit. Chunks other than fmt and data are skipped. Every size in the file is checked against the
// bytes really there before it is used, and a call that fails leaves the clip as it was.
#include "platform/assets/Assets.h"

#include <filesystem>
#include <string>

namespace engine {

// Fills CLIP's sampleRate, channels, samples and file from FILE. On failure ERROR reads
// "<file>: <reason>".
bool LoadWav(const std::filesystem::path& file, AudioClip& clip, std::string& error);

}  // namespace engine
