// The in-level screens along the run loop's road: start screen, play, the revive offer running
// out, game over with its retry after 1 s, and the level-completed reward timeline on each of its
// three roads (no video, the wheel's video, the wheel declined) up to the tap that leads on.
#include "level/hud/ALeaderBoard.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/GameOverScreen.h"
#include "level/hud/GameScreen.h"
#include "level/hud/LevelCompletedScreen.h"
#include "tests/level/hud/HudFixture.h"

using namespace Level::Hud;
using Level::RunView;

namespace {

// Records the climbs the level-completed screen asks of its leaderboard.
class RecordingLeaderBoard final : public ALeaderBoard {
public:
    using ALeaderBoard::Show;
    // Goes straight to ViewScript::Show, so the board becomes active and the scores are noted
    // without the climb of ALeaderBoard being run. The using line above keeps the other forms of
    // Show visible, which this override would otherwise hide.
    void Show(int fromScore, int toScore, platform::ui::RectTransform*,
              platform::ui::RectTransform*) override {
        ViewScript::Show();
        climbs.emplace_back(fromScore, toScore);
    }
    std::vector<std::pair<int, int>> climbs;
};

// Puts the recording board in place of the screen's own, so the climb can be checked as a pair of
// scores.
class ScreenRoadTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        LevelCompletedScreen& done = Completed();
        board = Create("LeaderBoard", &done.GetObject())->AddComponent<RecordingLeaderBoard>();
        done.leaderBoard = board;
    }
    // The flow's entry into play: start screen and in-level screen shown, the level rebuilt.
    void EnterPlay() {
        // Leaving the upgrade screen is what leads to the main menu; the step gives the flow a
        // frame before the state is checked.
        run->HideUpgradeScreen();
        Step();
        ASSERT_EQ(run->state, GameState::mainMenu);
    }
    // One unit is added before play starts because an empty crowd loses the level, as the first
    // test shows. The coins are set during play and before the win, which is when the completed
    // screen takes its amount from them.
    void WinWithCoins(int coins) {
        EnterPlay();
        AddGuy();
        StartPlaying();
        QvPlayerData::set_collectedCoins(coins);
        run->LevelCompleted();
    }
    LevelCompletedScreen& Completed() { return *LevelCompletedScreen::view(); }

    RecordingLeaderBoard* board = nullptr;
};

// No unit is added in this test, so the level is lost by itself soon after play starts.
TEST_F(ScreenRoadTest, StartScreenThenPlayThenGameOverRetriesAfterOneSecond) {
    EnterPlay();
    ClassicScreen& start = *ClassicScreen::view();
    EXPECT_TRUE(start.active());
    EXPECT_EQ(start.LevelText(), "Level 1");
    EXPECT_TRUE(start.BoostShown()) << "a video is available";
    EXPECT_FALSE(start.BoostWithGemsShown()) << "the gem offer is off remotely";
    EXPECT_FALSE(start.BannerShown()) << "level 1 has no banner";
    EXPECT_TRUE(GameScreen::view()->TutorialHandShown());
    EXPECT_FALSE(GameScreen::view()->RestartShown());

    StartPlaying();
    EXPECT_FALSE(start.active());
    EXPECT_TRUE(GameScreen::view()->active());
    EXPECT_TRUE(GameScreen::view()->RestartShown());

    // The crowd is gone: the revive offer shows first and counts down; declined, the level is
    // lost.
    StepSeconds(1.1);
    ASSERT_EQ(run->state, GameState::gameover);
    EXPECT_TRUE(revive->active());
    EXPECT_FALSE(GameOverScreen::view()->active());
    GameOverScreen& over = *GameOverScreen::view();
    StepSeconds(3);
    EXPECT_TRUE(revive->active()) << "the countdown has not run out";
    // Declined while the countdown is still running; the game-over screen has to follow within the
    // call, as no frame is stepped before the check.
    revive->Decline();
    ASSERT_TRUE(over.active());
    EXPECT_TRUE(revive->alreadyUse);
    EXPECT_FALSE(over.RetryShown());

    run->ClickScreen();
    EXPECT_EQ(run->state, GameState::gameover) << "no retry before the button shows";
    // The samples at 0.9 s and 1.05 s enclose the one-second delay of the retry button.
    StepSeconds(0.9);
    EXPECT_FALSE(over.RetryShown());
    StepSeconds(0.15);
    EXPECT_TRUE(over.RetryShown());
    EXPECT_EQ(over.BackShown(), !QvGameManager::PreserveOriginalGame())
        << "a back button in the newer meta only";

    run->ClickScreen();
    EXPECT_EQ(run->state, GameState::mainMenu);
    EXPECT_FALSE(over.active());
    // The mark on the revive offer is cleared with the next level, which is looked at one frame
    // after the click.
    Step();
    EXPECT_FALSE(revive->alreadyUse) << "the next level offers the revive again";
}

