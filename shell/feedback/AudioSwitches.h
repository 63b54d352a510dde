#pragma once
// The switches audio code reads from parts of the game built above this layer: the settings
// view (sound and music), the run loop (survival, the remote haptics switch) and the tuning
// globals (master sound). The game scope installs its own; until then a default answers from
// the preference keys "sound_On" and "music_On" (int, 1 when absent) and the publisher's
// GameGlobalsRemote record, with a settings view present, master sound on and no survival run.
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
