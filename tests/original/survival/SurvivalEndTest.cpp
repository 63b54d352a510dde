// How a survival level ends: a held revive charge replays the level, a video revive is offered
// once a run with its countdown and its fail-safe, the run's end shows the final score and its
// retry ends the run; a won level adds its survivors, raises the survival level and shows the
// next button; the unlock popup shows once.
#include "tests/original/survival/SurvivalFixture.h"

#include "level/hud/GameScreen.h"
#include "original/standin/OriginalGameStandIn.h"
#include "original/survival/SurvivalPopup.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"

using namespace survival_test;

namespace {

using SurvivalEndTest = SurvivalTest;

TEST_F(SurvivalEndTest, AHeldChargeReplaysTheLevelWithoutAVideoOffer) {
    StartRun();
    // On survival level 1 the bag holds no revive boost, so the charge is put on the run by hand.
    screen->run.reviveLevel = 1;
    LoseLevel();
    EXPECT_TRUE(over->active());
    EXPECT_EQ(over->Heading(), "survival-no-troops");
    EXPECT_FALSE(over->ReviveShown()) << "a held charge comes before any video";
    EXPECT_EQ(screen->run.reviveLevel, 0);
    EXPECT_TRUE(screen->run.reviveUsed);
    // The charge is taken at once, but its display and the replay follow on a timer: at 0.3 s the
    // loss still stands, and at 1.3 s the replay has happened.
    StepSeconds(0.3);
    EXPECT_TRUE(over->ChargeShown());
    EXPECT_EQ(run->state, GameState::gameover);
    StepSeconds(1.0);
    EXPECT_FALSE(over->active()) << "the level is played again after 1.25 s";
    EXPECT_TRUE(screen->active());
    EXPECT_TRUE(screen->PlayShown()) << "the same level, the same boosts";
    EXPECT_EQ(QvPlayerData::survivalLevel(), 1);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Count("Original.LevelFinished 0"), 1) << "the loss is reported";
    EXPECT_EQ(Count("Original.LevelFinished 1"), 0) << "and not again as a quit by its replay";
}

// With answerAtOnce off, a video request stays open until the test calls pending with the outcome,
// so the time between tap and answer is under the test's control.
TEST_F(SurvivalEndTest, TheVideoReviveIsOfferedOnceARunAndAQuickFailureKeepsTheOffer) {
    StartRun();
    answerAtOnce = false;
    LoseLevel();
    ASSERT_TRUE(over->ReviveShown());
    EXPECT_EQ(over->Countdown(), "5");
    // 1.6 s of the 5 s is a progress of 0.32; 5 * 0.32 = 1.6 rounds to 2, and 5 - 2 gives the
    // figure 3.
    StepSeconds(1.6);
    EXPECT_EQ(over->Countdown(), "3");

    Tap(over->reviveButton.Get());
    ASSERT_EQ(requests, std::vector<std::string>{"SurvivalRevive"});
    // A failure 0.8 s after the tap still counts as quick and keeps the offer. The next test fails
    // one after 2 s and loses it, so the fail-safe lies between the two.
    StepSeconds(0.8);
    pending(false); // the ad failed to show
    EXPECT_TRUE(over->ReviveShown()) << "the offer stays";
    EXPECT_FALSE(over->RetryShown());
    Step();
    EXPECT_EQ(over->Countdown(), "5") << "the countdown starts over";

    // A long video: the countdown waits for it instead of ending the run under the ad.
    Tap(over->reviveButton.Get());
    // Longer than the whole 5 s countdown, so a countdown still running under the video would have
    // brought up the retry button.
    StepSeconds(7);
    EXPECT_FALSE(over->RetryShown());
    pending(true);
    EXPECT_FALSE(over->active());
    EXPECT_TRUE(screen->active());
    // This count is what bars a second video: the next loss goes straight to the final score.
    EXPECT_EQ(screen->run.reviveRVUsed, 1);

    // The second loss of the run: no second video.
    LoseLevel();
    EXPECT_FALSE(over->ReviveShown());
    EXPECT_TRUE(over->RetryShown());
    EXPECT_EQ(over->Heading(), "survival-ended");
}

// Covers two ways to lose the offer, a late failure of the video and no tap at all, which must
// both end at the retry button.
TEST_F(SurvivalEndTest, ARefusalAfterTheFailSafeOrTheCountdownEndsTheRun) {
    StartRun();
    answerAtOnce = false;
    LoseLevel();
    Tap(over->reviveButton.Get());
    StepSeconds(2);
    pending(false);
    EXPECT_TRUE(over->RetryShown());
    EXPECT_FALSE(over->ReviveShown());

    // Without a tap the offer runs out after 5 s.
    screen->run.reviveRVUsed = 0;
    // Hiding and showing again opens the offer afresh with its full 5 s; the steps then check 4.5
    // s and 5.1 s.
    over->Hide();
    over->Show();
    ASSERT_TRUE(over->ReviveShown());
    StepSeconds(4.5);
    EXPECT_FALSE(over->RetryShown());
    StepSeconds(0.6);
    EXPECT_TRUE(over->RetryShown());
}

