#include "shell/feedback/AudioSwitches.h"

#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerDataHost.h"

namespace {

// The settings switches as the settings view keeps them: on exactly when the stored int is 1
// ("sound_On" and "music_On", 1 when absent). Read live, so a switch turned in the store is
// heard at the next sound.
class DefaultSwitches final : public IAudioSwitches {
public:
    bool HasSettingsView() const override { return true; }
    bool SoundOn() const override { return platform::storage::PlayerPrefs::GetInt("sound_On", 1) == 1; }
    bool MusicOn() const override { return platform::storage::PlayerPrefs::GetInt("music_On", 1) == 1; }
    bool MasterSoundOn() const override { return QvGameGlobals::masterSoundOn; }
    bool IsSurvival() const override { return QvPlayerDataHost::Get().IsSurvival(); }
    bool RemoteHapticsEnabled() const override {
        auto remote = QvPlayerDataHost::Get().Remote();
        return remote && remote->hapticEnabled;
    }
};

const DefaultSwitches kDefault;
const IAudioSwitches* g_Installed = nullptr;

} // namespace

namespace AudioSwitches {

const IAudioSwitches& Get() {
    return g_Installed ? *g_Installed : kDefault;
}

void Install(const IAudioSwitches* switches) {
    g_Installed = switches;
}

} // namespace AudioSwitches
