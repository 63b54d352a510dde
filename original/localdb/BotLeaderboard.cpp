/*
 * Builds leaderboard windows from two tables of bot scores and moves the classic bots' scores at
 * random. A window counts the bots above the old and new scores, turns the counts into an offset
 * and two indexes, reads that slice and numbers its rows. The classic and survival entry points
 * differ in how they tidy the scores, which score sets the extra places and whether the player's
 * own row is mixed in. Score growth runs in stages, and the later ones are reached when few bots
 * are ahead of the player.
 */
#include "original/localdb/BotLeaderboard.h"

#include "original/localdb/SqlRun.h"
#include "platform/log/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Original::BotLeaderboard {

namespace {

constexpr std::string_view kCountPlayer = "SELECT COUNT(*) AS place FROM Player WHERE score > ?1";
constexpr std::string_view kCountSurvival = "SELECT COUNT(*) AS place FROM SurvivalPlayer WHERE score > ?1";
constexpr std::string_view kRowsPlayer =
    "SELECT id, username, country, score FROM Player ORDER BY score DESC, id ASC LIMIT ?1 OFFSET ?2";
constexpr std::string_view kRowsSurvival =
    "SELECT id, username, country, score FROM SurvivalPlayer ORDER BY score DESC, id ASC LIMIT ?1 OFFSET ?2";

// The random term is evaluated for each row, so bots of the same group change by different
// amounts.
constexpr std::string_view kGrowHigh =
    "UPDATE Player SET score = score + (random() % 30000) WHERE id % 10 = ?1 AND score > 10000";
constexpr std::string_view kGrowLow =
    "UPDATE Player SET score = score + (random() % 3000) WHERE id % 10 = ?1 AND score < 10000";
constexpr std::string_view kGrowNear =
    "UPDATE Player SET score = score + (random() % 5000) WHERE id % 2 = ?1 AND score > ?2";
constexpr std::string_view kGrowTop = "UPDATE Player SET score = score + ?1 WHERE id = ?2";

constexpr int kGrowHighAbove = 100000;
constexpr int kStopAfterAbove = 9;
constexpr int kTopBoostWithin = 3;
constexpr int kNearBelow = 40000;
constexpr int kTopRows = 5;
constexpr int kTopGrowthPerDay = 5000;

// Returning 0 from the pivot up also keeps the base of the power positive. With the classic
// numbers a score of 135000 gives a base of 0.5, and 200000 × 0.5^10 is about 195.3, so 195 places
// are added.
int ExtraPlace(float score, float pivot, float scale, double power) {
    if (score >= pivot) return 0;
    const float base = 1.0f - score / pivot;
    const float value = scale * static_cast<float>(std::pow(static_cast<double>(base), power));
    return static_cast<int>(std::nearbyint(value));
}

// Both windows: rows from eight above the new position down to three below the old one.
Db::LeaderboardData Window(SQLite::Database& db, BotTable table, int oldScore, int newScore, int extraPlace,
                           const OwnRow* own) {
    Db::LeaderboardData data;
    const int above = CountAbove(db, table, oldScore);
    const int aboveNew = CountAbove(db, table, newScore);
    // With 20 bots above the new score and 100 above the old one, the offset is 12, the indexes
    // are 88 and 8, and 91 rows are requested. With 5 above the new score the offset stops at 0
    // and the new position has index 5.
    const int offset = aboveNew >= kRowsAbove ? aboveNew - kRowsAbove : 0;
    data.fromIndex = above - offset;
    data.toIndex = aboveNew - offset;
    std::vector<Db::Player> rows = ReadRows(db, table, offset, above - offset + kRowsBelow);
    data.playerList.reserve(std::min<size_t>(rows.size(), kMaxRows) + 1);
    int bots = 0;
    bool inserted = false;
    for (size_t k = 0; k < rows.size() && bots < kMaxRows; ++k) {
        int place = offset + static_cast<int>(k) + 1 + extraPlace;
        // Needs a bot on each side, so the own row is not placed before the first row read, and a
        // tie with either neighbour prevents insertion at that spot. It does not use up the bot
        // limit, hence the extra element reserved above.
        if (own && !inserted && k > 0 && rows[k].score < own->score && rows[k - 1].score > own->score) {
            data.playerList.push_back(Db::Player{0, own->username, own->country, own->score, place});
            inserted = true;
        }
        // Bots after the own row move down one place: scores 900 and 700 around an own score of
        // 800 get places 1 and 3, with the player at 2.
        if (inserted) ++place;
        rows[k].place = place;
        data.playerList.push_back(std::move(rows[k]));
        ++bots;
    }
    // The cut removes rows from the bottom, so the old position is pulled up by as many. With 91
    // rows read, index 88 becomes 48, which still has two rows after it among the 51 bots.
    if (bots == kMaxRows) data.fromIndex += kMaxRows - static_cast<int>(rows.size());
    return data;
}

std::string_view RowsStatement(BotTable table) {
    return table == BotTable::Player ? kRowsPlayer : kRowsSurvival;
}

} // namespace

int CountAbove(SQLite::Database& db, BotTable table, long long score) {
    SQLite::Statement query(db, std::string(table == BotTable::Player ? kCountPlayer : kCountSurvival));
    query.bind(1, static_cast<int64_t>(score));
    // COUNT gives one row even for an empty table, so the 0 is a mere fallback.
    if (!query.executeStep()) return 0;
    return query.getColumn("place").getInt();
}

