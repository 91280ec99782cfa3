// Sources played through the silent mixer of a headless world: when sounds end, what stops them.
#include "platform/audio/Audio.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

namespace engine {
namespace {

// Gives each test a world with audio and two clips of known length, 1 s and 0.5 s. The tests step
// to a little before and a little after the moment a sound should end, so the exact frame in which
// it ends does not matter.
class AudioSourceTest : public test::SceneFixture {
protected:
    AudioSystem& audio = *engine.Audio();  // silent
    // Being members of the derived class, both clips are destroyed before the world whose sources
    // still point at them.
    AudioClip second{"second"};
    AudioClip half{"half"};

    AudioSourceTest() : SceneFixture(test::kAudioOnly) {
        Fill(second, 1.0);
        Fill(half, 0.5);
    }

    // With one channel, samples and frames are the same count: 0.5 s at 22050 Hz is 11025 samples.
    // The value 1000 has no meaning beyond not being silence.
    static void Fill(AudioClip& clip, double seconds, int rate = 22050) {
        clip.sampleRate = rate;
        clip.channels = 1;
        clip.samples.assign(static_cast<std::size_t>(seconds * rate), 1000);
    }

    // A source that plays nothing until asked; its hooks run once its settings are in place.
    AudioSource& Speaker(AudioClip* clip, bool playOnAwake = false, Transform* parent = nullptr) {
        // Has to be a named local that is opened before the object is made and lasts until the
        // return; the clip and playOnAwake are set inside its scope.
        World::Build build(world);
        AudioSource& source = world.CreateObject("Speaker", parent).AddComponent<AudioSource>();
        source.clip = clip;
        source.playOnAwake = playOnAwake;
        return source;
    }
};

// Checks at 0.9 s and 1.1 s, on either side of the clip's 1 s.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthOfUnscaledTime) {
    AudioSource& source = Speaker(&second);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "at once, before the system has seen it";
    Step(0.9);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 1u);
    Step(0.2);
    EXPECT_FALSE(source.IsPlaying());
    // The field is what content scripts read, so it must agree with the method.
    EXPECT_FALSE(source.isPlaying);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

// A placed source is heard softer with distance and from its side of the listener that runs; an
// unplaced one, or any without a listener, the same everywhere.
TEST_F(AudioSourceTest, APlacedSourceIsHeardFromWhereItStands) {
    // The clip lasts 1 s and the test runs many frames, so the loop keeps the voice alive for
    // every call of Heard.
    AudioSource& horn = Speaker(&second);
    horn.loop = true;
    horn.volume = 0.8f;
    horn.minDistance = 5;
    horn.maxDistance = 100;
    horn.Play();
    Transform& at = horn.GetGameObject().GetTransform();
    float left = 0, right = 0;

    // Placed at 40 m, where distance would make it much softer, so that full volume on both sides
    // can only come from the missing listener.
    horn.spatial = 1;
    at.SetPosition({40, 0, 0});
    Frame();
    ASSERT_TRUE(audio.Heard(horn, left, right));
    EXPECT_FLOAT_EQ(left, 0.8f) << "no listener: nothing is placed";
    EXPECT_FLOAT_EQ(right, 0.8f);

    GameObject& ears = world.CreateObject("Ears");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition({0, 0, 0});
    struct Case {
        const char* where;
        Vec3 at;
        float spatial;
        float left, right;
    };
    // Gain is the volume times minDistance / distance, with the distance held between 5 and 100:
    // 0.8 * 5 / 20 = 0.2 at 20 m, 0.8 at 3 m and 0.04 at 400 m. A source straight to one side is
    // silent on the other. Half placed, the gain lies midway between 1 and 0.25, so the near side
    // gets 0.8 * 0.625 = 0.5, and half the pan leaves 0.25 on the far side.
    for (const Case c : {Case{"near, ahead", {0, 0, 3}, 1, 0.8f, 0.8f}, Case{"20 m ahead", {0, 0, 20}, 1, 0.2f, 0.2f},
                         Case{"20 m to the right", {20, 0, 0}, 1, 0, 0.2f}, Case{"20 m to the left", {-20, 0, 0}, 1, 0.2f, 0},
                         Case{"beyond the farthest", {0, 0, 400}, 1, 0.04f, 0.04f},
                         Case{"half placed, 20 m right", {20, 0, 0}, 0.5f, 0.25f, 0.5f},
                         Case{"unplaced, 20 m right", {20, 0, 0}, 0, 0.8f, 0.8f}}) {
        at.SetPosition(c.at);
        horn.spatial = c.spatial;
        // A frame has to pass before Heard is asked, so that the audio system takes in the new
        // position.
        Frame();
        ASSERT_TRUE(audio.Heard(horn, left, right)) << c.where;
        EXPECT_NEAR(left, c.left, 1e-4f) << c.where;
        EXPECT_NEAR(right, c.right, 1e-4f) << c.where;
    }

    // The listener turned round: what was on its right is on its left.
    horn.spatial = 1;
    at.SetPosition({20, 0, 0});
    // Half a turn about the vertical axis; the source itself does not move.
    ears.GetTransform().SetRotation(Euler(0, 180, 0));
    Frame();
    ASSERT_TRUE(audio.Heard(horn, left, right));
    EXPECT_NEAR(left, 0.2f, 1e-4f);
    EXPECT_NEAR(right, 0, 1e-4f);

    // A second listener that starts running hears instead, until it stops.
    GameObject& other = world.CreateObject("OtherEars");
    // Two metres behind the horn and facing it, which is inside minDistance, so the full 0.8 is
    // heard. The first listener, 20 m off, would give 0.2.
    other.GetTransform().SetPosition({20, 0, -2});
    other.AddComponent<AudioListener>();
    Frame();
    ASSERT_TRUE(audio.Heard(horn, left, right));
    EXPECT_NEAR(left, 0.8f, 1e-4f) << "2 m from the second";
    // The first listener still has its back turned, so the 0.2 returns on the left.
    other.SetActive(false);
    Frame();
    ASSERT_TRUE(audio.Heard(horn, left, right));
    EXPECT_NEAR(left, 0.2f, 1e-4f) << "the first hears again";
}

// Same times as with a running clock: the scale stops the game, not the sound.
TEST_F(AudioSourceTest, TimeScaleZeroDoesNotPauseSounds) {
    AudioSource& source = Speaker(&second);
    world.Time().SetScale(0);
    source.Play();
    Step(0.9);
    EXPECT_TRUE(source.IsPlaying());
    Step(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ALoopGoesOnUntilItIsNoLongerLooping) {
    AudioSource& source = Speaker(&second);
    source.loop = true;
    source.Play();
    // Three times the clip's length, so only the loop can keep it going.
    Step(3.0);
    EXPECT_TRUE(source.IsPlaying());
    source.loop = false;  // read every frame: this pass is the last
    // One full pass and a little more, enough wherever in the clip the loop was when it was
    // switched off.
    Step(1.05);
    EXPECT_FALSE(source.IsPlaying());
}

// The checks at 0.4 s and 0.6 s fit the 0.5 s clip that was passed in. Had the source's own 1 s
// clip been played, the second check would still find it sounding.
TEST_F(AudioSourceTest, AOneShotEndsOnItsOwnAndLeavesTheClipAlone) {
    AudioSource& source = Speaker(&second);
    source.PlayOneShot(&half);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.clip.Get(), &second);
    Step(0.4);
    EXPECT_TRUE(source.IsPlaying());
    Step(0.2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.clip.Get(), &second);
}

TEST_F(AudioSourceTest, OneShotsMixOverTheMainClip) {
    AudioSource& source = Speaker(&second);
    source.loop = true;
    source.Play();
    source.PlayOneShot(&half);
    source.PlayOneShot(&half, 0.5f);
    Frame();
    // One voice for the loop and one for each one-shot; the same clip given twice is not merged.
    EXPECT_EQ(audio.VoiceCount(), 3u);
    Step(0.6);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "the one-shots ended, the loop did not";
    EXPECT_TRUE(source.IsPlaying());
}

// IsPlaying answers false straight after Stop, while the voices are only gone once a frame has
// passed.
TEST_F(AudioSourceTest, StopStopsTheClipAndItsOneShots) {
    AudioSource& source = Speaker(&second);
    source.loop = true;
    source.Play();
    source.PlayOneShot(&half);
    Frame();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Frame();
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_FALSE(source.IsPlaying());
}

// Order is visible in the voice count: a Stop carried out last would leave none, and one carried
// out first would leave two.
TEST_F(AudioSourceTest, RequestsOfOneFrameAreCarriedOutInOrder) {
    AudioSource& source = Speaker(&second);
    source.Play();
    source.Stop();
    source.PlayOneShot(&half);
    Frame();
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_TRUE(source.IsPlaying());
    // Past the end of the 0.5 s one-shot but well short of the 1 s clip, which would still be
    // heard if Stop had missed it.
    Step(0.6);
    EXPECT_FALSE(source.IsPlaying()) << "only the one-shot was left to play";
}

// At 1.2 s after the first Play the sound must still be going, which it can only do if the second
// Play went back to the start. It also takes over the voice instead of adding one.
TEST_F(AudioSourceTest, PlayAgainStartsFromTheBeginning) {
    AudioSource& source = Speaker(&second);
    source.Play();
    Step(0.6);
    source.Play();
    Step(0.6);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 1u);
    Step(0.5);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource& source = Speaker(&second);
    source.Play();
    source.PlayOneShot(&half);
    Step(0.3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Longer than both clips, so a pause that let time run on would end them.
    Step(2.0);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 2u) << "paused voices are kept";
    source.UnPause();
    Frame();
    EXPECT_TRUE(source.IsPlaying());
    // The one-shot stood at 0.3 s of its 0.5, so it ends in this step, and the 1 s clip goes on to
    // end in the next.
    Step(0.3);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "the one-shot went on from 0.3 s too";
    Step(0.45);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePausedResumes) {
    AudioSource& source = Speaker(&second);
    source.Play();
    Step(0.5);
    source.Pause();
    Step(1.0);
    source.Play();
    // From 0.5 s this reaches 0.95 s, just before the end, and the next step passes it. A fresh
    // start would be only 0.6 s in by then.
    Step(0.45);
    EXPECT_TRUE(source.IsPlaying());
    Step(0.15);
    EXPECT_FALSE(source.IsPlaying()) << "it resumed at 0.5 s rather than starting over";
}

