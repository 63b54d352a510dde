// The revive offer over the run loop (its countdown, a taken video's success and failure, the
// decline, once a level) and the offline popup in place of an interstitial (its rules, cooldown,
// lock and buttons).
#include "level/hud/GameOverScreen.h"
#include "original/offers/OfflinePopup.h"
#include "original/offers/ReviveScreen.h"
#include "tests/level/hud/HudFixture.h"

#include <vector>

namespace {

using Original::OfflinePopup;
using Original::ReviveScreen;

class ReviveOfferTest : public hud_test::HudTest {
protected:
    // Play, then lose the whole crowd: the offer shows.
    void LoseTheCrowd() {
        run->HideUpgradeScreen();
        Step();
        guy = AddGuy();
        StartPlaying();
        // Emptying the crowd is what loses the level. The offer follows after a delay, so time is
        // stepped before the state is checked.
        level.good.clear();
        StepSeconds(1.1);
        ASSERT_EQ(run->state, GameState::gameover);
        ASSERT_TRUE(revive->active());
    }
    bool GameOverShown() const { return Level::Hud::GameOverScreen::view()->active(); }

    level_test::FakeGuy* guy = nullptr;
};

TEST_F(ReviveOfferTest, TheSecondsCountDownFromFiveAndRunningOutShowsTheLoss) {
    struct Case {
        float progress;
        int label;
    };
    // The label matches 5 minus the elapsed seconds, rounded. At 0.11 the elapsed 0.55 rounds to 1
    // and leaves 4. At 0.5 the elapsed 2.5 rounds to the even 2 and leaves 3; rounding the
    // remaining 2.5 instead would give 2.
    for (const Case& c : {Case{0, 5}, Case{0.09f, 5}, Case{0.11f, 4}, Case{0.5f, 3}, Case{0.65f, 2},
                          Case{0.89f, 1}, Case{0.91f, 0}, Case{1, 0}})
        EXPECT_EQ(ReviveScreen::SecondsLabel(5, c.progress), c.label) << "at " << c.progress;
    EXPECT_EQ(ReviveScreen::SecondsLabel(5, 0.1f), 5) << "half a second in: halves go to even";

    LoseTheCrowd();
    // 4.6 of 5 seconds is a progress of 0.92, so the offer is still open although its label
    // already reads 0. The next step takes it to 5.2 s, past the end.
    StepSeconds(4.6);
    EXPECT_TRUE(revive->active());
    EXPECT_FALSE(GameOverShown());
    EXPECT_GT(revive->Progress(), 0.9f);
    StepSeconds(0.6);
    EXPECT_FALSE(revive->active());
    EXPECT_TRUE(revive->alreadyUse);
    EXPECT_TRUE(GameOverShown());
    EXPECT_TRUE(requests.empty());
}

TEST_F(ReviveOfferTest, EachAnswerEndsWhereThePlayExpects) {
    struct Case {
        const char* name;
        bool take;
        bool videoSucceeds;
        GameState state;
        bool gameOver;
    };
    // All three cases run on one fixture, so the requests are cleared each time and every case
    // must end on a fresh level. For "declined" the video result has no effect, since no video is
    // asked for.
    for (const Case& c : {Case{"watched", true, true, GameState::game, false},
                          Case{"video failed", true, false, GameState::gameover, true},
                          Case{"declined", false, true, GameState::gameover, true}}) {
        SCOPED_TRACE(c.name);
        requests.clear();
        videoSucceeds = c.videoSucceeds;
        LoseTheCrowd();
        if (c.take)
            revive->OnReviveClicked();
        else
            revive->Decline();
        EXPECT_EQ(requests, c.take ? std::vector<std::string>{"Revive"} : std::vector<std::string>{});
        EXPECT_FALSE(revive->active());
        EXPECT_TRUE(revive->alreadyUse);
        EXPECT_EQ(run->state, c.state);
        EXPECT_EQ(GameOverShown(), c.gameOver);
        // On to the next level: the offer is there again.
        if (c.state == GameState::game) {
            // alreadyUse is still set in the revived level, so a second loss goes straight to the
            // game-over screen.
            run->GameOver(); // the revived level is lost once more: no second offer
            EXPECT_FALSE(revive->active());
            EXPECT_TRUE(GameOverShown());
        }
        StepSeconds(1.1);
        run->ClickScreen();
        Step();
        // Moving on to the next level clears the flag; without that the next case would lose its
        // crowd and get no offer.
        EXPECT_FALSE(revive->alreadyUse);
    }
}

// After 5.2 s the countdown has already ended the offer. Neither answer may start a video or
// disturb the loss screen that is showing.
TEST_F(ReviveOfferTest, ALateClickAfterTheCountdownAsksForNothing) {
    LoseTheCrowd();
    StepSeconds(5.2);
    revive->OnReviveClicked();
    revive->Decline();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(GameOverShown());
}

class OfflinePopupTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The hook reads the member each time it is called, so a test can turn purchases on or off
        // after setup.
        Level::Hud::HudServices::Hooks().iapEnabled = [this] { return iap; };
        QvPlayerData::set_levelIndex(3);
        // Three entries make the rotation visible: the first showing takes index 1 and the next
        // one index 2.
        offline->promotions = {{"A", "OfflineAds/a", "https://a.test", {}},
                               {"B", "OfflineAds/b", "https://b.test", {}},
                               {"C", "OfflineAds/c", "https://c.test", {}}};
        StepSeconds(31); // past the first cooldown
    }
    void Offer() {
        // `done` counts runs of the action, whether at once because nothing showed or later when
        // the popup closes.
        offline->ShowOffline([this] { ++done; });
    }
    bool iap = true;
    int done = 0;
};

