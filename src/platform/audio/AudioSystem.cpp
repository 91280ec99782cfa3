/*
 * Carries out what the sources asked for and keeps the list of voices that results. Each Draw
 * first advances silent playback and drops dead voices, then runs Carry on this world's sources,
 * hands the whole list to the device if there is one, and finally rewrites isPlaying. That order
 * matters: Carry must have set gain, pan and pitch before the voices are handed over, and
 * isPlaying must be read from the list after finished voices have left it. A null device_ is what
 * selects silent playback.
 */
#include "platform/audio/Audio.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr float kMaxPitch = 3;

// Packs both halves of the id into one map key: index 2 with generation 5 gives
// 0x0000000200000005. Ids that share an index but differ in generation get separate entries.
std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }

}  // namespace

float AudioListener::volume = 1;

std::vector<AudioListener*>& AudioListener::Running() {
    static std::vector<AudioListener*> running;
    return running;
}

const AudioListener* AudioListener::Hearing(const World& world) {
    const std::vector<AudioListener*>& running = Running();
    // The list is in starting order and shared by all worlds, so the search runs from the back and
    // skips listeners of other worlds.
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (&(*it)->GetWorld() == &world) return *it;
    }
    return nullptr;
}

void AudioListener::OnEnable() {
    // Erasing first keeps a listener from being listed twice and moves it to the end, where
    // Hearing looks first.
    std::erase(Running(), this);
    Running().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Running(), this); }

