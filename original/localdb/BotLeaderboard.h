#pragma once
// The bot tables' queries: the window of rows around the player's old and new score that the
// leaderboard panel climbs through, the player's place among the classic bots, and the daily
// random growth of the classic bots' scores. Read queries throw SQLite::Exception on a database
// failure; LocalDB catches it.
#include "original/localdb/LocalDBRecords.h"

#include <functional>
#include <string>

namespace SQLite {
class Database;
}

namespace Original::BotLeaderboard {

enum class BotTable { Player, SurvivalPlayer };

// A full window holds this many rows above the new position and below the old one.
inline constexpr int kRowsAbove = 8;
inline constexpr int kRowsBelow = 3;
// At most this many bot rows in a window.
inline constexpr int kMaxRows = 51;

// How many bots of the table score strictly more than `score`.
int CountAbove(SQLite::Database& db, BotTable table, long long score);
// Rows by falling score (ties by id), `offset` skipped, at most `limit`.
std::vector<Db::Player> ReadRows(SQLite::Database& db, BotTable table, int offset, int limit);

// Ranks added to a small score so that a beginner's rank looks large: 200000 × (1 − old ÷
// 270000)^10 below 270000 (classic, by the old score); 421079 × (1 − new ÷ 1800)^20 below 1800
// (survival, by the new score). Single precision, rounded halves to even.
int ClassicExtraPlace(int oldScore);
int SurvivalExtraPlace(int newScore);

// The classic window from `Player`.
Db::LeaderboardData ClassicWindow(SQLite::Database& db, int myScore, int myNewScore);

// The player's own row that a survival window shows among the bots.
struct OwnRow {
    int score = 0;
    std::string username;
    std::string country;
};
// The survival window from `SurvivalPlayer`, with `own` inserted once between a bot above its
// score and one below it (both strictly).
Db::LeaderboardData SurvivalWindow(SQLite::Database& db, int myScore, int myNewScore, const OwnRow& own);

// 1 + the number of classic bots above `myScore`.
int Place(SQLite::Database& db, int myScore);

// Uniform integer in [min, max), as the engine's generator answers.
using RandomRange = std::function<int(int min, int max)>;
// One day's random growth of the classic bots, `days` the days since the previous start and
// `totalCoins` the player's classic score. Each update is logged; failures are logged and skipped.
void IncrementFakeScores(SQLite::Database& db, int days, int totalCoins, const RandomRange& random);

} // namespace Original::BotLeaderboard