TEST_F(OfflinePopupTest, ShowsOnlyPastTheFirstLevelsWithPurchasesOnAndOutsideTheCooldown) {
    struct Case {
        const char* name;
        int levelIndex;
        bool iap;
        float sinceLastAd;
        bool shows;
    };
    for (const Case& c : {Case{"shown", 3, true, 31, true}, Case{"level index 2", 2, true, 31, false},
                          Case{"purchases off", 5, false, 31, false}, Case{"cooldown", 5, true, 20, false}}) {
        SCOPED_TRACE(c.name);
        offline->Hide();
        done = 0;
        QvPlayerData::set_levelIndex(c.levelIndex);
        iap = c.iap;
        // Moving the last showing back in time sets the cooldown without stepping: 20 seconds ago
        // is still inside it, 31 is past it.
        offline->lastTime = static_cast<float>(Engine().GetTime().TimeSinceStart()) - c.sinceLastAd;
        Offer();
        EXPECT_EQ(offline->active(), c.shows);
        EXPECT_EQ(done, c.shows ? 0 : 1) << "the action runs at once when nothing shows";
    }
}

TEST_F(OfflinePopupTest, TheCloseStaysLockedFiveSecondsThenRunsTheKeptAction) {
    Offer();
    ASSERT_TRUE(offline->active());
    EXPECT_EQ(offline->url, "https://b.test") << "the first showing takes entry 1";
    EXPECT_EQ(offline->CountDownText(), "5");
    std::vector<std::string> labels;
    // Half a second in, each sample falls mid-second, clear of the moment the label changes. The
    // samples at 0.5 to 4.5 s read 5 down to 1, and the loop ends at 5.5 s with the lock open.
    StepSeconds(0.5);
    for (int second = 0; second < 5; ++second) {
        labels.push_back(offline->CountDownText());
        offline->CloseButtonTapped();
        EXPECT_TRUE(offline->active()) << "locked at " << second << ".5 s";
        StepSeconds(1);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(offline->Locked());

    // Opening the store page leaves the kept action waiting. It runs only with the close that
    // follows, so `done` goes from 0 to 1 there.
    offline->OKButtonTapped();
    EXPECT_TRUE(offline->active()) << "the store page does not close the popup";
    EXPECT_TRUE(offline->tapped);
    EXPECT_EQ(offline->OpenedPages(), (std::vector<std::string>{"https://b.test"}));
    EXPECT_EQ(done, 0);
    offline->CloseButtonTapped();
    EXPECT_FALSE(offline->active());
    EXPECT_EQ(done, 1);
}

TEST_F(OfflinePopupTest, TwoOffersTwentySecondsApartShowOnceAndEachShowingTakesTheNextEntry) {
    Offer();
    ASSERT_TRUE(offline->active());
    StepSeconds(5.1);
    offline->CloseButtonTapped();
    // 20.1 seconds after the first showing the offer is refused, and its action brings `done` to
    // 2. At 31.1 seconds the third one shows entry 2, so the refused offer neither used up an
    // entry nor restarted the cooldown.
    StepSeconds(15);
    Offer();
    EXPECT_FALSE(offline->active());
    EXPECT_EQ(done, 2) << "the second ran its action at once";
    StepSeconds(11);
    Offer();
    EXPECT_TRUE(offline->active());
    EXPECT_EQ(offline->url, "https://c.test");
    EXPECT_EQ(offline->adIndex, 2);
}

} // namespace
