/*
 * Turns the bytes of a WAV file into signed 16-bit samples for an AudioClip. LoadWav has the file
 * read whole, ReadWav walks its chunks through views into those bytes, and ReadFormat settles
 * whether the fmt chunk describes samples that can be converted. A step that fails returns false
 * with a reason, to which LoadWav adds the file's path. Results pass through local values, so the
 * clip is written only once everything has succeeded.
 */
#include "platform/assets/Wav.h"

#include "platform/assets/FileRead.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// About fifty minutes of CD-quality stereo; the whole file is read at once.
constexpr std::uintmax_t kMaxWavBytes = std::uintmax_t{512} << 20;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr unsigned char kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian reads; callers have checked that the bytes are there.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    // Going through uint8_t keeps a byte of 0x80 or more from sign-extending over the other half;
    // bytes 34 12 (hex) give 0x1234.
    return static_cast<std::uint16_t>(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    // The upper half is widened to 32 unsigned bits before the shift, so a set top bit cannot land
    // in the sign of an int.
    return std::uint32_t(U16(bytes, at)) | std::uint32_t(U16(bytes, at + 2)) << 16;
}

// A chunk id fit to print, whatever bytes it holds.
std::string ChunkName(std::string_view id) {
    std::string name(id);
    for (char& c : name) {
        // Where char is signed, bytes from 0x80 up are negative and fall to the first test; where
        // it is unsigned, the second one catches them.
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return "'" + name + "'";
}

// The leading space lets the name follow the number directly, as in "format tag 3 (IEEE float) is
// not PCM"; an unlisted tag adds nothing.
std::string FormatName(std::uint16_t tag) {
    switch (tag) {
        case 0x0002: return " (Microsoft ADPCM)";
        case 0x0003: return " (IEEE float)";
        case 0x0006: return " (A-law)";
        case 0x0007: return " (mu-law)";
        case 0x0011: return " (IMA ADPCM)";
        case 0x0055: return " (MP3)";
        default: return "";
    }
}

struct Sound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Filled by ReadFormat only after all its checks pass, so channels and bytesPerSample are then
// each 1 or 2.
struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bytesPerSample = 0;
};

