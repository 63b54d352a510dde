#pragma once
// Shared by the audio tests: an engine with the null audio backend, preferences in the temp data
// folder, switches the test sets, and silent clips of exact lengths.
#include "platform/audio/Audio.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/feedback/AudioSwitches.h"
#include "tests/support/Headless.h"

#include <memory>
#include <string>
#include <vector>

namespace feedback_test {

struct FakeSwitches final : IAudioSwitches {
    bool settingsView = true, sound = true, music = true, master = true, inSurvival = false,
         remoteHaptics = true;
    bool HasSettingsView() const override { return settingsView; }
    bool SoundOn() const override { return sound; }
    bool MusicOn() const override { return music; }
    bool MasterSoundOn() const override { return master; }
    bool IsSurvival() const override { return inSurvival; }
    bool RemoteHapticsEnabled() const override { return remoteHaptics; }
};

class AudioTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::DataFolder::SetPath(DataDir());
        platform::storage::PlayerPrefs::Reset();
        AudioSwitches::Install(&switches);
        audio = &Engine().Service<platform::audio::Audio>();
    }
    void TearDown() override {
        AudioSwitches::Install(nullptr);
        platform::storage::PlayerPrefs::Reset();
        HeadlessTest::TearDown();
        platform::storage::DataFolder::SetPath({});
    }

    // A silent mono clip at 1 kHz lasting `seconds`.
    static std::shared_ptr<const platform::audio::AudioClip> Clip(std::string name, float seconds) {
        return platform::audio::AudioClip::Create(
            std::move(name), 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
    }

    FakeSwitches switches;
    platform::audio::Audio* audio = nullptr;
};

} // namespace feedback_test
