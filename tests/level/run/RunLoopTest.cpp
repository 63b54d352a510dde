// The run loop's road through one level: set-up, tap, the lose and win tests, the revive branch,
// rebuilds at the end of the frame and the tap dispatcher.
#include "framework/di/DiContainer.h"
#include "shell/flow/FlowSignals.h"
#include "shell/monetization/Brindle.h"
#include "tests/level/run/RunLoopFixture.h"

#include "platform/physics/SimpleColliders.h"

using Level::RunView;
using level_test::RunLoopTest;

namespace {
// Gives a final line crossing a real collider to pass. The object hangs below the given parent, so
// it goes away with the level end that the tests use as parent.
platform::physics::Collider2D& LineCollider(platform::Object& parent) {
    platform::Object* line = platform::Engine::Get().CreateObject("Line", &parent);
    return *line->AddComponent<platform::physics::BoxCollider2D>();
}
} // namespace

TEST_F(RunLoopTest, SceneStartBuildsOnceAndTheTapStartsPlay) {
    // The first frame (in SetUp) cleared and built level 0 and waits for the tap.
    EXPECT_EQ(run->state, GameState::mainMenu);
    // The run loop is reached both by its own type and through the flow's interface, and both must
    // lead to the same component.
    EXPECT_EQ(QvGameManager::Instance(), run);
    EXPECT_EQ(Game::IRunLoop::Instance(), run);
    EXPECT_FALSE(idle->counting());
    EXPECT_EQ(powers.levelsStarted, 1);

    // A tap in the main menu is ignored while the label is hidden; the same tap succeeds below
    // once it is shown.
    views.tapLabel = false;
    run->ClickScreen();
    EXPECT_EQ(run->state, GameState::mainMenu) << "no tap label, no start";

    views.tapLabel = true;
    StartPlaying();
    EXPECT_TRUE(views.IsShown(RunView::GameScreen));
    EXPECT_FALSE(views.IsShown(RunView::ClassicScreen));
    EXPECT_EQ(Count("Analytics.LevelStart"), 1);
    EXPECT_TRUE(idle->counting());
    EXPECT_TRUE(Digging());
}

TEST_F(RunLoopTest, EmptyCrowdLosesOnlyAfterMoreThanOneSecond) {
    visibility->_maxOffscreenSeconds = 100; // only the empty-crowd rule here
    // With the revive marked as used, the loss goes straight to the game over screen.
    views.reviveUsed = true;
    StartPlaying();
    // At about 60 frames a second, 55 frames stay just under one second and the next 7 take the
    // total to 62, just over it.
    Step(55);
    EXPECT_EQ(run->state, GameState::game);
    Step(7);
    EXPECT_EQ(run->state, GameState::gameover);
    EXPECT_EQ(Count("Original.LevelFinished 0"), 1);
    EXPECT_TRUE(views.IsShown(RunView::GameOverScreen));
    EXPECT_FALSE(Digging());
    EXPECT_FALSE(run->paused) << "the interstitial completes inside its request";
}

TEST_F(RunLoopTest, InvisibleCrowdLosesTheLevel) {
    views.reviveUsed = true;
    level_test::FakeGuy* guy = AddGuy(/*visible=*/true);
    StartPlaying();
    // Two seconds would be twice the limit if the time were counted; a visible unit prevents that.
    Step(120);
    EXPECT_EQ(run->state, GameState::game) << "one visible unit keeps the count at 0";
    EXPECT_FLOAT_EQ(visibility->TimePassed(), 0);
    // The unit stays in the list, so the crowd is not empty and only the visibility rule can lose
    // the level from here.
    guy->visible = false;
    Step(60);
    EXPECT_EQ(run->state, GameState::game);
    Step(2);
    EXPECT_EQ(run->state, GameState::gameover);
}