std::vector<Db::Player> ReadRows(SQLite::Database& db, BotTable table, int offset, int limit) {
    std::vector<Db::Player> rows;
    // SQLite takes a negative LIMIT as no limit at all, so this check prevents reading the whole
    // table, and a huge reserve below.
    if (limit <= 0) return rows;
    SQLite::Statement query(db, std::string(RowsStatement(table)));
    query.bind(1, limit);
    query.bind(2, std::max(offset, 0));
    rows.reserve(static_cast<size_t>(limit));
    while (query.executeStep()) {
        Db::Player& p = rows.emplace_back();
        p.id = query.getColumn("id").getInt();
        p.username = query.getColumn("username").getString();
        p.country = query.getColumn("country").getString();
        p.score = query.getColumn("score").getInt();
    }
    return rows;
}

int ClassicExtraPlace(int oldScore) {
    return ExtraPlace(static_cast<float>(oldScore), 270000.0f, 200000.0f, 10.0);
}

int SurvivalExtraPlace(int newScore) {
    return ExtraPlace(static_cast<float>(newScore), 1800.0f, 421079.0f, 20.0);
}

Db::LeaderboardData ClassicWindow(SQLite::Database& db, int myScore, int myNewScore) {
    // Clamping the new score to at least the old one keeps the new position at or above the old,
    // so the window's row limit stays positive.
    const int oldScore = myScore <= 0 ? 1 : myScore;
    const int newScore = std::max(myNewScore, oldScore);
    const int extraPlace = ClassicExtraPlace(oldScore);
    platform::log::Info("extraPlace:" + std::to_string(extraPlace));
    return Window(db, BotTable::Player, oldScore, newScore, extraPlace, nullptr);
}

Db::LeaderboardData SurvivalWindow(SQLite::Database& db, int myScore, int myNewScore, const OwnRow& own) {
    const int oldScore = std::max(myScore, 0);
    const int newScore = std::max(myNewScore, oldScore);
    // The same extra is added to every row of the window, so it shifts the ranks shown without
    // changing the distance between them.
    const int extraPlace = SurvivalExtraPlace(newScore);
    platform::log::Info("extraPlace:" + std::to_string(extraPlace));
    return Window(db, BotTable::SurvivalPlayer, oldScore, newScore, extraPlace, &own);
}

int Place(SQLite::Database& db, int myScore) {
    // Leaves out the extra places of the windows, so for a low score this rank is smaller than the
    // one a window shows.
    return 1 + CountAbove(db, BotTable::Player, myScore);
}

// Runs up to three stages: a tenth of the ids, then half of the ids near or above the player, then
// the leading rows. The upper bound of `random` is exclusive, so `k` is 0 to 9 and matches a
// remainder of 10.
void IncrementFakeScores(SQLite::Database& db, int days, int totalCoins, const RandomRange& random) {
    const int k = random(0, 10);
    // This limit applies to the player's coins; the 10000 inside the statements is a separate
    // limit on the bots' scores.
    if (totalCoins > kGrowHighAbove) {
        platform::log::Info(Sql::Described(kGrowHigh, {k}));
        Sql::ExecuteNonQuery(&db, kGrowHigh, [k](SQLite::Statement& s) { s.bind(1, k); });
    } else {
        Sql::ExecuteNonQuery(&db, kGrowLow, [k](SQLite::Statement& s) { s.bind(1, k); });
    }
    // Counted after the first update, so bots it has just lifted past the player are included. The
    // same count decides both remaining stages, even though the second one changes scores again.
    const int above = CountAbove(db, BotTable::Player, totalCoins);
    if (above > kStopAfterAbove) return;

    const int j = random(0, 2);
    const long long near = static_cast<long long>(totalCoins) - kNearBelow;
    platform::log::Info(Sql::Described(kGrowNear, {j, near}));
    Sql::ExecuteNonQuery(&db, kGrowNear, [j, near](SQLite::Statement& s) {
        s.bind(1, j);
        s.bind(2, static_cast<int64_t>(near));
    });
    if (above > kTopBoostWithin) return;

    // Many days away would overflow the bound: it stops at the largest int.
    const long long bound = static_cast<long long>(kTopGrowthPerDay) * std::max(days, 1);
    // Zero or negative days count as one, giving a bound of 5000. At 429497 days the product is
    // 2147485000, just over the largest int, and the cap takes effect.
    const int maxGrowth = static_cast<int>(std::min<long long>(bound, std::numeric_limits<int>::max()));
    // The rows are read into a vector before the first update, so a change of order during the
    // loop does not change which bots are raised.
    for (const Db::Player& top : ReadRows(db, BotTable::Player, 0, kTopRows)) {
        const int x = random(0, maxGrowth);
        platform::log::Info("increment top 5 player:" + Sql::Described(kGrowTop, {x, top.id}));
        Sql::ExecuteNonQuery(&db, kGrowTop, [x, id = top.id](SQLite::Statement& s) {
            s.bind(1, x);
            s.bind(2, id);
        });
    }
}

} // namespace Original::BotLeaderboard
