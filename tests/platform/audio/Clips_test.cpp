// The game's own sounds (made by tools/make_clips.py): each one is there, loads, and has the length
// its use needs.
#include "platform/assets/Wav.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Resolved from this source file, so the test reads the game's folder wherever it is run from.
const fs::path kAudio = fs::path(__FILE__).parent_path() / "../../../content/assets/audio";

// The length a clip may have, both ends included, and its file name without ".wav".
struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

// Loops run 4 to 8 seconds; one-shots are as short as their moment.
const ClipCase kClips[] = {
    {"click", 0.02, 0.15},        {"phoneRing", 4, 8},        {"typing", 4, 8},
    {"water", 4, 8},              {"spray", 4, 8},            {"steam", 4, 8},
    {"brush", 4, 8},              {"coin", 0.2, 1.0},         {"levelComplete", 1.5, 4.0},
    {"levelFail", 1.0, 3.5},      {"timer", 4, 8},            {"menuMusic", 4, 8},
    {"gameplayMusic", 4, 8},      {"engine", 4, 8},           {"horn", 0.3, 1.5},
    {"countOne", 0.1, 0.6},       {"countTwo", 0.1, 0.6},     {"countThree", 0.1, 0.6},
    {"countGo", 0.2, 1.2},        {"reward", 0.5, 2.0},       {"unlock", 0.4, 1.5},
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, LoadsAsASmallMonoSoundOfItsLength) {
    const ClipCase& c = GetParam();
    const fs::path file = kAudio / (std::string(c.name) + ".wav");
    AudioClip clip(c.name);
    std::string error;
    ASSERT_TRUE(LoadWav(file, clip, error)) << error;
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GE(clip.LengthSeconds(), c.minSeconds);
    EXPECT_LE(clip.LengthSeconds(), c.maxSeconds);
    // 307200 bytes. A 16-bit mono sound at 22050 Hz takes 44100 bytes a second, so it has to stay
    // just under 7 s, which is tighter than the 8 s the loops are allowed.
    EXPECT_LE(fs::file_size(file), 300u * 1024u);
    // Neither silent nor squashed against the 16-bit limits.
    int peak = 0;
    // Widened to int first, so the lowest sample, -32768, has a positive counterpart. An empty
    // clip leaves the peak at 0 and fails the next check.
    for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32000);
}

// The clip names become part of the test names, so they must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(Game, ClipTest, testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares both ways: a listed clip without a file fails, and so does a file without a row in
// kClips. A new sound therefore needs its row. Sets are used because a directory is walked in no
// fixed order.
TEST(ClipFolderTest, HoldsOnlyTheGamesClips) {
    std::set<std::string> expected;
    for (const ClipCase& c : kClips) expected.insert(std::string(c.name) + ".wav");
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kAudio)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace engine
