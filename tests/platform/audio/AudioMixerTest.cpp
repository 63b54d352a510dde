// Mixer groups (volumes multiply down the tree) and snapshots (timed transitions of gains).
#include "platform/audio/AudioMixer.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace platform::audio;
using platform::log::Level;

namespace {

TEST(AudioMixerTest, VolumesMultiplyDownTheTree) {
    AudioMixer mixer;
    // AddGroup returns the new group's id, or -1 on failure, so the id is checked before it is
    // used.
    GroupId ui = mixer.AddGroup("UI", kSfxGroup);
    ASSERT_GE(ui, 0);
    // Three halves in a chain: SFX gets 0.5 * 0.5 = 0.25 and UI below it 0.125. Music hangs beside
    // SFX, so only the master halves it.
    mixer.SetVolume(kMasterGroup, 0.5f);
    mixer.SetVolume(kSfxGroup, 0.5f);
    mixer.SetVolume(ui, 0.5f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(kSfxGroup), 0.25f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(ui), 0.125f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(kMusicGroup), 0.5f);
    mixer.SetVolume(kMusicGroup, 7); // clamped
    EXPECT_FLOAT_EQ(mixer.Volume(kMusicGroup), 1);
    float gains[8] = {};
    // FillGains writes effective volumes by group id. Slot 3 is UI, the first group added after
    // the built-in ones.
    mixer.FillGains(gains);
    EXPECT_FLOAT_EQ(gains[3], 0.125f);
    EXPECT_EQ(mixer.Parent(ui), kSfxGroup);
    EXPECT_EQ(mixer.GroupName(ui), "UI");
}

TEST(AudioMixerTest, SnapshotsTransitionOverTimeFromWhereTheyAre) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.AddSnapshot({"Paused", {{"Music", 0.2f}, {"SFX", 0}}}));
    ASSERT_TRUE(mixer.AddSnapshot({"Normal", {{"Music", 1}, {"SFX", 1}}}));
    mixer.SetVolume(kMusicGroup, 0.5f); // a setting: snapshots leave it alone
    EXPECT_TRUE(mixer.TransitionTo("Paused", 1));
    EXPECT_EQ(mixer.CurrentSnapshot(), "Paused");
    // Halfway from 1 to 0.2 is 0.6. The effective volume multiplies that by the 0.5 setting,
    // giving 0.3.
    mixer.Update(0.5f);
    EXPECT_NEAR(mixer.SnapshotGain(kMusicGroup), 0.6f, 1e-6f);
    EXPECT_NEAR(mixer.EffectiveVolume(kMusicGroup), 0.3f, 1e-6f);
    EXPECT_TRUE(mixer.InTransition());
    mixer.Update(0.5f);
    EXPECT_NEAR(mixer.SnapshotGain(kMusicGroup), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(mixer.SnapshotGain(kSfxGroup), 0);
    EXPECT_FALSE(mixer.InTransition());

    // Time passing with no transition under way leaves the gains at their targets, so the next one
    // starts from 0.2.
    mixer.Update(0.25f);
    mixer.TransitionTo("Normal", 2);
    // One of two seconds from 0.2 to 1 reaches 0.6.
    mixer.Update(1);
    EXPECT_NEAR(mixer.SnapshotGain(kMusicGroup), 0.6f, 1e-6f);
    mixer.TransitionTo("Paused", 1); // interrupted: from 0.6, not from 1
    // Halfway from 0.6 to 0.2 is 0.4; a start from 1 would give 0.6 here.
    mixer.Update(0.5f);
    EXPECT_NEAR(mixer.SnapshotGain(kMusicGroup), 0.4f, 1e-6f);
    // A zero duration sets the gains inside the call, with no Update needed.
    mixer.TransitionTo("Normal", 0); // at once
    EXPECT_FLOAT_EQ(mixer.SnapshotGain(kMusicGroup), 1);
    EXPECT_FLOAT_EQ(mixer.Volume(kMusicGroup), 0.5f);
}

TEST(AudioMixerTest, BadNamesAreErrors) {
    testing_support::LogCapture logs;
    AudioMixer mixer;
    EXPECT_EQ(mixer.AddGroup("Music"), -1);
    EXPECT_EQ(mixer.AddGroup("Voice", 42), -1);
    // One unknown group is enough to refuse the whole snapshot.
    EXPECT_FALSE(mixer.AddSnapshot({"Quiet", {{"Ambience", 0.1f}}}));
    EXPECT_FALSE(mixer.TransitionTo("Loud", 1));
    EXPECT_TRUE(logs.Contains("'Music' is empty or taken", Level::Error));
    EXPECT_TRUE(logs.Contains("no parent group 42", Level::Error));
    EXPECT_TRUE(logs.Contains("AudioMixer.AddSnapshot 'Quiet': no group 'Ambience'", Level::Error));
    EXPECT_TRUE(logs.Contains("no snapshot 'Loud'", Level::Error));
    // Counting from GroupCount fills just the free places, however many groups exist already, so
    // the next add is the first over the limit.
    for (int i = static_cast<int>(mixer.GroupCount()); i < AudioMixer::kMaxGroups; ++i)
        EXPECT_GE(mixer.AddGroup(std::string("G").append(std::to_string(i))), 0);
    EXPECT_EQ(mixer.AddGroup("OneTooMany"), -1);
}

TEST(AudioMixerTest, DecibelsConvert) {
    // Gain is 10^(dB/20), so -6.0206 dB is one half and -20 dB is 0.1.
    EXPECT_NEAR(DbToGain(-6.0206f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(DbToGain(0), 1);
    // -80 dB is the floor and means true silence, where the formula alone would give 0.0001. The
    // way back maps 0 to -80 instead of minus infinity.
    EXPECT_FLOAT_EQ(DbToGain(-80), 0);
    EXPECT_NEAR(GainToDb(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(GainToDb(0), -80);
    AudioMixer mixer;
    mixer.SetVolumeDb(kSfxGroup, -20);
    EXPECT_NEAR(mixer.Volume(kSfxGroup), 0.1f, 1e-5f);
}

} // namespace
