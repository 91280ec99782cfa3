// The mixing maths on buffers of a few frames: no device, no thread, no scene.
#include "platform/audio/Mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// A flat signal makes the expected output independent of position and interpolation, leaving only
// gain, pan and length to show.
std::vector<std::int16_t> Constant(std::size_t samples, std::int16_t value) {
    return std::vector<std::int16_t>(samples, value);
}

// Sets what most tests need and leaves the other fields at their defaults; pitch, loop, pan and
// paused are changed afterwards by the tests that use them.
MixVoice VoiceOf(const std::vector<std::int16_t>& samples, int channels, int rate, float gain = 1) {
    MixVoice v;
    v.samples = samples;
    v.channels = channels;
    v.sampleRate = rate;
    v.gain = gain;
    return v;
}

// Output frames (stereo) whose left sample is not silent.
std::size_t SoundingFrames(const std::vector<std::int16_t>& out) {
    std::size_t n = 0;
    // Steps by two, since left and right samples alternate.
    for (std::size_t i = 0; i < out.size(); i += 2) n += out[i] != 0;
    return n;
}

// Two flat voices, their gains, the listener's volume and the one value that every output sample
// must have.
struct SumCase {
    const char* name;
    std::int16_t a, b;
    float gainA, gainB, listener;
    std::int16_t expect;
    friend void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }
};

class MixSumTest : public testing::TestWithParam<SumCase> {};

TEST_P(MixSumTest, VoicesAreScaledSummedAndClipped) {
    const SumCase& c = GetParam();
    const auto a = Constant(64, c.a);
    const auto b = Constant(64, c.b);
    std::vector<MixVoice> voices{VoiceOf(a, 1, 44100, c.gainA), VoiceOf(b, 1, 44100, c.gainB)};
    // Filled with 123 so that a mixer which adds to the buffer, or skips part of it, is caught. It
    // holds 16 frames against the voices' 64, so neither voice ends.
    std::vector<std::int16_t> out(2 * 16, 123);
    MixVoices(voices, c.listener, 44100, out);
    for (std::int16_t s : out) ASSERT_EQ(s, c.expect);
}

