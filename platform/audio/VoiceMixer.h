#pragma once
// The voices that play, and the software mixer that sums them. Each voice reads its clip at
// its own rate (pitch times the clip's rate over the output rate, with linear interpolation),
// so pitch and sample-rate changes need no pre-resampled copies. The audio thread calls Mix;
// a backend without a device calls Advance with the frame's time instead. Everything else
// runs on the main thread; a mutex keeps the two apart.
//
// Voices are a fixed set: starting one allocates nothing, and a finished voice keeps its clip
// until Reclaim (main thread) lets go of it, so the audio thread never frees memory.
#include "platform/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform::audio {

struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class VoiceMixer {
public:
    static constexpr int kMaxGroups = 32;

    struct Params {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        int group = 0;
        double startSeconds = 0;
    };
    struct State {
        bool active = false; // playing or paused; false once finished or stopped
        bool paused = false;
        double seconds = 0;
    };

    explicit VoiceMixer(int maxVoices = 64);

    // An empty id when every voice is busy or there is no clip.
    VoiceId Start(Params params);
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetGroup(VoiceId id, int group);
    void SetTime(VoiceId id, double seconds);
    State Query(VoiceId id) const;
    int ActiveCount() const;
    int Capacity() const { return static_cast<int>(m_Voices.size()); }

    // The effective volume of each mixer group, by group id.
    void SetGroupGains(std::span<const float> gains);

    // Overwrites `out` (interleaved, `channels` per frame) with the sum of the playing voices.
    void Mix(std::span<float> out, int channels, int sampleRate);
    // Plays every voice on by `seconds` without output.
    void Advance(double seconds);
    // Frees finished voices.
    void Reclaim();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0; // in clip frames
        float volume = 1;
        float pitch = 1;
        int group = 0;
        bool loop = false;
        bool paused = false;
        bool active = false;
        bool finished = false;
        uint32_t generation = 1;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void Move(Voice& voice, double frames);
    void MixVoice(Voice& voice, std::span<float> out, int channels, int sampleRate) const;

    mutable std::mutex m_Mutex;
    std::vector<Voice> m_Voices;
    std::array<float, kMaxGroups> m_GroupGains;
};

} // namespace platform::audio