TEST_F(RunLoopTest, ReviveOfferComesFirstThenTheGameOverPath) {
    AddGuy(/*visible=*/false);
    StartPlaying();
    // Seventy frames exceed the one-second limit. The state already reads gameover during the
    // revive offer, so the state alone does not tell the two screens apart.
    Step(70);
    ASSERT_EQ(run->state, GameState::gameover);
    EXPECT_TRUE(views.IsShown(RunView::ReviveScreen));
    EXPECT_FALSE(views.IsShown(RunView::GameOverScreen));
    EXPECT_EQ(Count("Original.LevelFinished 0"), 0) << "nothing reported until the revive is declined";
    EXPECT_TRUE(Digging());

    // Declined: the revive screen marks itself used and calls GameOver again.
    views.reviveUsed = true;
    // The same method now takes its other branch because reviveUsed is set, and only this second
    // call reports the loss.
    run->GameOver();
    EXPECT_EQ(Count("Original.LevelFinished 0"), 1);
    EXPECT_TRUE(views.IsShown(RunView::GameOverScreen));
    EXPECT_FALSE(Digging());
    EXPECT_FALSE(services.haptics);
}

TEST_F(RunLoopTest, LevelEndWinsOnlyInTheOriginalGameOrSurvival) {
    struct Case {
        bool preserveOriginalGame;
        bool survival;
        GameState expected;
    };
    // A final line crossing wins in the first case through the original game and in the third
    // through survival. In the middle case neither holds, so play simply goes on.
    for (Case c : {Case{true, false, GameState::levelCompleted}, Case{false, false, GameState::game},
                   Case{false, true, GameState::levelCompleted}}) {
        SCOPED_TRACE(testing::Message()
                     << "preserve " << c.preserveOriginalGame << " survival " << c.survival);
        Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = c.preserveOriginalGame;
        run->ResetLevel();
        // The reset leaves the build for the end of the frame. This step carries it out and brings
        // back the main menu, which StartPlaying needs.
        Step();
        // Set after the build, so the level is always built in the normal mode and only play and
        // its end see survival.
        QvGameManager::isSurvival = c.survival;
        // The fake level keeps its units across rebuilds. Without this the third case would hold
        // six units instead of two.
        level.good.clear();
        AddGuy();
        AddGuy();
        StartPlaying();
        journal.clear();
        end->OnFinalLine(LineCollider(end->GetObject()));
        // The crossing alone does not change the state; the run loop picks it up in its next
        // frame.
        Step();
        EXPECT_EQ(run->state, c.expected);
        if (c.expected != GameState::levelCompleted) continue;
        EXPECT_EQ(Count("Original.LevelFinished 3"), 1);
        EXPECT_EQ(Count(c.survival ? "Show SurvivalLevelCompletedScreen" : "Show LevelCompletedScreen"), 1);
        if (!c.survival) {
            // Two units were added and none was lost, so two remain.
            EXPECT_EQ(gameInfo.RemainingUnitCount, 2);
        }
    }
}

TEST_F(RunLoopTest, LoseAndWinInOneFrameEndTheLevelOnce) {
    views.reviveUsed = true;
    int completed = 0;
    run->onLevelCompleted.Add([&] { ++completed; });
    AddGuy();
    StartPlaying();
    // Two seconds of play pass with a unit present. The level is then lost one frame after the
    // list is cleared, so the one-second wait does not start afresh when the crowd empties.
    Step(120);
    // The last unit is gone and one crosses the final line before the next frame's tests.
    level.good.clear();
    end->OnFinalLine(LineCollider(end->GetObject()));
    // Both endings are due in this one frame. The loss is taken, and the win must then neither
    // fire onLevelCompleted nor report a second result.
    Step();
    EXPECT_EQ(run->state, GameState::gameover);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Count("Original.LevelFinished 3"), 0);
    EXPECT_EQ(Count("Original.LevelFinished 0"), 1);
}

