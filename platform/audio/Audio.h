#pragma once
// The audio service: clips, mixer groups and snapshots, the voices that play, and the backend
// they play on. Each frame (in FrameHook, on unscaled time, so that sound and snapshot
// transitions carry on while the game is paused at time scale 0) it moves transitions on,
// hands the group volumes to the voices, lets the backend play and frees finished voices.
//
// The backend: the device through SDL2_mixer, falling back to SDL's dummy driver and then to
// null; headless, null (or, when SDL_AUDIODRIVER asks for SDL's disk driver, the device paced
// by the game clock, which records the run's sound). Which one opened is logged once, as the
// service starts: at Info for a device that plays, at Warning for one that is silent. With a
// device the built-in clips are synthesized at once; with null their samples are never made.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

class AudioListener;

enum class BackendChoice { Auto, Null, Device, DeviceByGameClock };

class Audio final : public EngineService {
public:
    explicit Audio(Engine& engine) : Audio(engine, BackendChoice::Auto) {}
    Audio(Engine& engine, BackendChoice choice);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio& Get();

    std::string_view BackendName() const { return m_Backend->Name(); }
    bool HasDevice() const { return m_Backend->HasDevice(); }
    // The line logged at start, saying where the sound goes.
    const std::string& Description() const { return m_Description; }
    AudioMixer& Mixer() { return m_Mixer; }
    ClipLibrary& Clips() { return m_Clips; }
    VoiceMixer& Voices() { return m_Voices; }

    // A sound not tied to a source; an empty id when it could not play.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, GroupId group = kSfxGroup, float volume = 1,
                        float pitch = 1);
    VoiceId PlayOneShot(std::string_view clip, GroupId group = kSfxGroup, float volume = 1, float pitch = 1);
    // Starts a voice and records it; sources play through this.
    VoiceId Start(VoiceMixer::Params params, bool oneShot);

    // What started playing, oldest first (the last kHistory), for tests and the debug panel.
    struct PlayRecord {
        std::shared_ptr<const AudioClip> clip;
        GroupId group = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        double unscaledTime = 0;
    };
    static constexpr size_t kHistory = 256;
    std::vector<PlayRecord> History() const;
    int PlayCount(std::string_view clipName) const;
    // Sounds refused because every voice was busy.
    int DroppedCount() const { return m_Dropped; }

    // The listener enabled last; none when it is gone.
    void SetListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* Listener() const { return m_Listener.Get(); }

private:
    void Update();
    void OpenBackend(BackendChoice choice);

    Engine& m_Engine;
    Engine::SystemId m_System = 0;
    AudioMixer m_Mixer;
    ClipLibrary m_Clips;
    VoiceMixer m_Voices;
    std::unique_ptr<AudioBackend> m_Backend; // after m_Voices: it goes first
    std::array<float, VoiceMixer::kMaxGroups> m_Gains{};
    std::vector<PlayRecord> m_History; // a ring of kHistory
    size_t m_HistoryNext = 0;
    int m_Dropped = 0;
    std::string m_Description;
    Handle<AudioListener> m_Listener;
};

} // namespace platform::audio
