// The run loop's services of the real game: bound while the component lives, forwarding to the
// haptics component, the quality governor (and through it the terrain's bushes) and analytics.
#include "level/run/GameRunServices.h"
#include "level/props/HapticManager.h"
#include "level/terrain/Poly.h"
#include "shell/player/QvPlayerData.h"
#include "shell/quality/OptimizeFPS.h"
#include "tests/level/run/RunLoopFixture.h"

#include <algorithm>

namespace level_test {
namespace {

// The run loop with the real services in place of the fakes: the governor and the haptics
// component come before the run loop in the scene, as in the game scene.
class GameRunServicesTest : public RunLoopTest {
protected:
    void BeforeScene() override {
        governor = Create("Quality")->AddComponent<OptimizeFPS>();
        governor->lowEndDevice = [] { return false; };
        haptics = Create("Haptics")->AddComponent<HapticManager>();
        bound = Create("RunServices")->AddComponent<Level::GameRunServices>();
    }
    void TearDown() override {
        QvPlayerData::set_levelIndex(0); // the other run-loop tests build level 0
        RunLoopTest::TearDown();
        Delvo::Poly::SetBushesAllowed(true);
        QvGameManager::isSurvival = false;
    }
    // The governor's average at `fps` with enough frames counted to judge it.
    void MeasuredRate(float fps) {
        governor->counter = OptimizeFPS::kFramesBeforeStepping;
        governor->fps = fps;
    }

    OptimizeFPS* governor = nullptr;
    HapticManager* haptics = nullptr;
    Level::GameRunServices* bound = nullptr;
};

TEST_F(GameRunServicesTest, IsTheRunLoopsServicesWhileItLives) {
    EXPECT_EQ(&Level::IRunServices::Get(), bound);
    EXPECT_FALSE(bound->LevelOverride().changed);
    Engine().Destroy(&bound->GetObject());
    Step();
    EXPECT_NE(&Level::IRunServices::Get(), static_cast<Level::IRunServices*>(&services)) << "the null set";
    haptics->SetEnabled(false);
    run->ResetLevel();
    Step();
    EXPECT_FALSE(haptics->Enabled()) << "nothing forwards once it is gone";
}

TEST_F(GameRunServicesTest, LevelSetUpStartsTheGovernorAndSwitchesHapticsOn) {
    EXPECT_TRUE(logs.Contains("OptimizeFPS.StartLevel()")) << "the scene's first level set-up";
    haptics->SetEnabled(false);
    logs.Clear();
    MeasuredRate(40);
    run->ResetLevel();
    Step();
    EXPECT_TRUE(logs.Contains("OptimizeFPS.StartLevel()"));
    EXPECT_EQ(governor->quality, OptimizeFPS::Quality::Low);
    EXPECT_TRUE(haptics->Enabled());
}

TEST_F(GameRunServicesTest, GameOverSwitchesHapticsOff) {
    StartPlaying();
    views.reviveUsed = true;
    run->GameOver();
    EXPECT_FALSE(haptics->Enabled());
}

TEST_F(GameRunServicesTest, BushesFollowTheQualityAfterEachSetUp) {
    const struct {
        float fps;
        bool bushes;
    } steps[] = {{40, false}, {40, false}, {65, true}, {65, true}};
    for (const auto& step : steps) {
        MeasuredRate(step.fps);
        bound->QualityStartLevel();
        EXPECT_EQ(Delvo::Poly::BushesAllowed(), step.bushes)
            << OptimizeFPS::QualityName(governor->quality) << " at " << step.fps;
    }
}

TEST_F(GameRunServicesTest, LightImpactIsQueuedOnTheHapticsComponent) {
    bound->VibrateLightImpact();
    EXPECT_TRUE(haptics->Pending());
    EXPECT_EQ(haptics->PendingPreset(), HapticManager::Preset::LightImpact);
}

// The records themselves are the original game's analytics front's (its own tests).
TEST_F(GameRunServicesTest, LevelStartAndSurvivalEndGoToTheOriginalGamesAnalytics) {
    StartPlaying();
    bound->AnalyticsSurvivalModeEnd(12);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Original.LevelStart"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Original.SurvivalModeEnd 12"), 1);
}

} // namespace
} // namespace level_test
