/*
 * Plays a FeedbackData asset through a FeedbackManager on the null audio backend and checks what
 * reaches the mixer, the haptics and the log. Play() on the asset borrows a controller from the
 * manager's pool; the controller gives itself back on a later frame once its source is idle, so
 * pool counts change after the engine steps, not inside Play() or Stop(). The tests share one
 * asset and one manager, set up afresh for each, and the last test switches to the shipped assets
 * with their own manager.
 */
#include "shell/feedback/FeedbackManager.h"
#include "platform/resources/Resources.h"
#include "platform/services/Haptics.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/feedback/MixerSetup.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "tests/shell/feedback/FeedbackTestSupport.h"

#include <optional>

using platform::services::HapticPreset;
using platform::services::Haptics;
using platform::storage::PlayerPrefs;

namespace {

// The base fixture supplies the engine, the switches and the log; this one adds the pair under
// test. Tests change fields of `data` before calling Play().
class FeedbackTest : public feedback_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        manager.Initialize();
        data.name = "Test/Blip";
        data.feedbackManager = &manager;
        // At 0.1 s the clip is over within the 0.2 s that the tests step, so one wait is enough
        // for a controller to come back.
        data.clips = {Clip("blip", 0.1f)};
    }

    int Plays(std::string_view clip = "blip") const { return audio->PlayCount(clip); }

    FeedbackManager manager;
    FeedbackData data;
};

TEST_F(FeedbackTest, ControllersAreReusedOnceTheirSoundEnds) {
    // No minimum interval, so the second Play() in the same frame is not refused by the rate
    // limit.
    data.frequency = 0;
    data.Play();
    data.Play(); // overlapping: a second controller
    EXPECT_EQ(manager.CreatedCount(), 2);
    EXPECT_EQ(manager.LentCount(), 2u);

    StepSeconds(0.2); // the clips end; the controllers notice and go back
    EXPECT_EQ(manager.LentCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 2u);

    for (int i = 0; i < 5; ++i) {
        data.Play();
        StepSeconds(0.2);
    }
    EXPECT_EQ(manager.CreatedCount(), 2);
    // Two overlapping plays and five spaced ones: all seven sounded on the same two controllers.
    EXPECT_EQ(Plays(), 7);
}

TEST_F(FeedbackTest, InitializeForgetsWhatThePoolHeld) {
    data.frequency = 0;
    data.Play();
    ASSERT_EQ(manager.LentCount(), 1u);
    // The controller is still lent out here. Initialize() drops it from both lists instead of
    // moving it to the pool.
    manager.Initialize();
    EXPECT_EQ(manager.LentCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 0u);
    data.Play();
    // The created count runs on across Initialize(): one controller before it and, as the pool is
    // empty, a new one after.
    EXPECT_EQ(manager.CreatedCount(), 2);
}

TEST_F(FeedbackTest, RateLimitRunsOnRealTimeEvenWithGameTimeFrozen) {
    data.frequency = 0.25f;
    Engine().GetTime().SetTimeScale(0);
    data.Play();
    data.Play();
    EXPECT_EQ(Plays(), 1);
    StepSeconds(0.2);
    data.Play();
    // 0.2 s is short of the 0.25 s interval. The refused play must not push the next allowed time
    // on: counted from here it would be 0.45 s, and the play at 0.3 s below would fail.
    EXPECT_EQ(Plays(), 1);
    StepSeconds(0.1); // 0.3 s of real time since the first play, no game time at all
    data.Play();
    EXPECT_EQ(Plays(), 2);
}

TEST_F(FeedbackTest, RandomizedIntervalStaysInItsRange) {
    data.randomizeFrequency = true;
    data.frequency = 0.5f;
    data.maxFrequency = 1.5f;
    for (int i = 0; i < 20; ++i) {
        const double now = Engine().GetTime().RealtimeSinceStartup();
        data.Play();
        // The interval is drawn when a play is accepted, so the next play time lies between 0.5
        // and 1.5 s after `now`. The small margin absorbs rounding.
        EXPECT_GE(data.NextPlayTime() - now, 0.5 - 1e-6);
        EXPECT_LE(data.NextPlayTime() - now, 1.5 + 1e-6);
        // Longer than the largest interval of 1.5 s, so each round's play is accepted and draws a
        // new one.
        StepSeconds(1.6);
    }
}

