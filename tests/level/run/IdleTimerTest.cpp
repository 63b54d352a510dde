// The idle time-out of a running level: the window after 15 s without touch or camera movement,
// what holds the count at 0, when it never fires, and the restart in self-play.
#include "framework/commons/TouchManager.h"
#include "tests/level/run/RunLoopFixture.h"

#include "platform/physics/SimpleColliders.h"

using Level::RunView;
using level_test::RunLoopTest;

class IdleTimerTest : public RunLoopTest {
protected:
    void BeforeScene() override {
        touch = Create("Touch")->AddComponent<LudrekVantorel::Commons::Controls::TouchManager>();
    }
    void SetUp() override {
        RunLoopTest::SetUp();
        AddGuy(); // keeps the lose tests quiet
    }
    LudrekVantorel::Commons::Controls::TouchManager* touch = nullptr;
};

TEST_F(IdleTimerTest, WindowShowsAfterFifteenIdleSecondsAndStaysUntilResumed) {
    StartPlaying();
    StepSeconds(14.9);
    EXPECT_FALSE(views.IsShown(RunView::TimeOutWindow));
    StepSeconds(0.2);
    EXPECT_TRUE(views.IsShown(RunView::TimeOutWindow));
    EXPECT_FALSE(Digging());
    EXPECT_EQ(run->state, GameState::game);

    idle->StartCountdown(); // the window's continue button
    EXPECT_FALSE(views.IsShown(RunView::TimeOutWindow));
    EXPECT_TRUE(Digging());
    EXPECT_FLOAT_EQ(idle->timePassed(), 0);
}

TEST_F(IdleTimerTest, HeldFingerAndMovingCameraKeepTheCountAtZero) {
    StartPlaying();
    touch->OnTouchDown.Raise();
    StepSeconds(20);
    EXPECT_FLOAT_EQ(idle->timePassed(), 0);
    touch->OnTouchUp.Raise();
    camera.sleeping = false;
    StepSeconds(20);
    EXPECT_FLOAT_EQ(idle->timePassed(), 0);
    camera.sleeping = true;
    StepSeconds(1);
    EXPECT_GT(idle->timePassed(), 0.9f);
}

TEST_F(IdleTimerTest, NeverFiresAfterTheFinishLineOrInSurvival) {
    StartPlaying();
    auto* line = Create("Finish")->AddComponent<platform::physics::BoxCollider2D>();
    level_test::FakeGuyPool pool;
    pool.byCollider[line] = level.good.front();
    end->OnFinishLine(*line);
    StepSeconds(20);
    EXPECT_FALSE(views.IsShown(RunView::TimeOutWindow));

    end->Init();
    QvGameManager::isSurvival = true;
    idle->StartCountdown();
    StepSeconds(20);
    EXPECT_FALSE(views.IsShown(RunView::TimeOutWindow));
}

TEST_F(IdleTimerTest, SelfPlayRestartsAnIdleLevel) {
    StartPlaying();
    host.selfPlaying = true;
    idle->StopCountdown();
    run->state = GameState::game;
    idle->StartCountdown();
    journal.clear();
    // Self-play digs but never touches: the idle count runs out in state game.
    StepSeconds(15.2);
    EXPECT_FALSE(views.IsShown(RunView::TimeOutWindow));
    EXPECT_EQ(Count("Original.LevelFinished 1"), 1) << "the restart reports a quit";
    EXPECT_EQ(Count("Level.Build 0"), 1);
}
