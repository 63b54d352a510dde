#include "shell/feedback/AudioSwitches.h"

#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"

namespace {

class DefaultSwitches final : public IAudioSwitches {
public:
    bool HasSettingsView() const override { return true; }
    bool SoundOn() const override { return platform::storage::PlayerPrefs::GetInt("sound_On", 1) == 1; }
    bool MusicOn() const override { return platform::storage::PlayerPrefs::GetInt("music_On", 1) == 1; }
    bool MasterSoundOn() const override { return true; }
    bool IsSurvival() const override { return false; }
    bool RemoteHapticsEnabled() const override {
        return Brindle::GetItemOrDefault<GameGlobalsRemote>()->hapticEnabled;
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
