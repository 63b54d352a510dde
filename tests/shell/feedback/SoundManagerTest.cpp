/*
 * Drives the SoundManager's music requests and checks when the looping bed changes, when the
 * one-shot stingers sound and which mixer snapshot is chosen. A request changes the manager's
 * state first and the bed later, at the next half-loop boundary of the clip now playing, so most
 * tests set a playback position, make a request and count game seconds. Beds run on one source and
 * stingers on another. The last tests leave the timing aside and cover the mixer switches, the
 * interstitial fade and the choice of the current instance.
 */
#include "shell/feedback/SoundManager.h"
#include "platform/core/Object.h"
#include "shell/feedback/MixerSetup.h"
#include "tests/shell/feedback/FeedbackTestSupport.h"

using platform::audio::AudioSource;

namespace {

constexpr float kLoop = 8; // the menu loop: half-loop boundaries every 4 s

// Builds a manager with two sources, named clips and a five-snapshot mixer. Tests that need the
// game bed put state, clip and position in place directly, which avoids the start stinger and the
// wait for a boundary.
class SoundManagerTest : public feedback_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        MixerSetup setup;
        auto all = [](std::string name, float masterGain, float musicGain, float sfxGain) {
            return platform::audio::AudioSnapshot{
                std::move(name), {{"Master", masterGain}, {"Music", musicGain}, {"SFX", sfxGain}}};
        };
        // Each snapshot mutes just what its name says: AllOff closes Music and SFX but leaves
        // Master at 1, while MasterOff closes Master alone.
        setup.snapshots = {all("AllOn", 1, 1, 1), all("MusicOff", 1, 0, 1), all("SoundOff", 1, 1, 0),
                           all("AllOff", 1, 0, 0), all("MasterOff", 0, 1, 1)};
        ASSERT_TRUE(setup.ApplyTo(audio->Mixer()));

        platform::Object* root = Create("SoundManager");
        music = root->AddComponent<AudioSource>();
        // The bed must wrap around, since the waits are worked out from its position within the
        // loop.
        music->SetLoop(true);
        // The stinger source sits on a child object, apart from the bed's, so a stinger can sound
        // while the bed goes on.
        stinger = Create("Event", root)->AddComponent<AudioSource>();
        sound = root->AddComponent<SoundManager>();
        sound->musicSource = music;
        sound->eventSource = stinger;
        sound->menuLoop = Clip("menu", kLoop);
        sound->gameLoop = Clip("game", kLoop);
        sound->cityLoop = Clip("city", kLoop);
        sound->survivalmenuLoop = Clip("survivalMenu", kLoop);
        sound->survivalgameLoop = Clip("survivalGame", kLoop);
        sound->winMusic = Clip("winStinger", 1);
        sound->loseMusic = Clip("loseStinger", 1);
        sound->startMusic = Clip("startStinger", 1);
    }

    // Gives an empty name before any bed has been set, so tests can compare without a null check.
    std::string Bed() const { return music->Clip() ? music->Clip()->Name() : ""; }
    int Plays(std::string_view clip) const { return audio->PlayCount(clip); }
    // Starts the menu bed and puts it `seconds` in.
    void MenuAt(float seconds) {
        sound->PlayMenuMusic();
        // The position is set after the request, because starting the bed begins at 0.
        music->SetTime(seconds);
    }
    // Game seconds until `done` holds, stepping frame by frame (up to 20 s).
    template <class F> double SecondsUntil(F done) {
        const double start = Engine().GetTime().TimeSinceStart();
        // 1200 frames make up the 20 s limit, so a frame is 1/60 s and the tests' tolerance of
        // 1/30 s is two frames. If `done` never holds, the result is about 20 and the caller's
        // comparison fails instead of hanging.
        for (int i = 0; i < 1200 && !done(); ++i)
            Step();
        return Engine().GetTime().TimeSinceStart() - start;
    }

    AudioSource* music = nullptr;
    AudioSource* stinger = nullptr;
    SoundManager* sound = nullptr;
};