TEST_F(SurvivalEndTest, RetryOnTheFinalScoreEndsTheRunOnceOrSpendsAHeldCharge) {
    StartRun();
    // With no video to offer, the loss leads directly to the final score and its retry button.
    videoAvailable = false;
    QvPlayerData::survivalScore = 41;
    LoseLevel();
    ASSERT_TRUE(over->RetryShown());
    // Emptied just before the tap, so the comparison counts the end signals of the retry alone.
    ends.clear();
    Tap(over->retryButton.Get());
    EXPECT_EQ(ends, std::vector<Signals::GameMode>{Signals::GameMode::Survival}) << "one end, not two";
    EXPECT_FALSE(QvGameManager::isSurvival) << "back in the menu, the main game's levels follow";

    // The in-level quit with a charge held replays the level instead.
    QvGameManager::isSurvival = true;
    // The retry above turned isSurvival off, so it had to be raised again before this second run.
    StartRun();
    // A boost has to be chosen and its one second waited out before the play button starts the
    // level; the quit below is reported as one because the level is in play.
    Tap(B1());
    StepSeconds(1.1);
    Tap(screen->playButton.Get());
    screen->run.reviveLevel = 1;
    ends.clear();
    // Cleared after the level has started, so the count below sees nothing but what the quit
    // reports.
    journal.clear();
    Level::Hud::GameScreen::view()->QuitButtonTapped();
    EXPECT_EQ(Count("Original.LevelFinished 1"), 1) << "a level in play is quit";
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(screen->run.reviveLevel, 0);
    EXPECT_TRUE(screen->run.reviveUsed);
    EXPECT_TRUE(screen->active());
}

TEST_F(SurvivalEndTest, AWonLevelAddsItsSurvivorsAndRaisesTheSurvivalLevel) {
    StartRun();
    Tap(B1());
    StepSeconds(1.1);
    Tap(screen->playButton.Get());
    QvPlayerData::survivalScore = 100;
    // The crowd's size at the win is the number saved: 37 units turn a score of 100 into 137.
    for (int i = 0; i < 37; ++i)
        AddGuy();
    // Both settings together give the shortest wait before the won-level screen, 1.2 s; the steps
    // check 1.1 s and 1.3 s.
    QvPlayerData::set_no_ads(true);
    Kit().SetInterstitialReady(false);
    run->LevelCompleted();
    EXPECT_EQ(QvPlayerData::survivalScore, 137);
    EXPECT_EQ(done->fromScore, 100);
    EXPECT_EQ(done->toScore, 137);
    EXPECT_EQ(done->SavedText(), "37");
    EXPECT_EQ(QvPlayerData::bestSurvivalLevel(), 1);
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("bestSurvivalScore"), 137) << "kept under its key";
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("bestSurvivalLevel"), 1);
    EXPECT_FALSE(done->active()) << "shown after its delay";
    StepSeconds(1.1);
    EXPECT_FALSE(done->active());
    StepSeconds(0.2);
    EXPECT_TRUE(done->active()) << "no ads and no interstitial: 1.2 s after the win";
    EXPECT_EQ(Count("ShowOffline"), 0);
    EXPECT_EQ(done->LevelText(), "Level 1 completed");
    // The level is raised to 2 while the heading still names level 1, the one just won, and the
    // best level recorded is also 1.
    EXPECT_EQ(QvPlayerData::survivalLevel(), 2);
    // The won-level screen unfolds in stages: the leaderboard is there first and the next button
    // follows within the next 2 s, so a tap before that would come too early.
    StepSeconds(1.3);
    EXPECT_TRUE(done->LeaderboardShown());
    EXPECT_FALSE(done->GoOnShown());
    StepSeconds(2);
    ASSERT_TRUE(done->GoOnShown());
    Tap(done->tapObject.Get());
    EXPECT_FALSE(done->active());
    EXPECT_TRUE(screen->active());
    EXPECT_TRUE(screen->QuitShown());
    EXPECT_FALSE(screen->PlayShown()) << "new boosts for level 2";
}

TEST_F(SurvivalEndTest, TheUnlockPopupShowsOnce) {
    platform::Object* popupRoot = Engine().CreateHeldObject("SurvivalPopup");
    auto* popup = popupRoot->AddComponent<SurvivalPopup>();
    // The container is set while the root is still held, so the popup is complete when it is
    // released.
    popup->container = Engine().CreateObject("Container", popupRoot);
    Engine().Release(*popupRoot);
    auto* standIn = Create("StandIn")->AddComponent<OriginalGameStandIn>();
    EXPECT_EQ(standIn->SurvivalUnlocksAtLevel(), 30);
    EXPECT_FALSE(standIn->SurvivalPopupDisplayed());
    // Showing the popup is what stores the flag in PlayerPrefs, and SurvivalPopupDisplayed turns
    // true from then on, before the player has pressed OK.
    standIn->ShowSurvivalPopup();
    EXPECT_TRUE(popup->active());
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("mainSurvivalUnlocked"), 1);
    EXPECT_TRUE(standIn->SurvivalPopupDisplayed());
    popup->OKButtonTapped();
    EXPECT_FALSE(popup->active());
}

} // namespace
