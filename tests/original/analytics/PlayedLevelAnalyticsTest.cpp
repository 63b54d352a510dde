// The analytics of a played level, read back from the publisher SDK's JSON lines: the run loop
// of the game scene with the game's run services, the original game's front and its analytics.
#include "level/run/GameRunServices.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "original/standin/OriginalGameStandIn.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TrackingConverters.h"
#include "tests/level/run/RunLoopFixture.h"

namespace {

// Plays levels through the run loop and checks the lines the analytics write to the SDK's file, so
// the run services, the front and the manager are tested together.
class PlayedLevelAnalyticsTest : public level_test::RunLoopTest {
protected:
    void BeforeScene() override {
        Create("RunServices")->AddComponent<Level::GameRunServices>();
        platform::Object* front = Create("Original");
        front->AddComponent<Original::OriginalGameStandIn>();
        analytics = front->AddComponent<Original::QvAnalyticsManager>();
        // The day is pinned to a fixed number so that the day keys and new-day events don't depend
        // on the real clock.
        analytics->today = [] { return 3000; };
        // Level indexes count from zero and the reports from one, so index 4 is expected as level
        // 5 below.
        QvPlayerData::set_levelIndex(4);
        QvPlayerData::set_collectedCoins(0);
        QvPlayerData::set_collectedLateCoins(0);
    }
    void TearDown() override {
        // The player data is reached through static setters and outlives the fixture, so each
        // value set in BeforeScene is put back before the next test can read it.
        QvPlayerData::set_levelIndex(0);
        QvPlayerData::set_collectedCoins(0);
        QvPlayerData::set_collectedLateCoins(0);
        RunLoopTest::TearDown();
    }
    std::vector<nlohmann::json> Events(std::string_view name) {
        std::vector<nlohmann::json> out;
        // A line without an "event" field reads as an empty name and is passed over. A matching
        // line must have "params", as at() throws without it.
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == name) out.push_back(line.at("params"));
        return out;
    }

    Original::QvAnalyticsManager* analytics = nullptr;
};

TEST_F(PlayedLevelAnalyticsTest, AWonLevelReportsItsStartAndItsEnd) {
    AddGuy();
    AddGuy();
    // Counted before the level starts on purpose: the start has to clear it, or it would leak into
    // this level's record.
    GameStats::RvUsed();
    StartPlaying();
    EXPECT_EQ(GameStats::level().rvs_used, 0) << "the level's counters start again";
    // These come after the start, so they belong to this level and make up the counts of one in
    // the finish record.
    GameStats::EgpUsed();
    GameStats::FreezeUsed();
    QvPlayerData::set_collectedCoins(7);
    QvPlayerData::set_collectedLateCoins(2);
    run->LevelCompleted();

    const auto started = Events("game_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], "5");
    EXPECT_EQ(started[0]["levelMoves"], 0) << "no spawner in this scene";
    EXPECT_EQ(started[0]["additionalMovesGranted"], 0);
    const nlohmann::json& context = started[0]["eventContextProperties"];
    EXPECT_EQ(context["hero_used"], "none0");
    // Compared with the live player data rather than fixed numbers, because this fixture doesn't
    // set the powers itself.
    EXPECT_EQ(context["attack"], QvPlayerData::attack());
    EXPECT_EQ(context["defence"], QvPlayerData::defense());
    EXPECT_EQ(context["raid"], QvPlayerData::RaidAttack());

    const auto finished = Events("game_finished");
    ASSERT_EQ(finished.size(), 1u);
    const nlohmann::json& record = finished[0];
    EXPECT_EQ(record["status"], true);
    EXPECT_EQ(record["level"], "5");
    EXPECT_EQ(record["gameEndReason"], "complete");
    EXPECT_EQ(record["nbInGameBoostersUsed"], 1);
    EXPECT_EQ(record["egpsUsed"], 1);
    EXPECT_EQ(record["egpsRvUsed"], 1);
    // The gems are both kinds of collected coins added up: 7 + 2 = 9.
    EXPECT_EQ(record["eventContextProperties"]["reward"], "gems:9,units:2");
    EXPECT_EQ(record["eventContextProperties"]["hero_used"], "none0");

    // The first level start of the install wrote the day keys and found no new day.
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("installDay"), 3000);
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("lastDay"), 3000);
    EXPECT_TRUE(Events("custom_event").empty());
}

TEST_F(PlayedLevelAnalyticsTest, ALostLevelEndsAsFailAndASurvivalEndIsCounted) {
    views.reviveUsed = true;
    StartPlaying();
    run->GameOver();
    const auto finished = Events("game_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["status"], false);
    EXPECT_EQ(finished[0]["gameEndReason"], "fail");
    // Both coin counters were zeroed in BeforeScene, so the reward must still be written out with
    // zeros rather than be left empty.
    EXPECT_EQ(finished[0]["eventContextProperties"]["reward"], "gems:0,units:0");

    Level::IRunServices::Get().AnalyticsSurvivalModeEnd(7);
    Level::IRunServices::Get().AnalyticsSurvivalModeEnd(12);
    const auto custom = Events("custom_event");
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[1]["name"], "survival_mode_end");
    // The second event carries the number passed with its own call, while sm_count has grown to 2
    // because it counts the ends sent so far. The level is a number here, though game_finished
    // sends it as text.
    EXPECT_EQ(custom[1]["eventProperties"]["max_level_achieved"], 12);
    EXPECT_EQ(custom[1]["eventProperties"]["sm_count"], 2);
    EXPECT_EQ(custom[1]["eventProperties"]["level"], 5);
}

TEST_F(PlayedLevelAnalyticsTest, ALevelStartOnTheNextDayIsANewDayForThePowersToo) {
    // This first start writes day 3000 as the install day. Without it the later start would be the
    // first one and send no new day.
    StartPlaying();
    run->GameOver();
    run->ResetLevel();
    Step();
    // Changed only after the reset and a step, so the second start is the one that sees the new
    // day: 3001 - 3000 = day 1.
    analytics->today = [] { return 3001; };
    StartPlaying();
    EXPECT_EQ(powers.days, 1) << "the powers' Days missions";
    const auto custom = Events("custom_event");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]["name"], "NewDay");
    EXPECT_EQ(custom[0]["eventProperties"]["day"], 1);
}

} // namespace
