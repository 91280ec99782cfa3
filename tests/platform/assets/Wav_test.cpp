/*
 * Builds WAV files byte by byte in memory, writes them to a temporary folder and checks what
 * LoadWav makes of them. The builders nest: Le16 and Le32 give the numbers, Fmt, ExtensibleFmt and
 * Pcm16 the chunk bodies, Chunk and RawChunk the chunk headers, and Riff the outer wrapper. The
 * fixture's Write puts the bytes on disk and returns the path that the test hands to LoadWav. The
 * tests cover sound that must load, headers that must be refused, truncation, unreadable paths and
 * random damage; a refusal has to come with a message.
 */
#include "platform/assets/Wav.h"

#include "support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <random>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::string_literals;

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12.
std::string Le16(std::uint16_t value) { return {char(value & 0xFF), char(value >> 8)}; }
std::string Le32(std::uint32_t value) { return Le16(std::uint16_t(value & 0xFFFF)) + Le16(std::uint16_t(value >> 16)); }

// A chunk whose header may claim any size.
std::string RawChunk(std::string_view id, std::uint32_t declared, std::string_view body) {
    // The declared size goes in unchecked, so a test can promise more bytes than follow. No pad
    // byte is added either.
    return std::string(id) + Le32(declared) + std::string(body);
}

// A well-formed chunk, padded to an even length.
std::string Chunk(std::string_view id, std::string_view body) {
    // The pad byte is not counted in the declared size: "abc" declares 3 but takes 4 bytes after
    // its header.
    return RawChunk(id, std::uint32_t(body.size()), body) + (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

std::string Riff(std::string_view chunks) {
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the 8 bytes of "RIFF"
    // and the size itself. A file is therefore 8 bytes longer than the size it declares.
    return "RIFF" + Le32(std::uint32_t(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

// The 16-byte body of a plain fmt chunk. A blockAlign of 0 or more is written as given, so a test
// can make it disagree with the channels and bits; -1 derives it.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                int blockAlign = -1) {
    // Whole bytes for each sample: 2 channels of 16 bits give 4. Four-bit ADPCM gives 0, since 4 /
    // 8 rounds down.
    const auto align = std::uint16_t(blockAlign >= 0 ? blockAlign : channels * (bits / 8));
    // The byte rate follows from the rate and the align; in unsigned arithmetic a huge test rate
    // such as 0x80000000 wraps round instead of overflowing.
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// WAVE_FORMAT_EXTENSIBLE, whose sub-format GUID starts with the plain format tag.
std::string ExtensibleFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t subformat) {
    // Fourteen bytes that complete the 16-byte GUID after the two of the sub-format. They are
    // listed as characters because a plain string literal would end at its first zero.
    const std::string guidTail = {'\x00', '\x00', '\x00', '\x00', '\x10', '\x00', '\x80', '\x00',
                                  '\x00', '\xAA', '\x00', '\x38', '\x9B', '\x71'};
    // The 22 counts what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of GUID,
    // which makes the body 40 bytes long. Mask 3 is front left and right, 4 is front centre.
    return Fmt(0xFFFE, channels, rate, bits) + Le16(22) + Le16(bits) + Le32(channels == 2 ? 3 : 4) + Le16(subformat) +
           guidTail;
}

// The cast to unsigned keeps the two's complement bits, so -1 is written as FF FF.
std::string Pcm16(std::initializer_list<std::int16_t> samples) {
    std::string bytes;
    for (const std::int16_t sample : samples) bytes += Le16(std::uint16_t(sample));
    return bytes;
}

class WavTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, std::string_view bytes) const { return folder_.Write(name, bytes); }

    test::TempFolder folder_;
    // Bound from folder_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    const fs::path& dir_ = folder_.Path();
};

// Twelve bytes: three frames in 16-bit stereo, six in 16-bit mono.
const std::string kStereoSamples = Pcm16({-32768, 32767, -1, 1, 0, 1234});
// The s suffix keeps the two zeros after "tool", which the declared length of 6 counts. The body
// is 18 bytes, so Chunk adds no pad.
const std::string kList = Chunk("LIST", std::string("INFOISFT") + Le32(6) + "tool\0\0"s);

// Each case is a whole file with the clip it must give. In the 8-bit case the byte 0x40 is 64, and
// (64 - 128) * 256 is the expected -16384. The extra chunks must neither shift nor add samples.
TEST_F(WavTest, ReadsPcmFilesWhateverChunksSurroundTheSound) {
    struct Valid {
        const char* name;
        std::string bytes;
        int channels;
        int sampleRate;
        std::vector<std::int16_t> samples;
    };
    const std::vector<std::int16_t> stereo = {-32768, 32767, -1, 1, 0, 1234};
    const Valid cases[] = {
        // Unsigned 8-bit centres on 128 and widens by 256.
        {"8-bit mono", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 8)) + Chunk("data", "\x00\x40\x80\xFF"s)), 1, 22050,
         {-32768, -16384, 0, 32512}},
        {"16-bit stereo", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16)) + Chunk("data", kStereoSamples)), 2, 48000,
         stereo},
        {"LIST chunk before fmt", Riff(kList + Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", kStereoSamples)), 2,
         44100, stereo},
        // Missing the pad byte after "junk" would read the data header one byte off.
        {"odd-sized chunk between fmt and data",
         Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("junk", "abc") + Chunk("data", kStereoSamples)), 2, 44100,
         stereo},
        {"odd-sized data followed by a chunk",
         Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", "\x80\x81\x7F") + kList), 1, 8000, {0, 256, -256}},
        {"odd-sized last chunk without its pad byte",
         Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + RawChunk("data", 3, "\x80\x81\x7F")), 1, 8000, {0, 256, -256}},
        {"fmt chunk with an extension size",
         Riff(Chunk("fmt ", Fmt(1, 1, 11025, 16) + Le16(0)) + Chunk("data", Pcm16({7}))), 1, 11025, {7}},
        {"extensible PCM", Riff(Chunk("fmt ", ExtensibleFmt(2, 96000, 16, 1)) + Chunk("data", kStereoSamples)), 2,
         96000, stereo},
        {"no samples at all", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", "")), 1, 44100, {}},
        // A tag appended by some tool lies outside the RIFF chunk.
        {"bytes after the RIFF chunk",
         Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Pcm16({5, -5}))) + "ID3\x04 trailing tag", 1, 44100,
         {5, -5}},
    };
    for (const Valid& valid : cases) {
        SCOPED_TRACE(valid.name);
        const fs::path path = Write("sound.wav", valid.bytes);
        AudioClip clip("sound");
        std::string error;
        // A refused file ends the test here, since the checks below only mean something for a clip
        // that was loaded.
        ASSERT_TRUE(LoadWav(path, clip, error)) << error;
        EXPECT_EQ(clip.channels, valid.channels);
        EXPECT_EQ(clip.sampleRate, valid.sampleRate);
        EXPECT_EQ(clip.samples, valid.samples);
        EXPECT_EQ(clip.file, path);
    }
}

