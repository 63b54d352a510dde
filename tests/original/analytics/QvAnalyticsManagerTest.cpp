// The analytics front on its own: day numbers at their boundaries, the day bookkeeping over
// first starts, next days, gaps and a clock set back, the leaderboard milestones, the city
// counters, the custom events' fields and the filtered item transactions, read back from the
// JSON lines of both analytics services.
#include "original/analytics/QvAnalyticsManager.h"
#include "original/analytics/DayNumber.h"
#include "platform/services/DesignAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <algorithm>
#include <ctime>
#include <utility>

using namespace std::chrono;
using Original::QvAnalyticsManager;
using platform::storage::PlayerPrefs;

namespace {

TEST(DayNumberTest, CountsLocalCalendarDaysFromTheLastDayOfOctober2018) {
    // The count follows real calendar lengths: 31 October 2019 is 365, and 1 March 2020 is 122
    // days later at 487, the leap day included. The day before the start gives -1, so earlier
    // dates go negative instead of stopping at 0.
    const std::pair<year_month_day, int> cases[] = {
        {2018y / October / 31, 0},   {2018y / November / 1, 1}, {2018y / December / 31, 61},
        {2019y / October / 31, 365}, {2020y / March / 1, 487},  {2018y / October / 30, -1},
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(Original::DayNumber(date), expected) << expected;
}

TEST(DayNumberTest, ALocalDayEndsAtLocalMidnight) {
    // Builds a moment from local clock time, so the expected day numbers hold in whatever time
    // zone the test runs.
    auto at = [](int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = 2019 - 1900;
        local.tm_mon = 0;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        // A negative value lets mktime work out whether daylight saving applies. Zero would claim
        // that it doesn't and could shift the time by an hour.
        local.tm_isdst = -1;
        return system_clock::from_time_t(std::mktime(&local));
    };
    // 31 December 2018 is day 61, so 1 January 2019 is 62 from its first minute to its last, and
    // the number changes only at the next midnight.
    EXPECT_EQ(Original::LocalDayNumber(at(1, 0, 0)), 62);
    EXPECT_EQ(Original::LocalDayNumber(at(1, 23, 59)), 62);
    EXPECT_EQ(Original::LocalDayNumber(at(2, 0, 0)), 63);
}

// Stands in for the leaderboard. It keeps each growth call as its own entry, so a test sees both
// how often the bots grew and by how many days.
class FakeBots final : public Original::IDailyLeaderboard {
public:
    int GetLeaderboardPlace(int) override { return place; }
    void IncrementFakeScores(int days) override { growth.push_back(days); }
    // Starts one place worse than the value for having no best place, so a test that doesn't set a
    // place gets no milestone events mixed into its list.
    int place = Original::QvAnalyticsManager::kNoBestPlace + 1;
    std::vector<int> growth;
};

class Missions final : public Powers::IPowerManager {
public:
    void OnLevelCompleted() override {}
    void IncrementMissionProgress(int missionType, int amount) override {
        // Other mission types are ignored, so days holds only what the day change adds.
        if (missionType == 2) days += amount;
    }
    int days = 0;
};

// Runs the manager on a fake clock, leaderboard and mission list. The tests move the clock and
// then read back what reached the two analytics files and the stored keys.
class QvAnalyticsManagerTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Stored keys decide whether a start is the first one, so leftovers from another test
        // would turn a first start into a new day.
        PlayerPrefs::Reset();
        Powers::IPowerManager::SetInstance(&missions);
        analytics = Create("Analytics")->AddComponent<QvAnalyticsManager>();
        // The lambda reads the member at each call, so changing today is enough to move the
        // manager's clock.
        analytics->today = [this] { return today; };
        analytics->leaderboard = &bots;
        // Index 11 is reported as level 12, the number expected throughout these tests.
        QvPlayerData::set_levelIndex(11);
        QvPlayerData::set_totalCoinsEverCollected(0);
    }
    void TearDown() override {
        // The registered pointer leads to a member of this fixture, so it has to be cleared before
        // the fixture goes.
        Powers::IPowerManager::SetInstance(nullptr);
        QvPlayerData::set_levelIndex(0);
        QvPlayerData::set_totalCoinsEverCollected(0);
        SdkTest::TearDown();
        // Comes after the base tear-down so that keys written while the objects go are wiped as
        // well.
        PlayerPrefs::Reset();
    }
    // The custom events' names and parameters, in order.
    std::vector<nlohmann::json> Custom() {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == "custom_event") out.push_back(line.at("params"));
        return out;
    }
    std::vector<std::string> CustomNames() {
        std::vector<std::string> names;
        for (const nlohmann::json& event : Custom())
            names.push_back(event["name"]);
        return names;
    }
    // The design events, as name and value.
    std::vector<std::pair<std::string, double>> Design() {
        std::vector<std::pair<std::string, double>> out;
        // An event sent without a value reads as -1, which keeps it apart from a real value of 0
        // such as a day without new score.
        for (const nlohmann::json& line : ReadJsonLines(platform::services::DesignAnalytics::Get().File()))
            out.emplace_back(line["event"], line.value("value", -1.0));
        return out;
    }
    // Skips the first `from` events. Tests note the count before an action and pass it here to see
    // only what that action sent.
    std::vector<std::string> DesignNames(size_t from = 0) {
        std::vector<std::string> names;
        for (const auto& [name, value] : Design())
            names.push_back(name);
        // The start is limited to the list's size, so a `from` beyond the end gives an empty list
        // rather than an iterator out of range.
        return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
    }
    // A level start `days` after the last one.
    void PlayAfter(int days) {
        // Zero means another start on the same day, and a negative number sets the clock back.
        today += days;
        analytics->UpdateCurrentDay();
    }

    int today = 2900;
    FakeBots bots;
    Missions missions;
    QvAnalyticsManager* analytics = nullptr;
};

