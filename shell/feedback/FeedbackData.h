#pragma once
// One feedback: a set of clips played with a volume and pitch (fixed or drawn from a range) on a
// mixer group, optionally looped, optionally with a haptic preset, at most once per rate-limit
// interval of real time. The rate-limit state lives on the asset, so every user of one asset
// shares it. A feedback with no clips is haptics only.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class FeedbackManager;

// The haptics library's presets, by the numbers content and code use for them.
enum class HapticTypes : int {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

class FeedbackData {
public:
    // Plays through the manager unless the last play was less than the interval ago (real time).
    void Play();
    void Stop();

    // The resource path it was loaded from (or a name given by code), for messages.
    std::string name;
    // Seconds of real time between two plays, or a draw in [frequency, maxFrequency].
    float frequency = 0.05f;
    bool randomizeFrequency = false;
    float maxFrequency = 0.1f;
    bool playHaptics = false;
    HapticTypes hapticPreset = HapticTypes::None;
    std::vector<std::shared_ptr<const platform::audio::AudioClip>> clips;
    float volume = 1;
    bool randomizeVolume = false;
    float maxVolume = 1;
    float pitch = 1;
    bool randomizePitch = false;
    float maxPitch = 1;
    // The output mixer group, by name.
    std::string mixerChannel = "SFX";
    FeedbackManager* feedbackManager = nullptr;

    bool Looped() const { return m_Looped; }
    void SetLooped(bool looped) { m_Looped = looped; }
    std::span<const std::shared_ptr<const platform::audio::AudioClip>> Clips() const { return clips; }
    float Volume() const { return volume; }
    bool RandomizeVolume() const { return randomizeVolume; }
    float MaxVolume() const { return maxVolume; }
    const std::string& MixerChannel() const { return mixerChannel; }
    float Pitch() const { return pitch; }
    bool RandomizePitch() const { return randomizePitch; }
    float MaxPitch() const { return maxPitch; }
    bool PlayHaptics() const { return playHaptics; }
    HapticTypes HapticPreset() const { return hapticPreset; }
    // Real time before which a play is dropped; 0 at load.
    double NextPlayTime() const { return m_NextPlayTime; }

private:
    bool m_Looped = false;
    double m_NextPlayTime = 0;
};