// Each case differs from a readable file in its header or sizes, and the reason it must give is
// matched as a part of the message, so the wording around it may change.
TEST_F(WavTest, BrokenHeadersAreRefusedWithAReason) {
    const std::string fmt = Chunk("fmt ", Fmt(1, 2, 44100, 16));
    const std::string data = Chunk("data", kStereoSamples);
    // 56 bytes: 12 of RIFF header, 24 of fmt chunk and 20 of data chunk. The size field says 48,
    // so the case that writes whole.size() there promises 8 bytes too many.
    const std::string whole = Riff(fmt + data);
    struct Broken {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Where a message holds numbers, they come from the bytes built here. Six bytes of data are
    // one and a half 4-byte frames, and 0xFFFFFFF0 prints as 4294967280, a size that must not wrap
    // when it is added to an offset. The unprintable chunk id has to appear as four question
    // marks, escaped here so that they cannot be read as trigraphs.
    const Broken cases[] = {
        {"empty file", "", "is not a RIFF/WAVE file"},
        {"text", "this is not a sound at all", "is not a RIFF/WAVE file"},
        {"big-endian RIFX", "RIFX" + whole.substr(4), "is not a RIFF/WAVE file"},
        {"RIFF of another kind", whole.substr(0, 8) + "AVI " + whole.substr(12), "is not a RIFF/WAVE file"},
        {"RIFF size beyond the file", "RIFF" + Le32(std::uint32_t(whole.size())) + whole.substr(8),
         "is truncated or damaged (RIFF size"},
        {"no fmt chunk", Riff(kList + data), "has no fmt chunk"},
        {"no data chunk", Riff(fmt + kList), "has no data chunk"},
        {"short fmt chunk", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16).substr(0, 14)) + data),
         "fmt chunk is too short (14 bytes)"},
        {"IEEE float", Riff(Chunk("fmt ", Fmt(3, 1, 44100, 32)) + data), "format tag 3 (IEEE float) is not PCM"},
        {"ADPCM", Riff(Chunk("fmt ", Fmt(2, 1, 44100, 4)) + data), "format tag 2 (Microsoft ADPCM) is not PCM"},
        {"extensible float", Riff(Chunk("fmt ", ExtensibleFmt(2, 44100, 32, 3)) + data),
         "extensible format is not PCM"},
        {"extensible without its extension", Riff(Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 16)) + data),
         "extensible fmt chunk is too short (16 bytes)"},
        {"six channels", Riff(Chunk("fmt ", Fmt(1, 6, 44100, 16)) + data), "has 6 channels"},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 44100, 16, 2)) + data), "has 0 channels"},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 24)) + data), "has 24-bit samples"},
        {"zero sample rate", Riff(Chunk("fmt ", Fmt(1, 2, 0, 16)) + data), "sample rate 0 is not usable"},
        {"sample rate beyond int", Riff(Chunk("fmt ", Fmt(1, 2, 0x80000000u, 16)) + data),
         "sample rate 2147483648 is not usable"},
        {"block align that disagrees", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 2)) + data),
         "block align 2 does not match 2 channels of 16 bits"},
        {"half a frame", Riff(fmt + Chunk("data", kStereoSamples.substr(0, 6))),
         "data chunk is truncated (6 bytes is not a whole number of 4-byte frames)"},
        {"data size beyond the file", Riff(fmt + RawChunk("data", 0xFFFFFFF0u, kStereoSamples)),
         "data chunk is truncated (4294967280 bytes declared, 12 present)"},
        {"chunk size beyond the file", Riff(fmt + RawChunk("LIST", 1000, "INFO") + data),
         "chunk 'LIST' runs past the end (1000 bytes declared"},
        {"garbage chunk id", Riff(fmt + RawChunk("\x01\xFF\n\x7F", 0x7FFFFFFF, "")),
         "chunk '?\?\?\?' runs past the end"},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.name);
        const fs::path path = Write("broken.wav", broken.bytes);
        AudioClip clip("broken");
        // Known samples in the clip beforehand, so that a reader which clears or fills it before
        // it has checked the whole file is caught below.
        clip.samples = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(LoadWav(path, clip, error));
        // Every refusal starts with the path, so that a log line names the file at fault without
        // help from the caller.
        EXPECT_THAT(error, StartsWith(path.string() + ": "));
        EXPECT_THAT(error, HasSubstr(broken.reason));
        EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{1, 2, 3})) << "a failed load changed the clip";
        EXPECT_TRUE(clip.file.empty());
    }
}