TEST_F(QvAnalyticsManagerTest, TheFirstStartWritesTheDayKeysAndIsNoNewDay) {
    analytics->UpdateCurrentDay();
    EXPECT_EQ(PlayerPrefs::GetInt("lastDay"), 2900);
    EXPECT_EQ(PlayerPrefs::GetInt("installDay"), 2900);
    EXPECT_EQ(PlayerPrefs::GetString("first_app_version"), Engine().App().version);
    EXPECT_EQ(analytics->day, 0);
    EXPECT_EQ(analytics->InstallDay(), 0) << "what the powers' unlock events read";
    // A repeated start on the install day must send no more than the first did, so the empty lists
    // below cover both starts.
    PlayAfter(0);
    EXPECT_TRUE(Custom().empty());
    EXPECT_TRUE(bots.growth.empty());
    EXPECT_EQ(missions.days, 0);
    EXPECT_TRUE(logs.Contains("day:0 level:12"));
}

TEST_F(QvAnalyticsManagerTest, EachNewDaySendsItsEventsOnceAndGrowsTheBotsByTheDaysPassed) {
    QvPlayerData::set_attack(4);
    QvPlayerData::set_defense(3);
    // Set before the first start, yet that start doesn't store it as yesterday's score: the whole
    // 500 shows up as the first new day's score-per-day.
    QvPlayerData::set_totalCoinsEverCollected(500);
    analytics->UpdateCurrentDay();

    PlayAfter(1);
    EXPECT_EQ(CustomNames(), std::vector<std::string>{"NewDay"});
    EXPECT_EQ(Custom()[0]["eventProperties"], (nlohmann::json{{"level", 12}, {"day", 1}}));
    const std::vector<std::pair<std::string, double>> dayOne{
        {"D1-level", 12}, {"D1-attack", 4}, {"D1-defence", 3}, {"D1-score", 500}, {"score-per-day", 500}};
    EXPECT_EQ(Design(), dayOne);
    EXPECT_EQ(bots.growth, std::vector<int>{1});
    EXPECT_EQ(missions.days, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("lastDay"), 2901);

    PlayAfter(0); // a second level the same day
    PlayAfter(5); // day 6, after five days away: one new day, no events of the days skipped
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"NewDay", "NewDay"}));
    EXPECT_EQ(Custom()[1]["eventProperties"]["day"], 6);
    // One call per new day with the days since the last one played: 2901 to 2906 passes 5 at once,
    // not five calls of 1.
    EXPECT_EQ(bots.growth, (std::vector<int>{1, 5}));
    // The missions count days played, so the five-day jump adds only 1, unlike the bots' growth.
    EXPECT_EQ(missions.days, 2);
    EXPECT_EQ(DesignNames().size(), dayOne.size() + 1) << "only score-per-day";
    // The total is still 500, the same as on the last new day, so the difference is 0. The event
    // is sent all the same.
    EXPECT_EQ(Design().back(), (std::pair<std::string, double>{"score-per-day", 0}));

    PlayAfter(1); // day 7 has the full set again
    const auto names = DesignNames();
    // Only the last five names are compared, since the list still holds the events of days 1 and
    // 6.
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"D7-level", "D7-attack", "D7-defence", "D7-score", "score-per-day"}));
}

