#pragma once
// The original game's analytics front: level start and end records for the publisher SDK,
// custom events for upgrades, raids, survival runs and new days, design events for the second
// analytics service, and the day count since install. On a new day (noticed at a level start)
// it also counts the powers' Days missions and grows the local bot leaderboard by the days
// passed. It is the power system's analytics front while it lives.
#include "crowd/powers/PowerAnalytics.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/sdk/SdkRecords.h"
#include "shell/flow/FlowContracts.h"
#include "shell/player/TransactionInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Original {

enum class UpgradeItem { city = 0, units = 1, heroes = 2 };
std::string_view Name(UpgradeItem item);
std::string_view Name(GameStatus status);

// The local database's part in the daily events: the player's place among the classic bots and
// the bots' growth over the days passed.
class IDailyLeaderboard {
public:
    virtual ~IDailyLeaderboard() = default;
    virtual int GetLeaderboardPlace(int score) = 0;
    virtual void IncrementFakeScores(int days) = 0;
};

class QvAnalyticsManager final : public platform::Component, public Powers::IPowerAnalytics {
public:
    using Properties = platform::sdk::Properties;

    // Day bookkeeping.
    static constexpr std::string_view kLastDayKey = "lastDay";
    static constexpr std::string_view kInstallDayKey = "installDay";
    static constexpr std::string_view kFirstAppVersionKey = "first_app_version";
    // Counters.
    static constexpr std::string_view kBestPlaceKey = "my_best_place";
    static constexpr std::string_view kScoreYesterdayKey = "score_yesterday";
    static constexpr std::string_view kSurvivalEndTotalKey = "survival_mode_end_total";
    static constexpr std::string_view kCitySpentGemsKey = "CitySpentGems";
    static constexpr std::string_view kCityUpgradedTimesKey = "CityUpgradedTimes";
    static constexpr int kNoBestPlace = 1000000;

    static QvAnalyticsManager* instance() { return s_instance.Get(); }

    // Days since install, as the last day update found.
    int day = 0;
    // Today's day number: the local clock unless set (tests).
    std::function<int()> today;
    // The local database unless set (not owned).
    IDailyLeaderboard* leaderboard = nullptr;

    void LevelStart();
    void LevelFinished(GameStatus status);
    void Upgrade(UpgradeItem item, std::string_view id, int level, int price, TransactionCurrency currency,
                 int balance);
    void Raid(const RaidReport& report);
    void SurvivalModeEnd(int maxLevel);
    void SurvivalModeSession();
    // Every change of coins and gems, filtered (the shared Null, Unit and Cheat tags and the NULL
    // and cheat placements are never reported).
    static void OnItemTransaction(const TransactionInfo& info, TransactionItem item,
                                  platform::sdk::TransactionType type, int units, int balance);
    void CitySpentGems(int cost);
    void CityUpgraded();
    void LogCustomEvent(std::string_view name, const Properties& parameters = nullptr);
    // Runs at the end of LevelStart.
    void UpdateCurrentDay();

    std::optional<int> InstallDay() const override { return day; }
    void DesignEvent(std::string_view eventId, std::optional<double> value) override;
    void HeroUpgrade(std::string_view powerTypeName, int level, int price, TransactionCurrency currency,
                     int balance) override;

    void Awake() override;
    void OnDestroy() override;

private:
    int Today() const;
    IDailyLeaderboard& Leaderboard();
    void NewDayEvents(int level);
    void LeaderboardEvents();

    static inline platform::Handle<QvAnalyticsManager> s_instance;
};

} // namespace Original