AudioSystem::AudioSystem(Output output) {
    if (output != Output::Device) return;
    std::string reason;
    device_ = AudioDevice::Open(reason);
    if (device_) {
        Log::Info("[audio] playing on the sound card, ", AudioDevice::kRate, " Hz stereo");
    } else {
        Log::Warning("[audio] ", reason, "; sounds play silently");
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Draw(World& world) {
    // Voices started this frame have not sounded yet: time passes for the others first.
    if (!device_) Advance(world.Time().UnscaledDelta());
    // The isPlaying loop at the end of Draw and SamplesOf dereference these references unchecked,
    // so voices whose source or clip is gone have to leave here. With a device, `ended` is not set
    // on this side; finished voices come back through finished_ instead.
    std::erase_if(voices_, [](const Voice& v) { return v.mix.ended || !v.source || !v.clip; });

    const AudioListener* listener = AudioListener::Hearing(world);
    const Transform* ears = listener ? &listener->GetGameObject().GetTransform() : nullptr;
    for (AudioSource* source : AudioSource::Live()) {
        // A source without an object has no world to compare, hence Attached() first.
        if (source->Attached() && &source->GetWorld() == &world) Carry(*source, ears);
    }

    if (device_) {
        SendToDevice();
        if (!finished_.empty()) {
            // binary_search needs sorted ids. An id whose voice was already stopped here simply
            // matches nothing.
            std::sort(finished_.begin(), finished_.end());
            std::erase_if(voices_, [&](const Voice& v) {
                return std::binary_search(finished_.begin(), finished_.end(), v.id);
            });
            finished_.clear();
        }
    }

    // Clearing all and then setting those with an unpaused voice also corrects the early value
    // from Play, for instance when the clip went away before its voice could start.
    for (AudioSource* source : AudioSource::Live()) {
        if (source->Attached() && &source->GetWorld() == &world) source->isPlaying = false;
    }
    for (const Voice& v : voices_) {
        if (!v.mix.paused) v.source->isPlaying = true;
    }
}

// Only marks voices as ended; Draw removes them right afterwards.
void AudioSystem::Advance(double seconds) {
    for (Voice& v : voices_) {
        const AudioClip* clip = v.clip.Get();
        if (!clip) {
            v.mix.ended = true;
            continue;
        }
        // Game code may have replaced the clip's samples since the voice began.
        v.mix.samples = clip->samples;
        v.mix.channels = clip->channels;
        v.mix.sampleRate = clip->sampleRate;
        // Half a second of a 44100 Hz clip at pitch 2 moves the position by 44100 frames. A paused
        // voice stays where it is.
        AdvanceVoice(v.mix, seconds);
    }
}

bool AudioSystem::Heard(const AudioSource& source, float& left, float& right) const {
    const Voice* heard = nullptr;
    for (const Voice& v : voices_) {
        if (v.source.Get() != &source) continue;
        // The main voice wins wherever it stands in the list; a one-shot is only remembered in
        // case no main voice turns up.
        if (!v.oneShot) {
            heard = &v;
            break;
        }
        if (!heard) heard = &v;
    }
    if (!heard) return false;
    const float pan = std::clamp(heard->mix.pan, -1.0f, 1.0f);
    // The same pan rule as AddVoice in Mix.cpp: pan 0.5 halves the left side and leaves the right
    // at full gain. The listener's master volume is not included.
    left = heard->mix.gain * std::min(1.0f, 1.0f - pan);
    right = heard->mix.gain * std::min(1.0f, 1.0f + pan);
    return true;
}

// Works in two steps, requests first and settings second, so that a voice started by a request
// gets its gain, pan, pitch and loop before it is first heard.
void AudioSystem::Carry(AudioSource& source, const Transform* ears) {
    const Ref<AudioSource> self(source);
    const auto mine = [&](const Voice& v) { return v.source == self; };
    if (!source.Runs()) {
        source.requests_.clear();
        std::erase_if(voices_, mine);
        return;
    }
    std::vector<AudioSource::Request> requests;
    // The swap empties the source's queue, so each request is carried out once.
    requests.swap(source.requests_);
    for (const AudioSource::Request& request : requests) {
        switch (request.ask) {
            case AudioSource::Ask::Play: {
                const auto main = std::find_if(voices_.begin(), voices_.end(),
                                               [&](const Voice& v) { return mine(v) && !v.oneShot; });
                // Has to be read before the loop below clears the paused flags. That loop changes
                // no list positions, so `main` is still valid for the erase.
                const bool resume = main != voices_.end() && main->mix.paused;
                for (Voice& v : voices_) {
                    if (mine(v)) v.mix.paused = false;
                }
                if (!resume) {
                    // The old main voice goes before the new one starts, which keeps a source to
                    // one main voice at most.
                    if (main != voices_.end()) voices_.erase(main);
                    StartVoice(source, request.clip, false, 1);
                }
                break;
            }
            case AudioSource::Ask::Stop: std::erase_if(voices_, mine); break;
            case AudioSource::Ask::Pause:
            case AudioSource::Ask::UnPause:
                for (Voice& v : voices_) {
                    // Reaches only voices that exist at this point: a one-shot requested after
                    // Pause in the same frame starts unpaused.
                    if (mine(v)) v.mix.paused = request.ask == AudioSource::Ask::Pause;
                }
                break;
            case AudioSource::Ask::OneShot: StartVoice(source, request.clip, true, request.volumeScale); break;
        }
    }
    // Settings are read every frame, so a fade written by game code reaches what already plays.
    const float volume = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
    const float pitch = std::clamp(source.pitch, 0.0f, kMaxPitch);
    // Where it stands from the listener: softer with distance, from the listener's side of it.
    float placed = 1;
    float pan = 0;
    // clamp would let a NaN through, so a spatial that is not finite counts as 0.
    const float spatial = std::isfinite(source.spatial) ? std::clamp(source.spatial, 0.0f, 1.0f) : 0.0f;
    if (spatial > 0 && ears) {
        const Vec3 way = source.GetGameObject().GetTransform().Position() - ears->Position();
        const float distance = glm::length(way);
        // The floor keeps the division below from becoming 0 / 0 when minDistance and the distance
        // are both 0. Raising `farthest` to at least `nearest` gives clamp the ordered bounds it
        // requires.
        const float nearest = std::max(source.minDistance, 1e-3f);
        const float farthest = std::max(source.maxDistance, nearest);
        if (std::isfinite(distance)) {
            const float fall = nearest / std::clamp(distance, nearest, farthest);
            // With minDistance 1 and distance 4, fall is 0.25; spatial 0.5 then gives 1 - 0.5 +
            // 0.5 * 0.25 = 0.625.
            placed = 1 - spatial + spatial * fall;
            // At almost no distance there is no direction to divide out, so pan stays in the
            // centre.
            if (distance > 1e-4f) pan = spatial * std::clamp(glm::dot(way / distance, ears->Right()), -1.0f, 1.0f);
        }
    }
    for (Voice& v : voices_) {
        if (!mine(v)) continue;
        v.mix.gain = volume * v.volumeScale * placed;
        v.mix.pan = pan;
        v.mix.pitch = pitch;
        v.mix.loop = !v.oneShot && source.loop;
    }
}

void AudioSystem::StartVoice(AudioSource& source, const Ref<AudioClip>& clip, bool oneShot, float volumeScale) {
    const AudioClip* c = clip.Get();
    if (!c) return;  // the clip went away between the request and now
    Voice v;
    // Rising ids appended at the end keep voices_ sorted by id, which the device's merge of old
    // and new lists relies on.
    v.id = nextId_++;
    v.source = Ref<AudioSource>(source);
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.mix.samples = c->samples;
    v.mix.channels = c->channels;
    v.mix.sampleRate = c->sampleRate;
    voices_.push_back(v);
}

void AudioSystem::SendToDevice() {
    // Drops sample copies whose clip is gone. A device voice still playing one holds its own
    // share, so the samples last until it lets go.
    for (auto it = samples_.begin(); it != samples_.end();) {
        it = it->second.first ? std::next(it) : samples_.erase(it);
    }
    handed_.clear();
    for (const Voice& v : voices_) {
        DeviceVoice d;
        d.id = v.id;
        d.clip = SamplesOf(v.clip);
        d.gain = v.mix.gain;
        d.pan = v.mix.pan;
        d.pitch = v.mix.pitch;
        d.loop = v.mix.loop;
        d.paused = v.mix.paused;
        handed_.push_back(std::move(d));
    }
    // Adds the ids of voices that ran out to finished_, which Draw then takes out of voices_.
    device_->Update(handed_, AudioListener::volume, finished_);
    // What comes back is an older list; letting go of it here keeps freeing off the audio thread.
    handed_.clear();
}

std::shared_ptr<const ClipSamples> AudioSystem::SamplesOf(const Ref<AudioClip>& clip) {
    // Creates an empty entry for a clip not seen before; the null pointer in it triggers the copy
    // below. Later calls return that same copy, so samples replaced afterwards do not reach the
    // device.
    auto& entry = samples_[Key(clip.Id())];
    if (!entry.second) {
        const AudioClip& c = *clip;
        auto copy = std::make_shared<ClipSamples>();
        copy->samples = c.samples;
        copy->channels = c.channels;
        copy->sampleRate = c.sampleRate;
        entry = {clip, std::move(copy)};
    }
    return entry.second;
}

}  // namespace engine

ENGINE_REGISTER(engine::AudioListener)