bool ReadFormat(std::string_view body, Format& format, std::string& reason) {
    // The fields read below end at byte 16, which this check makes good for every U16 and U32 call
    // here.
    if (body.size() < 16) {
        reason = "fmt chunk is too short (" + std::to_string(body.size()) + " bytes)";
        return false;
    }
    const std::uint16_t tag = U16(body, 0);
    const std::uint16_t channels = U16(body, 2);
    const std::uint32_t sampleRate = U32(body, 4);
    const std::uint16_t blockAlign = U16(body, 12);
    const std::uint16_t bits = U16(body, 14);
    if (tag == kFormatExtensible) {
        // The subformat takes 16 bytes from offset 24, hence 40.
        if (body.size() < 40) {
            reason = "extensible fmt chunk is too short (" + std::to_string(body.size()) + " bytes)";
            return false;
        }
        if (std::memcmp(body.data() + 24, kPcmSubformat, sizeof kPcmSubformat) != 0) {
            reason = "extensible format is not PCM (compressed or floating-point samples are not read)";
            return false;
        }
    } else if (tag != kFormatPcm) {
        reason = "format tag " + std::to_string(tag) + FormatName(tag) + " is not PCM";
        return false;
    }
    if (channels < 1 || channels > 2) {
        reason = "has " + std::to_string(channels) + " channels (only mono and stereo are read)";
        return false;
    }
    if (bits != 8 && bits != 16) {
        reason = "has " + std::to_string(bits) + "-bit samples (only 8- and 16-bit are read)";
        return false;
    }
    // The upper bound keeps the conversion to int below from changing the value.
    if (sampleRate == 0 || sampleRate > std::uint32_t(INT_MAX)) {
        reason = "sample rate " + std::to_string(sampleRate) + " is not usable";
        return false;
    }
    // The frame size decides where every sample lies; a header that disagrees with itself is not
    // trusted to describe plain PCM.
    if (blockAlign != channels * (bits / 8)) {
        reason = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                 " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    format = {channels, int(sampleRate), bits / 8};
    return true;
}

bool ReadWav(std::string_view bytes, Sound& sound, std::string& reason) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        reason = "is not a RIFF/WAVE file";
        return false;
    }
    const std::uint32_t riffSize = U32(bytes, 4);
    // The RIFF size counts from offset 8 and so includes the four bytes of "WAVE"; a 144-byte file
    // may declare at most 136. The length check above keeps the subtraction from wrapping.
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        reason = "is truncated or damaged (RIFF size " + std::to_string(riffSize) + ", but " +
                 std::to_string(bytes.size() - 8) + " bytes follow the header)";
        return false;
    }
    // Bytes after the RIFF chunk are not part of the sound.
    const std::string_view riff = bytes.substr(0, 8 + std::size_t(riffSize));

    bool haveFormat = false;
    Format format;
    std::string_view data;
    bool haveData = false;
    // The first chunk follows "RIFF", the size and "WAVE". From here AT never passes the end of
    // riff, which the unsigned subtraction in the loop condition relies on.
    std::size_t at = 12;
    // A tail shorter than a chunk header holds nothing to read.
    while (riff.size() - at >= 8) {
        const std::string_view id = riff.substr(at, 4);
        const std::uint32_t size = U32(riff, at + 4);
        const std::size_t body = at + 8;
        // Compared with what is left, because adding an untested size to body could wrap where
        // size_t has 32 bits.
        if (size > riff.size() - body) {
            const std::string what =
                id == "data" ? "data chunk is truncated" : "chunk " + ChunkName(id) + " runs past the end";
            reason = what + " (" + std::to_string(size) + " bytes declared, " + std::to_string(riff.size() - body) +
                     " present)";
            return false;
        }
        // The first fmt and the first data chunk count; repeats and other ids are stepped over.
        // The data is only noted here, so the two may come in either order.
        if (id == "fmt " && !haveFormat) {
            if (!ReadFormat(riff.substr(body, size), format, reason)) return false;
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            data = riff.substr(body, size);
            haveData = true;
        }
        // Chunks start on even offsets; the pad byte after the last chunk is often left out.
        at = body + size;
        // A 5-byte body at offset 20 ends at 25, and the next chunk starts at 26.
        if (size % 2 != 0 && at < riff.size()) ++at;
    }
    if (!haveFormat) {
        reason = "has no fmt chunk";
        return false;
    }
    if (!haveData) {
        reason = "has no data chunk";
        return false;
    }
    // From 1 to 4 bytes, never 0, given what ReadFormat lets through. An empty data chunk passes
    // the test below and yields a sound without samples.
    const std::size_t frame = std::size_t(format.channels * format.bytesPerSample);
    if (data.size() % frame != 0) {
        reason = "data chunk is truncated (" + std::to_string(data.size()) + " bytes is not a whole number of " +
                 std::to_string(frame) + "-byte frames)";
        return false;
    }
    std::vector<std::int16_t> samples(data.size() / std::size_t(format.bytesPerSample));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (format.bytesPerSample == 1) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            samples[i] = static_cast<std::int16_t>((int(std::uint8_t(data[i])) - 128) * 256);
        } else {
            samples[i] = static_cast<std::int16_t>(U16(data, 2 * i));
        }
    }
    sound = {format.sampleRate, format.channels, std::move(samples)};
    return true;
}

}  // namespace

bool LoadWav(const std::filesystem::path& file, AudioClip& clip, std::string& error) {
    std::string bytes;
    std::string reason;
    Sound read;
    // The order matters: ReadWav runs only if the bytes were read, and whichever call fails leaves
    // its reason for the message.
    if (!ReadWholeFile(file, kMaxWavBytes, bytes, reason) || !ReadWav(bytes, read, reason)) {
        error = file.string() + ": " + reason;
        return false;
    }
    clip.sampleRate = read.sampleRate;
    clip.channels = read.channels;
    clip.samples = std::move(read.samples);
    clip.file = file;
    return true;
}

}  // namespace engine