// At pitch 2 the 1 s clip lasts 0.5 s, so it ends between 0.45 s and 0.55 s. The muted one keeps
// its full second: muting takes away the sound, not the passing of time.
TEST_F(AudioSourceTest, PitchChangesHowFastTheClipPlaysAndMuteDoesNotStopIt) {
    AudioSource& fast = Speaker(&second);
    AudioSource& muted = Speaker(&second);
    fast.pitch = 2;
    muted.mute = true;
    fast.Play();
    muted.Play();
    Step(0.45);
    EXPECT_TRUE(fast.IsPlaying());
    Step(0.1);
    EXPECT_FALSE(fast.IsPlaying());
    EXPECT_TRUE(muted.IsPlaying());
    Step(0.5);
    EXPECT_FALSE(muted.IsPlaying());
}

TEST_F(AudioSourceTest, ClipsOfOtherRatesKeepTheirLength) {
    AudioClip stereo("stereo");
    stereo.sampleRate = 48000;
    stereo.channels = 2;
    // One second of stereo needs two samples for each of its 48000 frames. Taking samples for
    // frames would make the clip last 2 s.
    stereo.samples.assign(2 * 48000, 0);
    AudioSource& source = Speaker(&stereo);
    source.Play();
    Step(0.95);
    EXPECT_TRUE(source.IsPlaying());
    Step(0.1);
    EXPECT_FALSE(source.IsPlaying());
}