TEST_F(FeedbackTest, VolumePitchAndGroupReachTheSource) {
    // With randomizeVolume on, `volume` is the lower bound and `maxVolume` the upper; pitch is
    // left fixed and so compared exactly.
    data.volume = 0.2f;
    data.randomizeVolume = true;
    data.maxVolume = 0.4f;
    data.pitch = 1.5f;
    data.mixerChannel = "Music";
    data.Play();
    auto history = audio->History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_GE(history[0].volume, 0.2f);
    EXPECT_LE(history[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(history[0].pitch, 1.5f);
    EXPECT_EQ(history[0].group, platform::audio::kMusicGroup);
    EXPECT_FALSE(history[0].loop);
}

TEST_F(FeedbackTest, UnknownMixerGroupIsNamedAndFallsBackToSfx) {
    data.mixerChannel = "Nope";
    data.Play();
    // The log has to name both the asset and the group, since the sound still plays and nothing
    // else would show the wrong name.
    EXPECT_TRUE(logs.Contains("FeedbackData 'Test/Blip': no mixer group 'Nope'"));
    EXPECT_EQ(audio->History().at(0).group, platform::audio::kSfxGroup);
}

TEST_F(FeedbackTest, LoopedFeedbackPlaysUntilStoppedThenReturnsNextFrame) {
    data.SetLooped(true);
    data.Play();
    StepSeconds(1); // ten times the clip's length
    EXPECT_EQ(manager.LentCount(), 1u);
    EXPECT_EQ(manager.LoopedCount(data), 1u);

    FeedbackData other;
    manager.Stop(other); // nothing looped for it: nothing happens
    EXPECT_EQ(manager.LentCount(), 1u);

    data.Stop();
    // Stop() takes the feedback off the looped list at once, but the controller stays lent until
    // its own next frame finds the source silent.
    EXPECT_EQ(manager.LoopedCount(data), 0u);
    EXPECT_EQ(manager.LentCount(), 1u); // back on its next frame
    Step();
    EXPECT_EQ(manager.LentCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 1u);
}

TEST_F(FeedbackTest, LoopedSoundThatNeverStartedIsNotLeftListed) {
    data.SetLooped(true);
    data.clips = {nullptr}; // nothing to play: the source stays idle
    data.Play();
    Step();
    // A leftover entry would still point at a controller that is back in the pool and open to
    // other feedbacks.
    EXPECT_EQ(manager.LoopedCount(data), 0u);

    // The controller now plays someone else's sound; stopping the first feedback leaves it be.
    FeedbackData music;
    music.feedbackManager = &manager;
    music.clips = {Clip("bed", 5)};
    music.Play();
    // One controller created in all proves that `music` got the very one `data` had used.
    ASSERT_EQ(manager.CreatedCount(), 1);
    data.Stop();
    Step();
    EXPECT_EQ(manager.LentCount(), 1u);
}

// Vibration needs the remote switch on and a stored value of exactly 1; a missing key, 0 and 2 all
// count as off.
TEST_F(FeedbackTest, HapticsNeedTheRemoteSwitchAndVibrateOn) {
    data.playHaptics = true;
    data.hapticPreset = HapticTypes::HeavyImpact;
    data.frequency = 0;
    struct Case {
        bool remote;
        std::optional<int> vibrateOn; // none: a new player without the key
        int expected;
    };
    const Case cases[] = {{true, std::nullopt, 0}, {true, 0, 0}, {true, 1, 1}, {false, 1, 0}, {true, 2, 0}};
    Haptics& haptics = Haptics::Get();
    for (const Case& c : cases) {
        switches.remoteHaptics = c.remote;
        // Clears the value of the previous case, so that a case without a value really runs
        // without the key.
        PlayerPrefs::DeleteKey(FeedbackManager::HapticsPlayerPrefKey);
        if (c.vibrateOn) PlayerPrefs::SetInt(FeedbackManager::HapticsPlayerPrefKey, *c.vibrateOn);
        // The haptics service is shared and its counts add up over the loop, hence the difference.
        const int before = haptics.Count(HapticPreset::HeavyImpact);
        data.Play();
        EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact) - before, c.expected)
            << "remote " << c.remote << ", vibrateOn " << c.vibrateOn.value_or(-1);
    }
    EXPECT_EQ(Plays(), 5); // the sound plays whatever the haptics do
}

TEST_F(FeedbackTest, HapticsOnlyFeedbackTakesNoController) {
    // The key is spelled out here, so a change to the constant's text would show up as a failure.
    PlayerPrefs::SetInt("vibrateOn", 1);
    data.clips.clear();
    data.playHaptics = true;
    data.hapticPreset = HapticTypes::Success;
    data.Play();
    EXPECT_EQ(Haptics::Get().Count(HapticPreset::Success), 1);
    EXPECT_EQ(manager.CreatedCount(), 0);
}

TEST_F(FeedbackTest, PlayWithoutManagerIsAnErrorNamingTheAsset) {
    data.feedbackManager = nullptr;
    data.Play();
    EXPECT_TRUE(logs.Contains("FeedbackData 'Test/Blip': no feedbackManager"));
}

// The shipped assets: the manager, its controller template and a feedback on the UI group.
TEST_F(FeedbackTest, ShippedAssetsPlayThroughTheirTemplate) {
    // The component types have to be registered before the assets that use them are loaded.
    RegisterShellFeedbackTypes(platform::resources::ComponentRegistry::Instance());
    auto& resources = Engine().Service<platform::resources::Resources>();
    auto* mixer = resources.Load<MixerSetup>("Feedback/Mixer");
    ASSERT_NE(mixer, nullptr);
    // The mixer takes its groups from the asset before the click plays, so that the click's group
    // can be found by name.
    ASSERT_TRUE(mixer->ApplyTo(audio->Mixer()));
    auto* click = resources.Load<FeedbackData>("Feedback/ButtonClick");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(click->feedbackManager, nullptr);
    // The asset refers to its own manager, not the fixture's, so SetUp() has not initialized it.
    click->feedbackManager->Initialize();
    PlayerPrefs::SetInt("vibrateOn", 1);

    click->Play();
    EXPECT_EQ(audio->PlayCount("click"), 1);
    EXPECT_EQ(audio->History().back().group, audio->Mixer().FindGroup("UI"));
    EXPECT_EQ(Haptics::Get().Count(HapticPreset::Selection), 1);
    EXPECT_EQ(click->feedbackManager->CreatedCount(), 1);
    EXPECT_FALSE(logs.Contains("", platform::log::Level::Error));
}

} // namespace