TEST_F(QvAnalyticsManagerTest, TheDayTablesCoverDaysTwoThreeAndThirty) {
    analytics->UpdateCurrentDay();
    const std::pair<int, std::vector<std::string>> cases[] = {
        {2, {"D2-level", "D2-score"}}, {3, {"D3-level", "D3-score"}}, {30, {"D30-level", "D30-score"}}};
    for (const auto& [day, expected] : cases) {
        const size_t seen = Design().size();
        // The cases give day numbers since the install, so the step is the distance from the
        // current one: 2, then 1, then 27. They must stay in rising order, or the step would turn
        // the clock back.
        PlayAfter(day - analytics->day);
        ASSERT_EQ(analytics->day, day);
        std::vector<std::string> names = DesignNames(seen);
        // score-per-day comes with each new day whether or not the day has a table, so it is taken
        // out to leave the table's own events.
        names.erase(std::remove(names.begin(), names.end(), "score-per-day"), names.end());
        EXPECT_EQ(names, expected) << "day " << day;
    }
}

TEST_F(QvAnalyticsManagerTest, AClockSetBackIsNoNewDay) {
    analytics->UpdateCurrentDay();
    PlayAfter(3);
    PlayAfter(-2); // the clock goes back two days
    PlayAfter(1);  // still before the last day played
    EXPECT_EQ(CustomNames().size(), 1u);
    // The clock went 2903, 2901, 2902. The last day stays at the latest one played, which is what
    // keeps 2902 from counting as new.
    EXPECT_EQ(PlayerPrefs::GetInt("lastDay"), 2903);
    PlayAfter(2); // the day after the last one played
    EXPECT_EQ(CustomNames().size(), 2u);
    // 2904 is measured from 2903, so the bots grow by 1. Had the setback lowered the last day,
    // days already counted would be added again.
    EXPECT_EQ(bots.growth, (std::vector<int>{3, 1})) << "no day counted twice";
}

TEST_F(QvAnalyticsManagerTest, LeaderboardMilestonesComeOnceEachInOrder) {
    analytics->UpdateCurrentDay();
    QvPlayerData::set_totalCoinsEverCollected(9000);
    // Place 150 is outside the top 100, so it is stored as the best place but sends no milestone.
    bots.place = 150;
    PlayAfter(4); // day 4 has no design table
    EXPECT_EQ(PlayerPrefs::GetInt("my_best_place"), 150);
    EXPECT_EQ(DesignNames(), std::vector<std::string>{"score-per-day"});
    // The total is kept at each new day as the base for the next score-per-day.
    EXPECT_EQ(PlayerPrefs::GetInt("score_yesterday"), 9000);

    // The jump from 150 to 2 passes three limits in one day, and each sends its own event, from
    // the widest to the narrowest. The top-1 event must wait for place 1.
    bots.place = 2;
    PlayAfter(1);
    EXPECT_EQ(DesignNames(),
              (std::vector<std::string>{"score-per-day", "score-per-day", "leaderboard-top-100",
                                        "leaderboard-top-10", "leaderboard-top-3"}));
    // Indexes 0 and 1 are the score-per-day events of days 4 and 5, so index 2 is the first
    // milestone.
    EXPECT_EQ(Design()[2].second, 5) << "the day it happened";
    EXPECT_TRUE(logs.Contains("new best place:150 --> 2"));

    size_t seen = Design().size();
    QvPlayerData::set_totalCoinsEverCollected(12000);
    bots.place = 1;
    PlayAfter(1);
    // The score of the day is 12000 - 9000 = 3000. Reaching the first place sends the day number,
    // 6, and a second event with the total score. The limits passed earlier are not sent again.
    const std::vector<std::pair<std::string, double>> top{
        {"score-per-day", 3000}, {"leaderboard-top-1", 6}, {"leaderboard-top-1-score", 12000}};
    const auto design = Design();
    EXPECT_EQ(decltype(top)(design.begin() + static_cast<std::ptrdiff_t>(seen), design.end()), top);

    seen = Design().size();
    bots.place = 4; // a worse place is no milestone and keeps the best
    PlayAfter(2);   // day 8: no design table
    EXPECT_EQ(DesignNames(seen), std::vector<std::string>{"score-per-day"});
    EXPECT_EQ(PlayerPrefs::GetInt("my_best_place"), 1);
}

TEST_F(QvAnalyticsManagerTest, CityCountersSendTheirMilestones) {
    // Earlier spending is already stored, so the next call goes from 4000 to 25000 and passes
    // 5000, 10000 and 20000 together. The 10 after that passes no limit and sends nothing, but is
    // still added to the total.
    PlayerPrefs::SetInt("CitySpentGems", 4000);
    analytics->CitySpentGems(21000);
    analytics->CitySpentGems(10);
    // The first upgrade has an event name of its own and later ones share another. The stored
    // count of upgrades tells them apart.
    analytics->CityUpgraded();
    analytics->CityUpgraded();
    EXPECT_EQ(CustomNames(), (std::vector<std::string>{"CitySpent5000", "CitySpent10000", "CitySpent20000",
                                                       "CityUpgradeddFirstTime", "CityUpgraded"}));
    EXPECT_EQ(PlayerPrefs::GetInt("CitySpentGems"), 25010);
    EXPECT_EQ(PlayerPrefs::GetInt("CityUpgradedTimes"), 2);
}

