// The run loop's services of the real game: bound while the component lives, forwarding to the
// haptics component, the quality governor (and through it the terrain's bushes) and analytics.
#include "level/run/GameRunServices.h"
#include "level/props/HapticManager.h"
#include "level/terrain/Poly.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TrackingConverters.h"
#include "shell/quality/OptimizeFPS.h"
#include "tests/level/run/RunLoopFixture.h"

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
    std::vector<nlohmann::json> Events(std::string_view name) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == name) out.push_back(line.at("params"));
        return out;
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

TEST_F(GameRunServicesTest, TapReportsTheLevelStartAndRestartsTheLevelCounters) {
    GameStats::RvUsed();
    QvPlayerData::set_levelIndex(4);
    StartPlaying();
    EXPECT_EQ(GameStats::level().rvs_used, 0);
    const auto started = Events("game_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], "5");
    EXPECT_EQ(started[0]["eventContextProperties"]["attack"], QvPlayerData::attack());
}

TEST_F(GameRunServicesTest, SurvivalEndCountsTheRunsAndReportsThem) {
    QvPlayerData::set_levelIndex(9);
    bound->AnalyticsSurvivalModeEnd(7);
    bound->AnalyticsSurvivalModeEnd(12);
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt(Level::GameRunServices::kSurvivalEndTotalKey), 2);
    const auto custom = Events("custom_event");
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[1]["name"], "survival_mode_end");
    EXPECT_EQ(custom[1]["eventProperties"]["max_level_achieved"], 12);
    EXPECT_EQ(custom[1]["eventProperties"]["sm_count"], 2);
    EXPECT_EQ(custom[1]["eventProperties"]["level"], 10);
}

} // namespace
} // namespace level_test