TEST(SoundManagerBoundary, TimeToTheNextHalfLoop) {
    struct Case {
        float position, half, expected;
    };
    // The wait is what is left of the current half, and 0 exactly on a boundary. Position 9 in
    // halves of 4 is 1 s into the third half, so 3 s remain. A half of 0, as with no clip length,
    // gives 0 instead of a division by zero.
    const Case cases[] = {{0, 4, 0}, {4, 4, 0}, {1, 4, 3}, {3.5f, 4, 0.5f}, {9, 4, 3}, {2, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(SoundManager::ToBoundary(c.position, c.half), c.expected, 1e-4)
            << c.position << " in halves of " << c.half;
}

TEST_F(SoundManagerTest, GameBedStartsAtOnceOnABoundary) {
    // 4 s is exactly half of the 8 s loop, so the wait is 0 and the bed changes inside the call.
    MenuAt(4);
    sound->PlayGameMusic();
    EXPECT_EQ(Bed(), "game");
    EXPECT_EQ(Plays("startStinger"), 1);
    EXPECT_EQ(sound->state, MusicState::game);
}

TEST_F(SoundManagerTest, GameBedWaitsForTheNextBoundary) {
    MenuAt(1);
    sound->PlayGameMusic();
    EXPECT_EQ(Bed(), "menu");
    // The state already says game while the menu bed is still heard; it records the last request,
    // not what is playing.
    EXPECT_EQ(sound->state, MusicState::game);
    EXPECT_NEAR(SecondsUntil([&] { return Bed() == "game"; }), 3, 1.0 / 30);

    sound->PlayGameMusic(); // already the game bed: nothing
    EXPECT_EQ(Plays("game"), 1);
}

TEST_F(SoundManagerTest, WinStingerLeadsTheMenuBedBackBySixteenthOfTheLoop) {
    sound->state = MusicState::game;
    music->SetClip(sound->gameLoop);
    music->Play();
    music->SetTime(1); // 3 s to the boundary: stinger at 2.5 s, menu at 3 s
    sound->PlayWinMusic();
    // Menu becomes the state at once, although both the stinger and the menu bed are still to
    // come.
    EXPECT_EQ(sound->state, MusicState::menu);
    EXPECT_NEAR(SecondsUntil([&] { return Plays("winStinger") == 1; }), 2.5, 1.0 / 30);
    // Counted from the stinger, not from the request: L/16 of an 8 s loop is 0.5 s.
    EXPECT_NEAR(SecondsUntil([&] { return Bed() == "menu"; }), 0.5, 1.0 / 30);
}

TEST_F(SoundManagerTest, WinTooCloseToTheBoundaryMovesAQuarterLoopOn) {
    sound->state = MusicState::game;
    music->SetClip(sound->gameLoop);
    music->Play();
    music->SetTime(3.8f); // 0.2 s left, under L/16 = 0.5 s
    sound->PlayWinMusic();
    // Boundary at 0.2 s; stinger 3L/16 = 1.5 s after it, menu bed L/4 = 2 s after it.
    EXPECT_NEAR(SecondsUntil([&] { return Plays("winStinger") == 1; }), 1.7, 1.0 / 30);
    // The bed starts 0.2 + 2 = 2.2 s after the request and the stinger 1.7 s after it, so the lead
    // is the usual 0.5 s.
    EXPECT_NEAR(SecondsUntil([&] { return Bed() == "menu"; }), 0.5, 1.0 / 30);
}

TEST_F(SoundManagerTest, LoseStingerAndMenuBedShareTheBoundary) {
    sound->state = MusicState::game;
    music->SetClip(sound->gameLoop);
    music->Play();
    music->SetTime(2);
    // From 2 s the boundary is 2 s away. Losing has no lead, so the stinger and the bed fall due
    // together and the bed is checked without another step.
    sound->PlayLoseMusic();
    EXPECT_NEAR(SecondsUntil([&] { return Plays("loseStinger") == 1; }), 2, 1.0 / 30);
    EXPECT_EQ(Bed(), "menu");
}

TEST_F(SoundManagerTest, WinAndLoseDoNothingInTheMenu) {
    MenuAt(1);
    sound->PlayWinMusic();
    sound->PlayLoseMusic();
    // Long enough to pass the boundary at 4 s, so a change that had been queued would have
    // happened by now.
    StepSeconds(5);
    EXPECT_EQ(Plays("winStinger") + Plays("loseStinger"), 0);
    EXPECT_EQ(Plays("menu"), 1);
}

TEST_F(SoundManagerTest, MusicOffSilencesEveryRequestButTheCastleBed) {
    switches.music = false;
    sound->PlayMenuMusic();
    sound->PlayGameMusic();
    // Put in the game state by hand, because win and lose do nothing in the menu anyway and would
    // prove nothing about the switch.
    sound->state = MusicState::game;
    sound->PlayWinMusic();
    sound->PlayLoseMusic();
    StepSeconds(5);
    EXPECT_TRUE(audio->History().empty());
    // With music off the win and lose requests return before they touch the state.
    EXPECT_EQ(sound->state, MusicState::game);

    sound->PlayCityMusic();
    EXPECT_EQ(Bed(), "city");
    EXPECT_EQ(sound->state, MusicState::city);
    sound->PlayCityMusic(); // already playing: not restarted
    EXPECT_EQ(Plays("city"), 1);
}

TEST_F(SoundManagerTest, SurvivalPicksTheSurvivalBedsAndReplaysTheMenu) {
    MenuAt(0);
    switches.inSurvival = true;
    // A repeated menu request is normally ignored. Here it goes through, as the running bed was
    // chosen with the survival flag off.
    sound->PlayMenuMusic(); // menu already, but the survival flag differs
    EXPECT_EQ(Bed(), "survivalMenu");
    // The survival menu bed has just started at 0, which is a boundary, so this change happens at
    // once too.
    sound->PlayGameMusic();
    EXPECT_EQ(Bed(), "survivalGame");
}

TEST_F(SoundManagerTest, NewRequestCancelsPendingMusicChanges) {
    sound->state = MusicState::game;
    music->SetClip(sound->gameLoop);
    music->Play();
    music->SetTime(1);
    sound->PlayWinMusic(); // stinger and menu bed pending
    // At 1.5 s into the loop the stinger is still 2 s away and the menu bed 2.5 s; the 5 s after
    // the castle request would reveal either.
    StepSeconds(0.5);
    sound->PlayCityMusic(); // the castle opens before the boundary
    StepSeconds(5);
    EXPECT_EQ(Bed(), "city");
    EXPECT_EQ(Plays("winStinger"), 0);
    EXPECT_EQ(Plays("menu"), 0);
}

TEST_F(SoundManagerTest, StopMusicStopsBothSourcesAndWhatIsPending) {
    MenuAt(1);
    sound->PlayGameMusic();
    sound->StopMusic();
    StepSeconds(4);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Plays("game"), 0);
    // Stopping ends the sound and the queued change but leaves the state of the last request as it
    // was.
    EXPECT_EQ(sound->state, MusicState::game);
}

TEST_F(SoundManagerTest, SnapshotsFollowTheSwitches) {
    struct Case {
        bool master, sound, music;
        std::string_view snapshot;
    };
    const Case cases[] = {{true, true, true, "AllOn"},
                          {true, true, false, "MusicOff"},
                          {true, false, true, "SoundOff"},
                          {true, false, false, "AllOff"},
                          {false, true, true, "MasterOff"}};
    for (const Case& c : cases) {
        switches.master = c.master;
        switches.sound = c.sound;
        switches.music = c.music;
        // With 0 passed the new gains apply in the same frame, which is why the volume below can
        // be read without stepping.
        sound->UpdateSoundSettings(0);
        EXPECT_EQ(audio->Mixer().CurrentSnapshot(), c.snapshot);
    }
    switches.master = switches.sound = switches.music = true;
    sound->UpdateSoundSettings(0);
    EXPECT_FLOAT_EQ(audio->Mixer().EffectiveVolume(platform::audio::kSfxGroup), 1);
}

TEST_F(SoundManagerTest, InterstitialFadesEverythingOutOverASecondThenRestores) {
    sound->UpdateSoundSettings(0);
    sound->StartInterstitial();
    // The snapshot name changes when the fade begins; the volume follows over the next second.
    EXPECT_EQ(audio->Mixer().CurrentSnapshot(), "MasterOff");
    StepSeconds(0.5);
    const float midway = audio->Mixer().EffectiveVolume(platform::audio::kMusicGroup);
    // The bounds are wide because the test asks for a gradual fade, not for an exact curve or
    // frame.
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(audio->Mixer().EffectiveVolume(platform::audio::kMusicGroup), 0);
    // Changed during the interstitial to show that ending it reads the switches again and does not
    // bring back the snapshot from before.
    switches.music = false;
    sound->EndInterstitial();
    EXPECT_EQ(audio->Mixer().CurrentSnapshot(), "MusicOff");
}

TEST_F(SoundManagerTest, InstanceIsTheWakingManagerElseTheFirstAlive) {
    EXPECT_EQ(SoundManager::Instance(), sound);
    platform::Object* second = Create("Second");
    SoundManager* other = second->AddComponent<SoundManager>();
    // The newest manager to wake takes over; once it is destroyed, the lookup falls back to one
    // that is still alive.
    EXPECT_EQ(SoundManager::Instance(), other);
    Engine().Destroy(second);
    Step();
    EXPECT_EQ(SoundManager::Instance(), sound);
}

} // namespace