// A way to stop a source from running and the way to start it again.
struct HaltCase {
    const char* name;
    std::function<void(World&, AudioSource&)> halt;
    std::function<void(World&, AudioSource&)> restore;  // empty: the source is gone
    // GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const HaltCase& c, std::ostream* os) { *os << c.name; }
};

// Takes only the parameter interface, because AudioSourceTest already brings in the testing::Test
// base that TestWithParam would add a second time.
class AudioSourceHaltTest : public AudioSourceTest, public testing::WithParamInterface<HaltCase> {};

// When the halt comes, the loop has no end and the one-shot has about 0.4 s left, so neither falls
// silent by itself.
TEST_P(AudioSourceHaltTest, ASourceThatStopsRunningIsSilencedForGood) {
    const HaltCase& c = GetParam();
    GameObject& parent = world.CreateObject("Parent");
    AudioSource& source = Speaker(&second, false, &parent.GetTransform());
    source.loop = true;
    source.Play();
    source.PlayOneShot(&half);
    Step(0.1);
    c.halt(world, source);
    Frame(2);  // destruction waits for the end of the frame
    EXPECT_EQ(audio.VoiceCount(), 0u);
    // In the cases that destroy it, source refers to an object that is gone, so nothing below may
    // touch it.
    if (!c.restore) return;
    EXPECT_FALSE(source.IsPlaying());
    c.restore(world, source);
    Step(0.2);
    EXPECT_FALSE(source.IsPlaying()) << "running again does not bring the sound back";
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

// GoogleTest takes the case names into the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioSourceHaltTest,
    testing::Values(
        HaltCase{"Disabled", [](World&, AudioSource& s) { s.SetEnabled(false); },
                 [](World&, AudioSource& s) { s.SetEnabled(true); }},
        HaltCase{"ObjectDeactivated", [](World&, AudioSource& s) { s.GetGameObject().SetActive(false); },
                 [](World&, AudioSource& s) { s.GetGameObject().SetActive(true); }},
        HaltCase{"ParentDeactivated",
                 [](World&, AudioSource& s) { s.GetTransform().Parent()->GetGameObject().SetActive(false); },
                 [](World&, AudioSource& s) { s.GetTransform().Parent()->GetGameObject().SetActive(true); }},
        HaltCase{"DisabledAndEnabledInOneFrame",
                 [](World&, AudioSource& s) {
                     // Between two frames the source looks as if nothing had happened, so
                     // comparing its state once a frame would miss this. The restore below is an
                     // empty function and not nullptr, so that the later checks still run.
                     s.SetEnabled(false);
                     s.SetEnabled(true);
                 },
                 [](World&, AudioSource&) {}},
        HaltCase{"ObjectDestroyed", [](World& w, AudioSource& s) { w.Destroy(s.GetGameObject()); }, nullptr},
        HaltCase{"SourceDestroyed", [](World& w, AudioSource& s) { w.Destroy(s); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayingIsRefusedWhileTheSourceDoesNotRun) {
    LogCapture log;
    AudioSource& source = Speaker(&second);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(&half);
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
    // Two, because Play and PlayOneShot each warn for themselves.
    EXPECT_EQ(log.Count("[audio] AudioSource on 'Speaker' cannot play"), 2);
}

// Both calls get a null clip, one through the source's setting and one through the argument, and
// each has its own warning.
TEST_F(AudioSourceTest, PlayingNothingIsWarnedAndChangesNothing) {
    LogCapture log;
    AudioSource& source = Speaker(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("[audio] AudioSource on 'Speaker' has no clip to play"));
    EXPECT_TRUE(log.Contains("[audio] PlayOneShot on 'Speaker' was given no clip"));
}

// Covers the first start and a later one. Speaker has already let the source start when it
// returns, so the sound is there without a frame in between.
TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceStartsRunning) {
    AudioSource& source = Speaker(&second, true);
    EXPECT_TRUE(source.IsPlaying());
    Step(1.1);
    EXPECT_FALSE(source.IsPlaying());
    // Switched off and on with no frame between, this still counts as a new start and must play
    // exactly one voice.
    source.GetGameObject().SetActive(false);
    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    Frame();
    EXPECT_EQ(audio.VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, AClipThatGoesAwayEndsItsVoices) {
    auto gone = std::make_unique<AudioClip>("gone");
    // Five seconds, so that at 0.5 s the sound can only end because its clip is destroyed.
    Fill(*gone, 5.0);
    AudioSource& source = Speaker(gone.get());
    source.Play();
    Step(0.5);
    gone.reset();
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

// The original is playing when it is copied, and playOnAwake is off. The settings must come
// across, but not the state of playing, so the voice count stays at one.
TEST_F(AudioSourceTest, ACloneStartsSilentWithTheSettings) {
    AudioSource& source = Speaker(&second);
    source.volume = 0.25f;
    source.loop = true;
    source.Play();
    Frame();
    GameObject& copy = world.Instantiate(source.GetGameObject());
    AudioSource* clone = copy.GetComponent<AudioSource>();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsPlaying());
    EXPECT_FLOAT_EQ(clone->volume, 0.25f);
    EXPECT_TRUE(clone->loop);
    EXPECT_EQ(clone->clip.Get(), &second);
    Frame();
    EXPECT_EQ(audio.VoiceCount(), 1u);
}

}  // namespace
}  // namespace engine