TEST_F(RunLoopTest, ResetsInOneFrameBuildOnceAtTheEndOfTheFrame) {
    run->ResetLevel();
    run->ResetLevel();
    EXPECT_EQ(Count("Level.Clear"), 2) << "each reset clears at once";
    EXPECT_EQ(Count("Level.Build 0"), 0);
    EXPECT_EQ(run->state, GameState::mainMenu);
    // Three frames rather than one show that the two requests were merged and that no second build
    // follows later.
    Step(3);
    EXPECT_EQ(Count("Level.Build 0"), 1);

    run->HideUpgradeScreen();
    EXPECT_EQ(run->state, GameState::loading) << "the upgrade path reads loading until the build";
    Step();
    EXPECT_EQ(run->state, GameState::mainMenu);
    // One build from the two resets and one from the upgrade path make two.
    EXPECT_EQ(Count("Level.Build 0"), 2);
}

TEST_F(RunLoopTest, TapsDispatchByState) {
    int endSignals = 0;
    hub.Get<Signals::GameModeEndSignal>().AddListener(this, [&](const Signals::GameMode&) { ++endSignals; });
    for (GameState ignored : {GameState::game, GameState::loading, GameState::raiding}) {
        run->state = ignored;
        // Cleared for each state, so a journal entry can only come from the tap that follows.
        journal.clear();
        run->ClickScreen();
        EXPECT_EQ(run->state, ignored);
        EXPECT_TRUE(journal.empty()) << ToString(ignored);
    }
    EXPECT_EQ(endSignals, 0);

    run->state = GameState::gameover;
    // The end signal goes out on every tap in this state, even while the hidden button keeps the
    // level from restarting.
    views.retryButton = false;
    run->ClickScreen();
    EXPECT_EQ(endSignals, 1);
    EXPECT_EQ(run->state, GameState::gameover) << "the retry button is still hidden";
    views.retryButton = true;
    run->ClickScreen();
    EXPECT_EQ(endSignals, 2);
    EXPECT_EQ(run->state, GameState::mainMenu);
    Step();
    // The journal was last cleared in the loop above, so this one build belongs to the tap that
    // was accepted.
    EXPECT_EQ(Count("Level.Build 0"), 1);
}

TEST_F(RunLoopTest, SelfPlayStartsDigsAndReplays) {
    host.selfPlaying = true;
    // A visible unit keeps the lose tests from ending the level during the more than four seconds
    // that follow.
    AddGuy();
    Step(240);
    EXPECT_EQ(run->state, GameState::game) << "started on a multiple of 240 frames";
    // Thirty frames span about three strokes; asking for at least two leaves room for where the
    // first one falls.
    Step(30);
    EXPECT_GE(powers.grassSteps, 2) << "a dig stroke every tenth frame in state game";
    run->state = GameState::upgrade;
    // Ten frames are sure to include a tenth frame, whatever the frame count is at this point.
    Step(10);
    EXPECT_EQ(Count("Level.Build 0"), 1) << "the upgrade screen is closed and the level rebuilt";
}

TEST_F(RunLoopTest, InstanceReadsNoneOnceTheRunLoopIsGone) {
    // The level end and the idle timer sit on the same object, so destroying it must clear their
    // instances too.
    Engine().Destroy(&run->GetObject());
    Step();
    EXPECT_EQ(QvGameManager::Instance(), nullptr);
    EXPECT_EQ(Game::IRunLoop::Instance(), nullptr);
    EXPECT_EQ(LevelEndManager::Instance(), nullptr);
    EXPECT_EQ(IdleTimer::Instance(), nullptr);
}

TEST_F(RunLoopTest, ContainerFilesTheRunLoopAsTheFlowsRunLoop) {
    Corvane::InjectionFramework::DiContainer container;
    container.RegisterInstance(*run);
    // The cast matters: the interface part of an object can lie at another address than the object
    // itself, so both sides are compared as the interface.
    EXPECT_EQ(&container.Get<Game::IRunLoop>(), static_cast<Game::IRunLoop*>(run));
}
