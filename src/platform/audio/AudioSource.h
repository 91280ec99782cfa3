#pragma once
// A sound source on a scene object: a main clip (Play, Stop, Pause, UnPause) and one-shots mixed
// on top of it (PlayOneShot). The source only asks; the world's AudioSystem carries the requests
// out once a frame, in the order they were made, and owns the voices (see Audio.h for the rules).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/assets/Assets.h"

#include <vector>

namespace engine {

class AudioSystem;
class World;
template <typename T>
class Schema;

class AudioSource final : public Behaviour {
public:
    static void Describe(Schema<AudioSource>& s);
    AudioSource();
    // A copy has the original's settings and plays nothing until asked (or awoken with playOnAwake).
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    Ref<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // silent, but playback goes on
    float pitch = 1;    // playback speed, 0..3
    // How much of it is heard from where it stands (0: the same everywhere, 1: all from its place;
    // see Audio.h): nearer than minDistance at full volume, softer with distance out to
    // maxDistance, and from the side of the listener it stands on.
    float spatial = 0;
    float minDistance = 1;    // metres
    float maxDistance = 500;  // metres
    // Read-only for game code and content: the AudioSystem writes it every frame (true while the
    // main clip plays or a one-shot sounds, false while paused). Play sets it at once.
    bool isPlaying = false;

    // Starts the main clip from its beginning, or resumes it when paused.
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // Holds the main clip and the one-shots where they are; UnPause (or Play) goes on from there.
    void Pause();
    void UnPause();
    // Plays CLIP once on top of whatever this source plays, at volume times VOLUMESCALE; `clip`
    // stays as it is.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1);
    bool IsPlaying() const { return isPlaying; }

    // playOnAwake plays each time the source starts running; stopping to run stops everything.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    enum class Ask { Play, Stop, Pause, UnPause, OneShot };
    struct Request {
        Ask ask;
        Ref<AudioClip> clip;
        float volumeScale = 1;
    };
    // Enabled on an object active in the hierarchy: the only state in which a source is heard.
    bool CanPlay() const;
    // Every source alive, in any world (main thread only).
    static std::vector<AudioSource*>& Live();

    std::vector<Request> requests_;
};

}  // namespace engine