// Follows the decline from the win to the final tap. Both starting values are read before the win,
// so the differences hold all that this win adds.
TEST_F(ScreenRoadTest, DeclinedWheelBanksAtOnceRaisesTheLevelOnceAndLeadsOn) {
    const int levelBefore = QvPlayerData::level();
    const int gemsBefore = QvPlayerData::coins();
    WinWithCoins(12);
    LevelCompletedScreen& done = Completed();
    EXPECT_EQ(done.GemsText(), "12");
    EXPECT_FALSE(done.active()) << "hidden until the interstitial is over";

    // Long enough for the delayed show, which had not happened right after the win.
    StepSeconds(1.25);
    ASSERT_TRUE(done.active());
    EXPECT_TRUE(wheel->IsShown());
    EXPECT_EQ(done.LevelText(), "Level 1 completed");
    EXPECT_FALSE(GameScreen::view()->active());
    EXPECT_EQ(QvPlayerData::level(), levelBefore) << "the wheel's road raises the level";

    // No thanks.
    StepSeconds(1.55);
    // No frame is stepped between this call and the checks below: the 12 gems, the new level and
    // its single event all have to come from the call itself.
    wheel->CancelButtonTapped();
    EXPECT_FALSE(wheel->IsShown());
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore + 12);
    EXPECT_EQ(done.GemsText(), "12");
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1);
    EXPECT_EQ(Count("Level.LevelUp"), 1);

    // The board is up 0.25 s after the decline, the tap target is not. It has to appear within a
    // further 1.8 s, and until then a click leaves the state as it is.
    StepSeconds(0.25);
    EXPECT_TRUE(done.leaderBoard.Get()->active());
    EXPECT_EQ(board->climbs, (std::vector<std::pair<int, int>>{{0, 1}}))
        << "troops survived, before and after";
    EXPECT_FALSE(done.TapShown());
    run->ClickScreen();
    EXPECT_EQ(run->state, GameState::levelCompleted) << "no tap target yet";
    StepSeconds(1.8);
    ASSERT_TRUE(done.TapShown());
    run->ClickScreen();
    EXPECT_FALSE(done.active());
    // Compared again because the tap that leads on must not raise the level a second time.
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1);
}

// One way through the reward timeline, with the gems it should bank and the time by which they
// have to be there.
struct RewardRoad {
    const char* name;
    bool videoAvailable;
    float wheelMultiplier; // 0: the wheel is not taken
    bool videoSucceeds;
    int expectedGems;
    double bankedBy; // seconds after the interstitial
};

class RewardRoadTest : public ScreenRoadTest, public testing::WithParamInterface<RewardRoad> {};

TEST_P(RewardRoadTest, BanksTheGemsAndRaisesTheLevelOnce) {
    const RewardRoad& road = GetParam();
    videoAvailable = road.videoAvailable;
    videoSucceeds = road.videoSucceeds;
    // Read before the win, so that gems banked too early would show up in the check for nothing
    // banked at once.
    const int levelBefore = QvPlayerData::level();
    const int gemsBefore = QvPlayerData::coins();
    WinWithCoins(10);
    StepSeconds(1.25);
    LevelCompletedScreen& done = Completed();
    ASSERT_TRUE(done.active());
    EXPECT_EQ(wheel->IsShown(), road.videoAvailable);
    if (road.wheelMultiplier > 0) {
        // Set on the label before the tap, so the wheel finds the row's value when it stops under
        // the arrow.
        wheelLabel->multiplier = road.wheelMultiplier;
        wheel->BonusButtonTapped();
    }
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore) << "nothing banked at once";
    // Without a video the gems are due about a second after the screen appears; after the wheel's
    // tap they are due within 0.1 s.
    StepSeconds(road.bankedBy);
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore + road.expectedGems);
    EXPECT_EQ(QvPlayerData::earnedCoins, road.expectedGems);
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1);
    // Covers the later steps of the timeline, in which a second raise could happen, and the
    // appearance of the tap target.
    StepSeconds(3);
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1) << "raised once, whatever runs later";
    EXPECT_EQ(Count("Level.LevelUp"), 1);
    EXPECT_TRUE(done.TapShown());
}

// All rows win 10 coins. The taken wheel gives 10 times 3 = 30; a failed video falls back to the
// plain 10 and still raises the level.
INSTANTIATE_TEST_SUITE_P(Roads, RewardRoadTest,
                         testing::Values(RewardRoad{"NoVideo", false, 0, true, 10, 1.05},
                                         RewardRoad{"WheelTaken", true, 3, true, 30, 0.1},
                                         RewardRoad{"WheelVideoFails", true, 3, false, 10, 0.1}),
                         [](const testing::TestParamInfo<RewardRoad>& param) { return param.param.name; });

// Hides the screen at two points of its timeline, before it appears and after the gems are banked,
// because each point cancels something different.
TEST_F(ScreenRoadTest, HidingCancelsTheDelayedShowAndTheNextButtonOnly) {
    WinWithCoins(5);
    LevelCompletedScreen& done = Completed();
    // The win has only scheduled the show at this point. The 1.5 s that follow exceed the 1.25 s
    // in which it appears elsewhere.
    done.Hide();
    StepSeconds(1.5);
    EXPECT_FALSE(done.active()) << "the delayed show was cancelled";

    // Hidden once the gems are banked: the leaderboard still shows, the tap target never does.
    videoAvailable = false;
    // With no video there is no wheel, so the gems are banked after a delay and not by a tap.
    done.Show();
    StepSeconds(1.25);
    ASSERT_TRUE(done.active());
    const int gemsBefore = QvPlayerData::coins();
    StepSeconds(1.0);
    ASSERT_EQ(QvPlayerData::coins(), gemsBefore + 5);
    // Falls between the banking and the leaderboard, which is still due within the next 0.2 s.
    done.Hide();
    StepSeconds(0.2);
    EXPECT_TRUE(done.leaderBoard.Get()->active());
    // Ends 2.2 s after the hide, later than the 2.05 s within which the tap target follows a
    // declined wheel.
    StepSeconds(2);
    EXPECT_FALSE(done.TapShown());
}

} // namespace