TEST_F(QvAnalyticsManagerTest, CustomEventsCarryTheirParameters) {
    analytics->Upgrade(Original::UpgradeItem::units, "attack", 4, 50, TransactionCurrency::gems, 120);
    // The hero call takes no item kind: the manager fills in "heroes" itself, where Upgrade gets
    // the kind from its caller.
    analytics->HeroUpgrade("fire", 3, 900, TransactionCurrency::coins, 15);
    Original::RaidReport raid;
    raid.startUnits = 30;
    raid.addUnits = 5;
    raid.unitsLeft = 12;
    raid.maxUnits = 40;
    raid.stars = 2;
    raid.goldStolen = 700;
    raid.buildingsDestroyed = 3;
    analytics->Raid(raid);
    analytics->SurvivalModeSession();
    const auto events = Custom();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["name"], "upgrade");
    EXPECT_EQ(events[0]["eventProperties"], (nlohmann::json{{"upgrade_item", "units"},
                                                            {"upgrade_name", "attack"},
                                                            {"upgrade_level", 4},
                                                            {"upgrade_price", 50},
                                                            {"upgrade_currency", "gems"},
                                                            {"balance", 120},
                                                            {"level", 12}}));
    EXPECT_EQ(events[1]["eventProperties"]["upgrade_item"], "heroes");
    EXPECT_EQ(events[1]["eventProperties"]["upgrade_currency"], "coins");
    EXPECT_EQ(events[2]["name"], "raid");
    // The whole object is compared, so an extra or missing field fails too. JSON text and numbers
    // are never equal, which makes buildings_destroyed the text "3" while the other counts are
    // numbers.
    EXPECT_EQ(events[2]["eventProperties"], (nlohmann::json{{"units_number", 30},
                                                            {"additional_units_number", 5},
                                                            {"units_left", 12},
                                                            {"max_units_number", 40},
                                                            {"stars_number", 2},
                                                            {"gold_stolen", 700},
                                                            {"level", 12},
                                                            {"buildings_destroyed", "3"}}));
    // This event sends its level as text, unlike the raid and upgrade events, and its two counts
    // as empty strings.
    EXPECT_EQ(events[3]["eventProperties"],
              (nlohmann::json{{"levels_number", ""}, {"sm_sessions_count", ""}, {"level", "12"}}));
}

TEST_F(QvAnalyticsManagerTest, ItemTransactionsAreFiltered) {
    using platform::sdk::TransactionType;
    // The unit tag alone stops this one: its item, direction and amount are otherwise ordinary.
    QvAnalyticsManager::OnItemTransaction(TransactionInfo::Unit(), TransactionItem::gems, TransactionType::In,
                                          5, 10);
    QvAnalyticsManager::OnItemTransaction(TransactionInfo::NotUsed(), TransactionItem::gems,
                                          TransactionType::Out, -5, 5);
    const TransactionInfo upgrade(TransactionPlacement::attack_upgrade);
    // The one transaction that gets through. Its amount of -50 is reported as 50 without the sign,
    // and the balance is passed on as given.
    QvAnalyticsManager::OnItemTransaction(upgrade, TransactionItem::gems, TransactionType::Out, -50, 70);
    std::vector<nlohmann::json> sent;
    for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
        if (line.value("event", "") == "item_transaction") sent.push_back(line.at("params"));
    ASSERT_EQ(sent.size(), 1u) << "the unit tag and the NULL placement are never reported";
    EXPECT_EQ(sent[0]["level"], "12");
    EXPECT_EQ(sent[0]["nbUnits"], 50);
    EXPECT_EQ(sent[0]["placement"], "attack_upgrade");
    EXPECT_EQ(sent[0]["balance"], 70);
}

TEST_F(QvAnalyticsManagerTest, ThePowersReportThroughItWhileItLives) {
    EXPECT_EQ(&Powers::IPowerAnalytics::Get(), analytics);
    Engine().Destroy(&analytics->GetObject());
    // The checks wait for a step after Destroy, so that the object's removal has been carried out.
    Step();
    // Get still returns an object once the manager is gone, just not this one, so the powers can
    // keep reporting without checking for null. The cast gives both sides the same pointer type.
    EXPECT_NE(&Powers::IPowerAnalytics::Get(), static_cast<Powers::IPowerAnalytics*>(analytics));
    EXPECT_EQ(QvAnalyticsManager::instance(), nullptr);
}

} // namespace
