#pragma once
// A sound on an object: one clip with volume, pitch, loop and an output group, played,
// paused and stopped; plus one-shots layered over it. Not spatial. Disabling or destroying
// the source stops it. With play-on-awake it starts at Start (so that code setting it up after
// AddComponent is in time) and again whenever it is enabled later.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/Component.h"

#include <array>
#include <memory>
#include <string_view>

namespace platform::audio {

class Audio;

class AudioSource final : public Component {
public:
    // A new clip stops the old one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
    void SetVolume(float volume);
    float Volume() const { return m_Volume; }
    void SetPitch(float pitch);
    float Pitch() const { return m_Pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return m_Loop; }
    // An unknown group is an error naming the source, and changes nothing.
    void SetOutputGroup(GroupId group);
    bool SetOutputGroup(std::string_view groupName);
    GroupId OutputGroup() const { return m_Group; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }

    // From Time() (0 unless set), restarting a clip that plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once at this source's volume times `volumeScale`; Stop ends it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip; setting it while playing seeks.
    float Time() const;
    void SetTime(float seconds);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    Audio& Service() const;

    std::shared_ptr<const AudioClip> m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    bool m_PlayOnAwake = false;
    bool m_Started = false;
    GroupId m_Group = kSfxGroup;
    float m_StartTime = 0;
    VoiceId m_Voice;
    std::array<VoiceId, 4> m_OneShots{}; // the newest few; older ones play out untracked
    size_t m_NextOneShot = 0;
};

} // namespace platform::audio