// ListenerAfterSum fixes the order of the steps: 30000 + 30000 is halved to 30000, while clipping
// the sum first would give about 16383. Voice gains and listener volume multiply, as in 20000 *
// 0.5 * 0.5 = 5000, and a listener volume of 4 counts as 1.
INSTANTIATE_TEST_SUITE_P(Mix, MixSumTest,
                         testing::Values(SumCase{"Sum", 10000, 15000, 1, 1, 1, 25000},
                                         SumCase{"ClipsHigh", 20000, 20000, 1, 1, 1, 32767},
                                         SumCase{"ClipsLow", -20000, -20000, 1, 1, 1, -32768},
                                         SumCase{"Cancels", 12000, -12000, 1, 1, 1, 0},
                                         SumCase{"SourceVolume", 10000, 10000, 0.5f, 0.25f, 1, 7500},
                                         SumCase{"ListenerVolume", 10000, 10000, 1, 1, 0.5f, 10000},
                                         SumCase{"ListenerAfterSum", 30000, 30000, 1, 1, 0.5f, 30000},
                                         SumCase{"BothVolumes", 20000, 0, 0.5f, 1, 0.5f, 5000},
                                         SumCase{"Muted", 20000, 20000, 0, 0, 1, 0},
                                         SumCase{"ListenerAboveOneIsOne", 10000, 0, 1, 1, 4, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Left is 5000 + 1000 and right 5000 - 3000. The different stereo sides would show channels that
// were swapped or averaged.
TEST(MixTest, MonoIsSpreadToBothChannelsAndStereoKeepsItsOwn) {
    const auto mono = Constant(8, 5000);
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 8; ++i) stereo.insert(stereo.end(), {1000, -3000});
    std::vector<MixVoice> voices{VoiceOf(mono, 1, 44100), VoiceOf(stereo, 2, 44100)};
    std::vector<std::int16_t> out(2 * 8);
    MixVoices(voices, 1, 44100, out);
    for (std::size_t f = 0; f < 8; ++f) {
        EXPECT_EQ(out[2 * f], 6000) << f;
        EXPECT_EQ(out[2 * f + 1], 2000) << f;
    }
}

// A pan takes the far side down and leaves the near side whole; a pan that is no number is none.
TEST(MixTest, APanTakesTheFarSideDown) {
    // What a source of 8000 on both sides must give. The stereo voice below has half as much on
    // its right, hence the c.right / 2 there.
    struct Case {
        float pan;
        std::int16_t left, right;
    };
    const auto mono = Constant(4, 8000);
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 4; ++i) stereo.insert(stereo.end(), {8000, 4000});
    // The far side is scaled by 1 - |pan|: 0.5 turns a left of 8000 into 4000, and -0.75 a right
    // of 8000 into 2000. A pan of -3 is held at -1, and NaN counts as centre.
    for (const Case c : {Case{0, 8000, 8000}, Case{0.5f, 4000, 8000}, Case{-0.75f, 8000, 2000}, Case{1, 0, 8000},
                         Case{-3, 8000, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 8000, 8000}}) {
        MixVoice voice = VoiceOf(mono, 1, 44100);
        voice.pan = c.pan;
        std::vector<MixVoice> voices{voice};
        std::vector<std::int16_t> out(2 * 4);
        MixVoices(voices, 1, 44100, out);
        EXPECT_EQ(out[0], c.left) << "mono at pan " << c.pan;
        EXPECT_EQ(out[1], c.right) << "mono at pan " << c.pan;

        MixVoice both = VoiceOf(stereo, 2, 44100);
        both.pan = c.pan;
        std::vector<MixVoice> stereoVoices{both};
        // Mixes into the same buffer again; MixVoices overwrites it, so the mono result does not
        // carry over.
        MixVoices(stereoVoices, 1, 44100, out);
        EXPECT_EQ(out[0], c.left) << "stereo at pan " << c.pan;
        EXPECT_EQ(out[1], c.right / 2) << "stereo at pan " << c.pan;
    }
}

TEST(MixTest, AClipAtHalfTheRateSoundsTwiceAsManyFramesThenEnds) {
    // 0.1 s at 22050 Hz is 4410 frames of the 44.1 kHz mix.
    const auto clip = Constant(2205, 8000);
    std::vector<MixVoice> voices{VoiceOf(clip, 1, 22050)};
    std::vector<std::int16_t> out(2 * 5000);
    MixVoices(voices, 1, 44100, out);
    // The last of these, output frame 4409, falls at 2204.5 in the clip, half a step past its
    // final frame, 2204. It must still sound at the full 8000 instead of fading towards zero.
    EXPECT_EQ(SoundingFrames(out), 4410u);
    EXPECT_TRUE(voices[0].ended);
    // Ended in the buffer that played its last frame, and nothing after.
    EXPECT_EQ(out[2 * 4409], 8000);
    EXPECT_EQ(out[2 * 4410], 0);
}

// The step is 22050 / 44100 = 0.5, so every second output frame lies halfway between two clip
// frames: position 0.5 gives 500 and position 2.5 gives 2500.
TEST(MixTest, ResamplingInterpolatesBetweenFrames) {
    const std::vector<std::int16_t> ramp{0, 1000, 2000, 3000};
    std::vector<MixVoice> voices{VoiceOf(ramp, 1, 22050)};
    std::vector<std::int16_t> out(2 * 6);
    MixVoices(voices, 1, 44100, out);
    const std::vector<std::int16_t> left{out[0], out[2], out[4], out[6], out[8], out[10]};
    EXPECT_EQ(left, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2500}));
}

// Twice the rate and twice the pitch must come to the same step of 2, so both voices last 2205
// frames.
TEST(MixTest, AFasterClipIsShortenedAndPitchScalesTheStep) {
    const auto clip = Constant(4410, 1000);  // 0.1 s at 44.1 kHz
    std::vector<MixVoice> voices{VoiceOf(clip, 1, 88200), VoiceOf(clip, 1, 44100)};
    voices[1].pitch = 2;
    std::vector<std::int16_t> out(2 * 4410);
    MixVoices(voices, 1, 44100, out);
    EXPECT_TRUE(voices[0].ended);
    EXPECT_TRUE(voices[1].ended);
    // 2000 is both voices together, counted on both sides. If one of them lasted longer, its extra
    // frames would hold 1000 and the count would fall short.
    EXPECT_EQ(std::count(out.begin(), out.end(), 2000), 2 * 2205);
}

