/*
 * Turns what happens in the game into analytics records and keeps the day bookkeeping in
 * PlayerPrefs. Level starts and ends collect their facts from the running game's singletons and go
 * out through Brindle, as do the custom events; single numbers go to the design analytics.
 * LevelStart also calls UpdateCurrentDay, which on a later day than the last one sends the new-day
 * and leaderboard events. Totals, best place and last day are stored, so thresholds already passed
 * are not reported again after a restart.
 */
#include "original/analytics/QvAnalyticsManager.h"

#include "crowd/powers/PowerManager.h"
#include "level/build/AreaSpawner.h"
#include "level/build/LevelManager.h"
#include "level/course/CoinManager.h"
#include "level/hud/ClassicScreen.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "original/analytics/DayNumber.h"
#include "original/localdb/LocalDB.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/DesignAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/ItemTransactions.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TrackingConverters.h"

#include <array>
#include <cmath>

namespace Original {

using platform::storage::PlayerPrefs;

namespace {

// The local database of the game scene; without one the player has no place and nothing grows.
class LocalDBLeaderboard final : public IDailyLeaderboard {
public:
    int GetLeaderboardPlace(int score) override {
        LocalDB* db = LocalDB::instance();
        return db ? db->GetLeaderboardPlace(score) : LocalDB::kUnknownPlace;
    }
    void IncrementFakeScores(int days) override {
        if (LocalDB* db = LocalDB::instance()) db->IncrementFakeScores(days);
    }
};
// Shared fallback for managers with no leaderboard set. It holds no state and asks for the
// database on each call, so one that appears or goes later is noticed.
LocalDBLeaderboard g_LocalDB;

std::string LastPathPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "forest/easy/A12" gives "A12"; a path without a slash comes back whole, and one that ends in
    // a slash gives an empty string.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The selected power's name run together with its level: "fire3", "none0" without a power.
std::string HeroUsed() {
    const Powers::PowerManager* powers = Powers::PowerManager::Instance();
    const Powers::PowerType type = powers ? powers->Power() : Powers::PowerType::none;
    const Powers::PowerData* data = powers ? powers->GetPowerData(type) : nullptr;
    // The level is 0 both without a power manager and when the manager has no data for the type.
    return std::string(Powers::ToString(type)) + std::to_string(data ? data->CurrentLevel() : 0);
}

nlohmann::json Context() {
    return {{"hero_used", HeroUsed()},
            {"attack", QvPlayerData::attack()},
            {"defence", QvPlayerData::defense()},
            {"raid", QvPlayerData::RaidAttack()}};
}

// What both level records tell of the level being played.
struct LevelFacts {
    std::string level;
    std::string definitionId;
    std::string progression;
    int moves = 0;
    int movesGranted = 0;
};

LevelFacts CurrentLevel() {
    LevelFacts facts;
    // Survival levels get a prefix so the two counts don't mix: level 4 is "SM4" in survival and
    // "4" otherwise.
    facts.level = QvGameManager::isSurvival ? "SM" + std::to_string(QvPlayerData::survivalLevel())
                                            : std::to_string(QvPlayerData::levelNumber());
    if (const LevelManager* level = LevelManager::instance) {
        // The definition is taken from the second section, so a level with one section or none
        // sends an empty id.
        if (level->sectionNames.size() > 1) facts.definitionId = LastPathPart(level->sectionNames[1]);
        facts.progression = std::string(LevelDatabaseSettings::Name(level->databaseName));
    }
    if (const AreaSpawner* spawner = AreaSpawner::Instance()) facts.moves = spawner->Count();
    if (const Level::Hud::ClassicScreen* start = Level::Hud::ClassicScreen::view())
        facts.movesGranted = start->bonusGuysGiven;
    return facts;
}

void Design(std::string_view name, std::optional<double> value) {
    // Dropped silently when no engine is running.
    if (platform::Engine::TryGet()) platform::services::DesignAnalytics::Get().Event(name, value);
}

} // namespace

std::string_view Name(UpgradeItem item) {
    switch (item) {
    case UpgradeItem::city:
        return "city";
    case UpgradeItem::units:
        return "units";
    case UpgradeItem::heroes:
        return "heroes";
    }
    return "city";
}

std::string_view Name(GameStatus status) {
    switch (status) {
    case GameStatus::fail:
        return "fail";
    case GameStatus::quit:
        return "quit";
    case GameStatus::skip:
        return "skip";
    case GameStatus::complete:
        return "complete";
    case GameStatus::rv:
        return "rv";
    }
    // A value that matches no case is reported as a fail, so the record still has a reason.
    return "fail";
}

void QvAnalyticsManager::Awake() {
    s_instance = this;
    // Lets the powers code report through this manager without knowing its type.
    Powers::IPowerAnalytics::Set(this);
}

void QvAnalyticsManager::OnDestroy() {
    // Only the current instance may clear the registration. If a newer manager has already run
    // Awake, destroying the older one must leave the newer one in place.
    if (s_instance.Get() != this) return;
    s_instance.Reset();
    Powers::IPowerAnalytics::Set(nullptr);
}

int QvAnalyticsManager::Today() const {
    // A replaced `today` lets the day logic run on any day number without touching the clock.
    return today ? today() : LocalDayNumber(std::chrono::system_clock::now());
}

IDailyLeaderboard& QvAnalyticsManager::Leaderboard() {
    return leaderboard ? *leaderboard : g_LocalDB;
}

void QvAnalyticsManager::LevelStart() {
    // LevelFinished reads its booster and extra-purchase counts from GameStats::level(), so the
    // level has to be announced there first.
    GameStats::LevelStarted();
    const LevelFacts facts = CurrentLevel();
    Brindle::GameStartedParameters record;
    record.level = facts.level;
    record.levelDefinitionID = facts.definitionId;
    record.levelMoves = facts.moves;
    record.additionalMovesGranted = facts.movesGranted;
    record.progression = facts.progression;
    record.eventContextProperties = Context();
    Brindle::OnGameStarted(record);
    // Runs after the start record is sent, so on a new day the day events follow the level's
    // start.
    UpdateCurrentDay();
}

void QvAnalyticsManager::LevelFinished(GameStatus status) {
    nlohmann::json context = Context();
    const CoinManager* coins = CoinManager::Instance();
    // Without a coin manager the coins count once.
    const float multiplier = coins ? coins->multiplier : 1.0f;
    // Normal and late coins are added before multiplying, and the product is rounded up: 10 and 5
    // at 1.5 give 22.5, reported as 23.
    const int gems =
        static_cast<int>(std::ceil(multiplier * static_cast<float>(QvPlayerData::collectedCoins() +
                                                                   QvPlayerData::collectedLateCoins())));
    const Level::IRunLevel* run = Level::IRunLevel::Get();
    const int units = run ? static_cast<int>(run->GoodGuys().size()) : 0;
    // One string holds both rewards, such as "gems:23,units:4". The units are the soldiers in the
    // run level at the time of the call, so this must be called before they are cleared.
    context["reward"] = "gems:" + std::to_string(gems) + ",units:" + std::to_string(units);

    const LevelFacts facts = CurrentLevel();
    const GameStats::Record& stats = GameStats::level();
    Brindle::GameFinishedParameters record;
    // Only a completed level counts as a success; skip and rv are sent as not won and can be told
    // apart by gameEndReason.
    record.status = status == GameStatus::complete;
    record.level = facts.level;
    record.levelDefinitionID = facts.definitionId;
    record.levelMoves = facts.moves;
    record.additionalMovesGranted = facts.movesGranted;
    record.gameEndReason = std::string(Name(status));
    record.nbInGameBoostersUsed = stats.booster_used;
    record.egpsUsed = stats.egps_used;
    record.egpsRvUsed = stats.egps_used;
    record.eventContextProperties = std::move(context);
    Brindle::OnGameFinished(record);
}

void QvAnalyticsManager::Upgrade(UpgradeItem item, std::string_view id, int level, int price,
                                 TransactionCurrency currency, int balance) {
    // Two levels are sent: upgrade_level is the one passed in for the item, level is the player's
    // own level number.
    LogCustomEvent("upgrade", {{"upgrade_item", Name(item)},
                               {"upgrade_name", id},
                               {"upgrade_level", level},
                               {"upgrade_price", price},
                               {"upgrade_currency", Name(currency)},
                               {"balance", balance},
                               {"level", QvPlayerData::levelNumber()}});
}

void QvAnalyticsManager::HeroUpgrade(std::string_view powerTypeName, int level, int price,
                                     TransactionCurrency currency, int balance) {
    Upgrade(UpgradeItem::heroes, powerTypeName, level, price, currency, balance);
}

void QvAnalyticsManager::DesignEvent(std::string_view eventId, std::optional<double> value) {
    Design(eventId, value);
}

void QvAnalyticsManager::Raid(const RaidReport& report) {
    LogCustomEvent("raid", {{"units_number", report.startUnits},
                            {"additional_units_number", report.addUnits},
                            {"units_left", report.unitsLeft},
                            {"max_units_number", report.maxUnits},
                            {"stars_number", report.stars},
                            {"gold_stolen", report.goldStolen},
                            {"level", QvPlayerData::levelNumber()},
                            {"buildings_destroyed", std::to_string(report.buildingsDestroyed)}});
}

void QvAnalyticsManager::SurvivalModeEnd(int maxLevel) {
    // The stored count includes this run before it is sent, so the first survival run reports
    // sm_count 1.
    const int runs = PlayerPrefs::GetInt(kSurvivalEndTotalKey, 0) + 1;
    PlayerPrefs::SetInt(kSurvivalEndTotalKey, runs);
    LogCustomEvent(
        "survival_mode_end",
        {{"max_level_achieved", maxLevel}, {"sm_count", runs}, {"level", QvPlayerData::levelNumber()}});
}

void QvAnalyticsManager::SurvivalModeSession() {
    LogCustomEvent("survival_mode_session", {{"levels_number", ""},
                                             {"sm_sessions_count", ""},
                                             {"level", std::to_string(QvPlayerData::levelNumber())}});
}

void QvAnalyticsManager::OnItemTransaction(const TransactionInfo& info, TransactionItem item,
                                           platform::sdk::TransactionType type, int units, int balance) {
    ItemTransactions::Report(info, item, type, units, balance, QvPlayerData::levelNumber());
}

void QvAnalyticsManager::CitySpentGems(int cost) {
    // Totals at which an event is sent; each number becomes part of the event's name.
    static constexpr std::array<int, 5> kThresholds{5000, 10000, 20000, 100000, 1000000};
    const int old = PlayerPrefs::GetInt(kCitySpentGemsKey, 0);
    const int spent = old + cost;
    // A threshold fires when this purchase reaches or passes it. From 4000, a cost of 7000 makes
    // 11000 and sends both CitySpent5000 and CitySpent10000. Landing exactly on 5000 fires at
    // once, and the next purchase starts at 5000, so it doesn't fire again.
    for (int threshold : kThresholds)
        if (old < threshold && threshold <= spent) LogCustomEvent("CitySpent" + std::to_string(threshold));
    PlayerPrefs::SetInt(kCitySpentGemsKey, spent);
}

void QvAnalyticsManager::CityUpgraded() {
    const int times = PlayerPrefs::GetInt(kCityUpgradedTimesKey, 0);
    // The first name's spelling is what the dashboards know.
    LogCustomEvent(times == 0 ? "CityUpgradeddFirstTime" : "CityUpgraded");
    // The stored count is what makes the first-time name go out once per save.
    PlayerPrefs::SetInt(kCityUpgradedTimesKey, times + 1);
    platform::log::Infof("CityUpgradedTimes:{}", times + 1);
}

void QvAnalyticsManager::LogCustomEvent(std::string_view name, const Properties& parameters) {
    Brindle::TrackCustomEvent(name, parameters);
}

void QvAnalyticsManager::UpdateCurrentDay() {
    const int now = Today();
    // On the very first call today becomes the last day, so the equality check below ends the
    // method and no NewDay event is sent. The version is stored only here and therefore stays that
    // of the first start.
    if (!PlayerPrefs::HasKey(kLastDayKey)) {
        PlayerPrefs::SetInt(kLastDayKey, now);
        platform::Engine* engine = platform::Engine::TryGet();
        PlayerPrefs::SetString(kFirstAppVersionKey, engine ? engine->App().version : std::string());
    }
    const int last = PlayerPrefs::GetInt(kLastDayKey);
    // Checked apart from the last day: a save that has a last day but no install day counts from
    // today, which makes `day` 0.
    if (!PlayerPrefs::HasKey(kInstallDayKey)) PlayerPrefs::SetInt(kInstallDayKey, now);
    // Set before the early returns, so `day` is up to date after each call, also on a day already
    // counted.
    day = now - PlayerPrefs::GetInt(kInstallDayKey);
    const int level = QvPlayerData::levelNumber();
    platform::log::Infof("day:{} level:{}", day, level);
    if (now == last) return;
    if (now < last) {
        // A clock set back is no new day: the last day stays, so the days in between are not
        // counted twice once the clock is right again.
        platform::log::Warningf("QvAnalyticsManager: today ({}) is before the last day played ({})", now,
                                last);
        return;
    }
    PlayerPrefs::SetInt(kLastDayKey, now);
    platform::log::Infof("NewDay:{}", day);
    // An absence counts as one new day here: with 100 as the last day and 103 today, the mission
    // advances by 1 and one NewDay event is sent.
    if (Powers::IPowerManager* powers = Powers::IPowerManager::Instance())
        powers->IncrementMissionProgress(static_cast<int>(Missions::MissionType::Days), 1);
    NewDayEvents(level);
    // Must come before the fake scores grow, so the player's place is measured against the scores
    // as they stood.
    LeaderboardEvents();
    // Unlike the mission, the rivals catch up on the whole gap: 3 days in the example of 100 and
    // 103.
    Leaderboard().IncrementFakeScores(now - last);
}

void QvAnalyticsManager::NewDayEvents(int level) {
    LogCustomEvent("NewDay", {{"level", level}, {"day", day}});
    // The day is part of the event name, as in "D7-score".
    const std::string prefix = "D" + std::to_string(day) + "-";
    const double score = QvPlayerData::totalCoinsEverCollected();
    // Matches the exact day of play. A player who is away on day 1 and returns on day 2 never
    // sends the D1 events.
    switch (day) {
    case 1:
    case 7:
        Design(prefix + "level", level);
        Design(prefix + "attack", QvPlayerData::attack());
        Design(prefix + "defence", QvPlayerData::defense());
        Design(prefix + "score", score);
        break;
    case 2:
    case 3:
    case 30:
        Design(prefix + "level", level);
        Design(prefix + "score", score);
        break;
    default:
        break;
    }
}

void QvAnalyticsManager::LeaderboardEvents() {
    const int score = QvPlayerData::totalCoinsEverCollected();
    const int place = Leaderboard().GetLeaderboardPlace(score);
    const int best = PlayerPrefs::GetInt(kBestPlaceKey, kNoBestPlace);
    const int yesterday = PlayerPrefs::GetInt(kScoreYesterdayKey, 0);
    // The difference covers the time since the last new day, which may be several days. The first
    // time nothing is stored, so the whole total is sent.
    Design("score-per-day", score - yesterday);
    PlayerPrefs::SetInt(kScoreYesterdayKey, score);
    // Equal or worse places end here; the score above is already saved by then.
    if (place >= best) return;
    platform::log::Infof("new best place:{} --> {}", best, place);
    PlayerPrefs::SetInt(kBestPlaceKey, place);
    // Each threshold fires when the place crosses it for the first time, judged by the best place
    // before this call. Going from 150 to 8 sends top-100 and top-10; a later move from 8 to 2
    // sends only top-3.
    if (place <= 100 && best > 100) {
        Design("leaderboard-top-100", day);
        platform::log::Info("Top 100 for the first time");
    }
    if (place <= 10 && best > 10) {
        Design("leaderboard-top-10", day);
        platform::log::Info("Top 10 for the first time");
    }
    if (place <= 3 && best > 3) {
        Design("leaderboard-top-3", day);
        platform::log::Info("Top 3 for the first time!!");
    }
    // No place is better than 1, so once it is stored the check above stops later calls and this
    // pair goes out once.
    if (place == 1 && best > 1) {
        Design("leaderboard-top-1", day);
        Design("leaderboard-top-1-score", score);
        platform::log::Info("Top 1!!");
    }
}

} // namespace Original
