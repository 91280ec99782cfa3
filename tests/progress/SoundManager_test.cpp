// One audio service for the whole game: the first keeps playing, a later one removes itself.
#include "progress/SoundManager.h"

#include "support/SceneFixture.h"
#include "support/SoundService.h"
#include "support/TempStore.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace game {
namespace {

using engine::AudioSource;
using engine::GameObject;

// Registers two scenes that each bring a service of their own, so a test decides by the scene it
// loads first which one stays. The scene builders run only at LoadScene, when the clips and the
// store already exist.
class SoundManagerTest : public engine::test::SceneFixture {
protected:
    SoundManagerTest() : SceneFixture(engine::test::kAudioOnly) {
        world.RegisterScene("Menu", [this](engine::World& w) { Service(w, "First", false); });
        world.RegisterScene("Gameplay", [this](engine::World& w) {
            Service(w, "Second", true);
            w.CreateObject("Gameplay");
        });
    }
    // deletesPrefs also picks the music: the Menu service gets "menu" and the Gameplay one "game",
    // so the name of the playing clip tells whose music it is.
    void Service(engine::World& w, const char* name, bool deletesPrefs) {
        SoundManager& sound = test::AddSoundService(w, name);
        sound.menuSound = clips[deletesPrefs ? "game" : "menu"];
        sound.phoneRingClip = clips["ring"];
        sound.levelFail = clips["fail"];
        sound.timer = clips["timer"];
        sound.isDeletePrefs = deletesPrefs;
    }
    // Looks up the surviving service on each call and dereferences it unchecked, so it may be used
    // only after a scene with a service has loaded.
    const AudioSource& Music() const { return *SoundManager::Instance->GetGameObject().GetComponent<AudioSource>(); }

    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
    engine::AudioSystem& audio = *engine.Audio();
    // Every clip lasts three seconds, which the steps of 3.5 and 4 seconds below are chosen to
    // pass.
    test::SoundClips clips{{"menu", "game", "ring", "fail", "timer"}, 3};
};

TEST_F(SoundManagerTest, TheFirstServiceStaysAcrossScenesWithItsMusic) {
    // The Gameplay service is set to delete the stored progress. If these coins are still there at
    // the end, its start-up was skipped.
    store.SetInt("COINSEARNED", 40);
    world.LoadScene("Menu");
    Frame(2);
    ASSERT_NE(SoundManager::Instance, nullptr);
    EXPECT_EQ(SoundManager::Instance->GetGameObject().Name(), "First");
    EXPECT_EQ(Music().clip->Name(), "menu");
    EXPECT_TRUE(Music().IsPlaying());

    world.LoadScene("Gameplay");
    Frame(2);
    // Makes sure that the second scene did load; otherwise the absence of "Second" below would
    // prove nothing.
    ASSERT_NE(world.Find("Gameplay"), nullptr);
    EXPECT_EQ(SoundManager::Instance->GetGameObject().Name(), "First");
    EXPECT_EQ(world.Find("Second"), nullptr) << "the newcomer removed itself";
    EXPECT_EQ(Music().clip->Name(), "menu");
    EXPECT_TRUE(Music().IsPlaying()) << "the music goes on across the load";
    EXPECT_EQ(store.GetInt("COINSEARNED"), 40) << "the newcomer's start-up did not run";
}

TEST_F(SoundManagerTest, EffectsPlayOnTheChildSourceAndMusicOnItsOwn) {
    world.LoadScene("Menu");
    Frame(2);
    SoundManager& sound = *SoundManager::Instance;
    sound.PlayOneShotSounds(sound.phoneRingClip);
    // Effects have their own source on the resource object, so a ring does not replace the clip on
    // the music's source.
    const AudioSource& effects = *sound.resource->GetComponent<AudioSource>();
    EXPECT_EQ(effects.clip->Name(), "ring");
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_EQ(Music().clip->Name(), "menu");
    sound.PlayAudio(clips["game"]);
    Frame();
    EXPECT_EQ(Music().clip->Name(), "game");
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, EveryButtonClicksThroughTheServiceUnlessTheEffectsAreOff) {
    world.LoadScene("Menu");
    Frame(2);
    SoundManager& sound = *SoundManager::Instance;
    // Set after the service has started, so the click sound must be read at the time of each
    // click. The button gets no listener here; the service is reached without any wiring.
    sound.click = clips["ring"];
    auto& button = world.CreateObject("Play").AddComponent<engine::Button>();
    AudioSource& effects = *sound.resource->GetComponent<AudioSource>();
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(effects.clip->Name(), "ring");
    EXPECT_TRUE(effects.IsPlaying());

    // Stopped by hand, since the three-second clip from the first click would still be playing and
    // hide the result of the refused one.
    effects.Stop();
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    EXPECT_FALSE(effects.IsPlaying()) << "a refused click makes no sound";

    button.interactable = true;
    effects.SetEnabled(false);  // the menu's mute
    engine::LogCapture log;
    // The click itself still succeeds when the effects are off. The service must skip the sound
    // rather than ask a disabled source to play, which would show in the log.
    ASSERT_TRUE(button.Click());
    EXPECT_FALSE(log.Contains("cannot play")) << log.Text();
}

TEST_F(SoundManagerTest, TheDevelopmentSwitchForgetsProgress) {
    store.SetInt("COINSEARNED", 40);
    // Gameplay is loaded first this time, so its service is the one that stays, and its start-up
    // deletes the stored coins.
    world.LoadScene("Gameplay");
    Frame(2);
    EXPECT_EQ(SoundManager::Instance->GetGameObject().Name(), "Second");
    EXPECT_FALSE(store.Has("COINSEARNED"));
}

TEST_F(SoundManagerTest, TheFailSoundPlaysAloneTheMusicStops) {
    world.LoadScene("Menu");
    Frame(2);
    SoundManager& sound = *SoundManager::Instance;
    ASSERT_TRUE(Music().IsPlaying());
    sound.PlayOneShotSoundsFail(sound.levelFail);
    Frame();
    const AudioSource& effects = *sound.resource->GetComponent<AudioSource>();
    EXPECT_EQ(effects.clip->Name(), "fail");
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_FALSE(Music().IsPlaying());
    // Thirty more frames show that nothing in the service's per-frame work starts the music again.
    Frame(30);
    EXPECT_FALSE(Music().IsPlaying()) << "and stays stopped";
}

TEST_F(SoundManagerTest, TheTimeWarningLoopsUntilSwitchedOffThenTheEffectSourceIsAsBefore) {
    world.LoadScene("Menu");
    Frame(2);
    SoundManager& sound = *SoundManager::Instance;
    const AudioSource& effects = *sound.resource->GetComponent<AudioSource>();
    // The warning borrows the effect source: it sets its own clip, turns on looping, halves the
    // volume and stops the music.
    sound.PlayTimmerSound();
    EXPECT_EQ(effects.clip->Name(), "timer");
    EXPECT_TRUE(effects.loop);
    EXPECT_FLOAT_EQ(effects.volume, 0.5f);
    Step(4);  // past the clip's three seconds: it loops
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_FALSE(Music().IsPlaying());

    // Stopping is not enough: looping and volume stay on the source, so they must be put back or
    // the next effect would repeat at half volume.
    sound.OffPlayTimmerSound();
    Frame();
    EXPECT_FALSE(effects.IsPlaying());
    EXPECT_FALSE(effects.loop);
    EXPECT_FLOAT_EQ(effects.volume, 1.0f);
    // The next effect is a plain one-shot at full volume that ends by itself.
    sound.PlayOneShotSounds(sound.phoneRingClip);
    Step(3.5);
    EXPECT_FALSE(effects.IsPlaying());
}

// The warning leaves the effect source looping at half volume. Whatever plays there next, a button's
// click above all, plays once at full volume and ends by itself; the warning comes back as it was.
TEST_F(SoundManagerTest, AnEffectAfterTheTimeWarningPlaysOnceAtFullVolume) {
    world.LoadScene("Menu");
    Frame(2);
    SoundManager& sound = *SoundManager::Instance;
    sound.click = clips["ring"];
    auto& button = world.CreateObject("Pause").AddComponent<engine::Button>();
    const AudioSource& effects = *sound.resource->GetComponent<AudioSource>();
    struct Case {
        const char* name;
        // Returns nothing, as ASSERT_TRUE requires. A failed assertion leaves only the lambda, so
        // the checks after play() still run.
        std::function<void()> play;
        const char* clip;
    };
    const Case cases[] = {
        {"a button's click", [&] { ASSERT_TRUE(button.Click()); }, "ring"},
        {"PlayOneShotSounds", [&] { sound.PlayOneShotSounds(sound.phoneRingClip); }, "ring"},
        {"PlayOneShotSoundsFail", [&] { sound.PlayOneShotSoundsFail(sound.levelFail); }, "fail"},
    };
    // Each pass starts the warning, cuts it off with one effect, lets that effect run out, and
    // starts the warning again. It ends with the warning switched off, so the next case begins
    // from a restored source.
    for (const Case& next : cases) {
        SCOPED_TRACE(next.name);
        sound.PlayTimmerSound();
        // One second into a three-second clip the warning is still sounding, so the effect has to
        // take over a busy source.
        Step(1);
        ASSERT_TRUE(effects.loop);
        next.play();
        EXPECT_EQ(effects.clip->Name(), next.clip);
        EXPECT_FALSE(effects.loop);
        EXPECT_FLOAT_EQ(effects.volume, 1.0f);
        EXPECT_TRUE(effects.IsPlaying());
        Step(3.5);  // past the clip's three seconds
        EXPECT_FALSE(effects.IsPlaying()) << "it does not loop on";

        sound.PlayTimmerSound();
        EXPECT_EQ(effects.clip->Name(), "timer");
        EXPECT_TRUE(effects.loop);
        EXPECT_FLOAT_EQ(effects.volume, 0.5f);
        Step(4);
        EXPECT_TRUE(effects.IsPlaying()) << "the warning loops as before";
        sound.OffPlayTimmerSound();
    }
}

TEST_F(SoundManagerTest, AServiceWithoutItsSourcesSaysSoAndPlaysNothing) {
    // Has neither a source for the music nor a resource object for the effects, so each call must
    // find out for itself and return.
    GameObject& bare = world.CreateObject("Bare");
    auto& sound = bare.AddComponent<SoundManager>();
    engine::LogCapture log;
    sound.PlayTimmerSound();
    sound.OffPlayTimmerSound();
    sound.PlayOneShotSoundsFail(clips["fail"]);
    // Each message names the object and, in brackets, the method that was called, so a badly set
    // up service can be traced from the log alone.
    EXPECT_TRUE(log.Contains("SoundManager on 'Bare': its resource has no AudioSource for the sound effects (PlayTimmerSound)"))
        << log.Text();
    EXPECT_TRUE(log.Contains("SoundManager on 'Bare' has no AudioSource for the music (PlayOneShotSoundsFail)")) << log.Text();
}

}  // namespace
}  // namespace game
