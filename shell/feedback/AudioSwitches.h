#pragma once
// The switches audio code reads: the settings view's sound and music switches, the run loop's
// survival flag and remote haptics switch, and the tuning globals' master sound. The default
// reads the switches from the preference keys "sound_On" and "music_On" (int, on when 1, 1
// when absent) as the settings view stores them, the run loop's through the player-data host
// (Level installs it at start) and `QvGameGlobals::masterSoundOn`. Tests install their own.
class IAudioSwitches {
public:
    virtual ~IAudioSwitches() = default;
    virtual bool HasSettingsView() const = 0;
    virtual bool SoundOn() const = 0;
    virtual bool MusicOn() const = 0;
    virtual bool MasterSoundOn() const = 0;
    virtual bool IsSurvival() const = 0;
    virtual bool RemoteHapticsEnabled() const = 0;
};

namespace AudioSwitches {
// The switches in use.
const IAudioSwitches& Get();
// Installs `switches` (not owned; it must outlive its installation); null restores the default.
void Install(const IAudioSwitches* switches);
} // namespace AudioSwitches