TEST(MixTest, ALoopWrapsAroundAndNeverEnds) {
    const std::vector<std::int16_t> clip{100, 200, 300};
    std::vector<MixVoice> voices{VoiceOf(clip, 1, 44100)};
    voices[0].loop = true;
    std::vector<std::int16_t> out(2 * 7);
    MixVoices(voices, 1, 44100, out);
    const std::vector<std::int16_t> left{out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
    EXPECT_EQ(left, (std::vector<std::int16_t>{100, 200, 300, 100, 200, 300, 100}));
    EXPECT_FALSE(voices[0].ended);
    // Seven frames through a clip of three leave the position at 7 - 2 * 3 = 1, so the next buffer
    // starts with 200.
    EXPECT_DOUBLE_EQ(voices[0].position, 1.0);
    MixVoices(voices, 1, 44100, out);
    EXPECT_EQ(out[0], 200);
}

// The buffer starts as ones, so silence has to be written, not just left alone. A gain of 0 still
// moves the position by all 40 frames.
TEST(MixTest, APausedVoiceNeitherSoundsNorMovesAndAMutedOneMovesOn) {
    const auto clip = Constant(100, 4000);
    std::vector<MixVoice> voices{VoiceOf(clip, 1, 44100), VoiceOf(clip, 1, 44100, 0)};
    voices[0].paused = true;
    std::vector<std::int16_t> out(2 * 40, 1);
    MixVoices(voices, 1, 44100, out);
    EXPECT_EQ(SoundingFrames(out), 0u);
    EXPECT_EQ(voices[0].position, 0.0);
    EXPECT_EQ(voices[1].position, 40.0);
}

TEST(MixTest, ABufferLongerThanOneChunkCarriesThePositionOn) {
    std::vector<std::int16_t> clip(2000);
    // Each sample holds its own index, so a position that is lost or repeated inside the long
    // buffer shows up at the very frame where it happens.
    for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<std::int16_t>(i);
    std::vector<MixVoice> voices{VoiceOf(clip, 1, 44100)};
    std::vector<std::int16_t> out(2 * 1500);
    MixVoices(voices, 1, 44100, out);
    for (std::size_t f = 0; f < 1500; ++f) ASSERT_EQ(out[2 * f], static_cast<std::int16_t>(f));
}

// No samples, an unsupported channel count and a rate of zero. Each voice must be marked ended, or
// its owner would wait for it for ever.
TEST(MixTest, UnplayableVoicesEndWithoutSound) {
    const auto samples = Constant(6, 9000);
    std::vector<MixVoice> voices{VoiceOf({}, 1, 44100), VoiceOf(samples, 3, 44100), VoiceOf(samples, 1, 0)};
    std::vector<std::int16_t> out(2 * 4, 7);
    MixVoices(voices, 1, 44100, out);
    EXPECT_EQ(SoundingFrames(out), 0u);
    for (const MixVoice& v : voices) EXPECT_TRUE(v.ended);
}

TEST(MixTest, APitchThatIsNoNumberEndsTheVoiceWithoutSound) {
    const auto samples = Constant(64, 9000);
    std::vector<MixVoice> voices{VoiceOf(samples, 1, 44100), VoiceOf(samples, 1, 44100)};
    voices[0].pitch = std::numeric_limits<float>::quiet_NaN();
    voices[1].pitch = std::numeric_limits<float>::infinity();
    // Looping as well, because an infinite position cannot be wrapped back into the clip and the
    // voice still has to end.
    voices[1].loop = true;
    std::vector<std::int16_t> out(2 * 8, 0);
    MixVoices(voices, 1, 44100, out);
    // One frame is allowed: the start position is valid, and the bad step only counts after it has
    // been played.
    EXPECT_LE(SoundingFrames(out), 1u);
    for (const MixVoice& v : voices) EXPECT_TRUE(v.ended);
    MixVoice advanced = VoiceOf(samples, 1, 44100);
    advanced.pitch = std::numeric_limits<float>::quiet_NaN();
    // The same must hold when time passes without mixing. The mix that follows gets the voice in
    // whatever state the advance left it, and it has to be ended afterwards.
    AdvanceVoice(advanced, 0.01);
    MixVoices(std::span(&advanced, 1), 1, 44100, out);
    EXPECT_TRUE(advanced.ended);
}

// Moves a voice on by seconds without producing sound. Half a second at 22050 Hz is 11025 frames;
// the next steps reach 0.99 s and then 1.01 s, past the end.
TEST(MixTest, AdvancingMovesByTheClipsRateAndEndsOrWraps) {
    const auto clip = Constant(22050, 1);  // 1 s at 22050 Hz
    MixVoice once = VoiceOf(clip, 1, 22050);
    AdvanceVoice(once, 0.5);
    EXPECT_DOUBLE_EQ(once.position, 11025);
    AdvanceVoice(once, 0.49);
    EXPECT_FALSE(once.ended);
    AdvanceVoice(once, 0.02);
    EXPECT_TRUE(once.ended);

    MixVoice looped = VoiceOf(clip, 1, 22050);
    looped.loop = true;
    // Wraps more than once in a single call: 2.25 s round a 1 s clip leaves 0.25 s. The check
    // allows a small error because the wrapping is done in floating point.
    AdvanceVoice(looped, 2.25);
    EXPECT_FALSE(looped.ended);
    EXPECT_NEAR(looped.position, 0.25 * 22050, 1e-6);

    MixVoice paused = VoiceOf(clip, 1, 22050);
    paused.paused = true;
    // Five times the clip's length, yet a paused voice neither moves nor ends.
    AdvanceVoice(paused, 5);
    EXPECT_FALSE(paused.ended);
    EXPECT_EQ(paused.position, 0.0);
}

}  // namespace
}  // namespace engine