// Cuts the file at each length from 0 to one byte short of whole. The RIFF size keeps promising
// the full length, so even a cut that falls between two chunks must be noticed.
TEST_F(WavTest, EveryTruncationOfAFileIsRefused) {
    const std::string whole = Riff(kList + Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", kStereoSamples));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        AudioClip clip("cut");
        std::string error;
        EXPECT_FALSE(LoadWav(Write("cut.wav", whole.substr(0, length)), clip, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(WavTest, FilesThatCannotBeReadAreRefused) {
    AudioClip clip("missing");
    std::string error;
    EXPECT_FALSE(LoadWav(dir_ / "nowhere.wav", clip, error));
    EXPECT_THAT(error, StartsWith((dir_ / "nowhere.wav").string() + ": cannot be opened"));

    // The same error string is used again and compared as a whole, so the message must replace the
    // earlier one, not be added to it.
    EXPECT_FALSE(LoadWav(dir_, clip, error));
    EXPECT_EQ(error, dir_.string() + ": is not a regular file");

    // Sparse, so it costs no disk; it must be refused on its size, before any of it is read.
    const fs::path huge = Write("huge.wav", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16))));
    // 4 GiB, one more than a 32-bit size can express; the wide type keeps the shift from
    // overflowing an int. The file has no data chunk either, so getting the size message shows
    // that the size is looked at first.
    fs::resize_file(huge, std::uintmax_t{1} << 32);
    EXPECT_FALSE(LoadWav(huge, clip, error));
    EXPECT_THAT(error, HasSubstr("is larger than"));
}

// Whatever a damaged file holds, the reader either refuses it with a reason or returns a clip whose
// samples fit its channels and the bytes it came from.
TEST_F(WavTest, DamagedFilesNeverBreakTheReader) {
    // Starts from a file with many kinds of chunk, an extensible fmt and an odd-sized body among
    // them, so that the edits can land in each of those paths.
    const std::string whole = Riff(kList + Chunk("fmt ", ExtensibleFmt(2, 44100, 16, 1)) + Chunk("junk", "abc") +
                                   Chunk("data", kStereoSamples));
    // The fixed seed makes a failing round come back on the next run, which is what the round
    // number reported below relies on.
    std::mt19937 random(7031);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = whole;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Safe from division by zero because the edits below leave at least one byte.
            const std::size_t at = random() % bytes.size();
            // Overwrites a byte, flips one bit, cuts the tail off or inserts one to three equal
            // bytes. Flips make near misses in sizes and tags, while cuts and insertions shift
            // what comes after them.
            switch (random() % 4) {
                case 0: bytes[at] = char(random() % 256); break;
                case 1: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
                case 2: bytes.resize(std::max<std::size_t>(at, 1)); break;
                default: bytes.insert(at, std::string(1 + random() % 3, char(random() % 256))); break;
            }
        }
        AudioClip clip("damaged");
        std::string error;
        const fs::path path = Write("damaged.wav", bytes);
        if (LoadWav(path, clip, error)) {
            EXPECT_TRUE(clip.channels == 1 || clip.channels == 2);
            EXPECT_GT(clip.sampleRate, 0);
            EXPECT_EQ(clip.samples.size() % std::size_t(clip.channels), 0u);
            // An 8-bit file gives one sample for each byte and a 16-bit file one for every two, so
            // more samples than bytes would mean reading outside the file.
            EXPECT_LE(clip.samples.size(), bytes.size());
        } else {
            EXPECT_THAT(error, StartsWith(path.string() + ": "));
        }
        // Stops at the first bad round, or thousands of later ones could bury it in output.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

}  // namespace
}  // namespace engine
