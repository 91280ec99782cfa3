// Sources written in content and driven by a scenario script, as the game's own scenes will be.
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/Script.h"
#include "platform/core/Schema.h"

#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace engine {
namespace {

using ::testing::IsEmpty;

// Found from the place of this source file, three folders up, so the tests do not depend on the
// working directory they are started in.
const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../../content";

// The project and the scene are written here, while root and the two binaries point at the game's
// real clips. Each "clip:" name in the scene matches the file name of a listed wav without its
// ending, so the two lists have to change together.
content::ContentFiles RadioFiles() {
    content::ContentFiles files;
    files.root = kContent;
    files.texts["project.json"] = R"({ "tags": [], "layers": ["Default"], "buildList": ["Radio"] })";
    files.texts["scenes/Radio.json"] = R"({ "objects": [
        { "id": "Speaker", "components": [ { "type": "AudioSource", "clip": "clip:countGo", "volume": 0.5 } ] },
        { "id": "Jukebox", "components": [ { "type": "AudioSource", "clip": "clip:menuMusic", "loop": true,
                                             "playOnAwake": false } ] },
        { "id": "Ears", "components": [ { "type": "AudioListener" } ] }
    ] })";
    files.binaries = {"assets/audio/countGo.wav", "assets/audio/menuMusic.wav"};
    return files;
}

class AudioContentTest : public test::SceneFixture {
protected:
    // The base class is constructed first, with audio switched on, so engine is ready when this
    // reference is bound.
    AudioSystem& audio = *engine.Audio();
    std::unique_ptr<content::Content> content;

    // ASSERT macros cannot be used in a constructor, so a failed load is only recorded here and
    // content stays null. That is why each test begins by checking the pointer.
    AudioContentTest() : SceneFixture(test::kAudioOnly) {
        std::vector<std::string> errors;
        content = content::Content::LoadFiles(RadioFiles(), errors);
        EXPECT_THAT(errors, IsEmpty());
        if (content) content->Install(world);
    }

    int Run(std::string_view text, std::ostream& out) { return script::Run(text, "radio.script", world, out); }
};

// Speaker leaves playOnAwake unset and yet must be playing as soon as the scene is there.
TEST_F(AudioContentTest, ContentSetsTheSourceAndScriptsWatchItPlay) {
    ASSERT_NE(content, nullptr);
    std::ostringstream out;
    const int status = Run(R"(
scene Radio
expect AudioSource.isPlaying == true
expect AudioSource.volume == 0.5
wait 0.8
expect AudioSource == false
call AudioSource.Play
expect AudioSource.isPlaying == true
)",
                           out);
    // On failure the script's own output is shown, as the status alone does not say which line
    // went wrong.
    EXPECT_EQ(status, 0) << out.str();
    const AudioSource* speaker = world.Find("Speaker")->GetComponent<AudioSource>();
    // Checked before it is followed, since a null clip would crash the next line.
    ASSERT_TRUE(speaker->clip);
    EXPECT_EQ(speaker->clip->Name(), "countGo");
}

TEST_F(AudioContentTest, ALoopStartedByNameKeepsPlayingAndStopsByName) {
    ASSERT_NE(content, nullptr);
    std::ostringstream out;
    // The script only loads the scene and lets it run for a moment; the objects stay in the world
    // for the code below.
    ASSERT_EQ(Run("scene Radio\nwait 0.1\n", out), 0) << out.str();
    AudioSource& jukebox = *world.Find("Jukebox")->GetComponent<AudioSource>();
    EXPECT_FALSE(jukebox.IsPlaying()) << "playOnAwake false";
    const TypeInfo* type = TypeRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    std::string error;
    // Goes through the type's method table, the way a caller does that knows only the names
    // "AudioSource" and "Play".
    ASSERT_TRUE(type->Call(jukebox, "Play", {}, &error)) << error;
    Step(12.0);  // more than twice round the loop
    EXPECT_TRUE(jukebox.IsPlaying());
    ASSERT_TRUE(type->Call(jukebox, "Stop", {}, &error)) << error;
    Frame();
    EXPECT_FALSE(jukebox.IsPlaying());
}

}  // namespace
}  // namespace engine
