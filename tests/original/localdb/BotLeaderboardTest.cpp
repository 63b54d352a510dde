// The bot tables' queries on small in-memory tables: the windows at their edges (top, bottom,
// empty, ties, the 51-row cap), the survival window's own row, the extra places, the player's
// place and the daily growth with the engine's random function made predictable.
#include "original/localdb/BotLeaderboard.h"
#include "tests/original/localdb/BotTables.h"
#include "tests/support/LogCapture.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <utility>

using namespace Original;
using namespace Original::BotLeaderboard;
using localdb_test::Falling;
using localdb_test::MakeBotTable;

namespace {

// Each ":memory:" connection is a database of its own that lives as long as the object, so a test
// can open a second one beside the fixture's without the tables meeting.
SQLite::Database Memory() {
    return SQLite::Database(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

// 200 bots scoring 1990, 1980, ..., 10, 0.
class WindowTest : public ::testing::Test {
protected:
    // Bot n scores 2000 - 10n, so its id is also its rank. The window tests use this to tell from
    // the ids alone which rows were picked.
    void SetUp() override { MakeBotTable(db, "Player", Falling(200, 1990, 10)); }
    SQLite::Database db = Memory();
    testing_support::LogCapture logs;
};

// Indexes count rows inside the returned window, not in the table. `fromIndex` is where the climb
// starts and `toIndex` where it ends, so `fromIndex` is never the smaller of the two here.
struct WindowCase {
    const char* name;
    int myScore;
    int myNewScore;
    int offset; // rows skipped above the window
    int fromIndex;
    int toIndex;
    int rows;
};

class ClassicWindowTest : public WindowTest, public ::testing::WithParamInterface<WindowCase> {};

// The window starts eight rows above the new place, or at the top, and asks for rows down to three
// below the old place. For a score of 0, 199 bots lie above, so it starts after 191 rows; 11 rows
// are asked for, but the table has only 9 left.
TEST_P(ClassicWindowTest, HoldsEightRowsAboveTheNewPlaceAndThreeBelowTheOld) {
    const WindowCase& c = GetParam();
    const Db::LeaderboardData data = ClassicWindow(db, c.myScore, c.myNewScore);
    EXPECT_EQ(data.fromIndex, c.fromIndex);
    EXPECT_EQ(data.toIndex, c.toIndex);
    ASSERT_EQ(static_cast<int>(data.playerList.size()), c.rows);
    // Mirrors the rule that a score of 0 counts as 1. The extra places depend on the old score
    // alone, so all rows of a window are shifted by the same amount.
    const int extra = ClassicExtraPlace(std::max(c.myScore, 1));
    for (int k = 0; k < c.rows; ++k) {
        const Db::Player& row = data.playerList[static_cast<size_t>(k)];
        // In the long climb 42 rows are skipped, so row 0 is bot 43 and its place is 43 plus the
        // extra.
        EXPECT_EQ(row.id, c.offset + k + 1) << "row " << k;
        EXPECT_EQ(row.place, c.offset + k + 1 + extra) << "row " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ClassicWindowTest,
    ::testing::Values(
        // 20 bots above the old score, 5 above the new: the whole top, 3 rows below the old place.
        WindowCase{"ShortClimbFromTheTop", 1795, 1945, 0, 20, 5, 23},
        // 100 above, 50 above: 61 rows asked for, 51 kept, the climb starts three rows above the end.
        WindowCase{"LongClimbIsCappedAt51Rows", 995, 1495, 42, 48, 8, 51},
        // A score of 0 counts as 1; only the zero bot lies below it, and the table ends there.
        WindowCase{"ZeroCountsAsOneAtTheBottom", 0, 0, 191, 8, 8, 9},
        // A new score below the old one is raised to it: no climb.
        WindowCase{"LowerNewScoreIsRaisedToTheOld", 995, 500, 92, 8, 8, 11},
        // Above every bot: the top three rows, the player first.
        WindowCase{"AboveEveryBot", 5000, 6000, 0, 0, 0, 3}),
    [](const ::testing::TestParamInfo<WindowCase>& param) { return param.param.name; });

// Uses its own table, where four bots share 200 and one of them, id 6, comes after a lower score.
TEST_F(WindowTest, TiedBotsRankBelowThePlayerAndInIdOrder) {
    SQLite::Database tied = Memory();
    MakeBotTable(tied, "Player", {300, 200, 200, 200, 100, 200});
    const Db::LeaderboardData data = ClassicWindow(tied, 200, 200);
    EXPECT_EQ(data.fromIndex, 1) << "only the bot above 200 counts";
    // One bot above and three rows from the old place give four rows. Id 6 also has 200 but is
    // cut, because ties are taken in id order.
    ASSERT_EQ(data.playerList.size(), 4u);
    EXPECT_EQ(data.playerList[1].id, 2);
    EXPECT_EQ(data.playerList[2].id, 3);
    EXPECT_EQ(data.playerList[3].id, 4);
    EXPECT_EQ(Place(tied, 200), 2);
}

TEST_F(WindowTest, AnEmptyTableGivesAnEmptyWindowAndThePlaceOne) {
    SQLite::Database empty = Memory();
    MakeBotTable(empty, "Player", {});
    EXPECT_TRUE(ClassicWindow(empty, 10, 20).playerList.empty());
    EXPECT_EQ(Place(empty, 10), 1);
}

// The place is one more than the number of bots with a higher score, without the extra places.
// Against 1980 only the bot with 1990 counts, which gives 2, and the bot with 1980 itself does
// not.
TEST_F(WindowTest, PlaceCountsTheBotsStrictlyAbove) {
    EXPECT_EQ(Place(db, 5000), 1) << "above every bot";
    EXPECT_EQ(Place(db, 1980), 2);
    EXPECT_EQ(Place(db, -1), 201);
}

// A missing table is kept apart from an empty one: the empty table gives an empty window, the
// missing one an exception that ClassicWindow lets through.
TEST_F(WindowTest, AMissingTableThrowsForLocalDBToCatch) {
    SQLite::Database bare = Memory();
    EXPECT_THROW(ClassicWindow(bare, 1, 2), SQLite::Exception);
}

// The pairs are compared exactly, with no tolerance, so a change of precision or rounding can show
// as a place off by one. Both curves fall as the score grows and end at 0.
TEST(ExtraPlaceTest, SinglePrecisionValuesRoundedHalvesToEven) {
    const std::pair<int, int> classic[] = {{1, 199993},   {1000, 192715}, {10000, 137128}, {50000, 25800},
                                           {135000, 195}, {200000, 0},    {270000, 0},     {1000000, 0}};
    for (auto [score, extra] : classic)
        EXPECT_EQ(ClassicExtraPlace(score), extra) << "classic " << score;
    const std::pair<int, int> survival[] = {{0, 421079}, {100, 134243}, {500, 628}, {900, 0}, {1800, 0}};
    for (auto [score, extra] : survival)
        EXPECT_EQ(SurvivalExtraPlace(score), extra) << "survival " << score;
}

class SurvivalWindowTest : public ::testing::Test {
protected:
    void SetUp() override { MakeBotTable(db, "SurvivalPlayer", {5000, 4000, 3000, 2000, 1000, 0, 0, 0}); }
    // The old and new score stay 0, so the bot rows are the same in each test here and only the
    // best score decides about the own row.
    Db::LeaderboardData Window(int best) { return SurvivalWindow(db, 0, 0, OwnRow{best, "me", "en-GB"}); }
    SQLite::Database db = Memory();
    testing_support::LogCapture logs;
};

// Five bots lie above 0 and three follow, which gives eight rows. A best of 2500 fits between 3000
// and 2000, so the own row becomes the ninth, at index 3, and each row from there on moves one
// place down.
TEST_F(SurvivalWindowTest, TheOwnRowGoesBetweenABotAboveAndABotBelowAndPushesTheRestDown) {
    const Db::LeaderboardData data = Window(2500);
    const int extra = SurvivalExtraPlace(0);
    ASSERT_EQ(data.playerList.size(), 9u);
    EXPECT_EQ(data.playerList[2].score, 3000);
    const Db::Player& own = data.playerList[3];
    // Bot ids start at 1 in these tables, so id 0 marks the own row.
    EXPECT_EQ(own.id, 0);
    EXPECT_EQ(own.username, "me");
    EXPECT_EQ(own.country, "en-GB");
    EXPECT_EQ(own.place, 4 + extra) << "the place of the bot it precedes";
    EXPECT_EQ(data.playerList[4].score, 2000);
    EXPECT_EQ(data.playerList[4].place, 5 + extra);
    EXPECT_EQ(data.playerList[8].place, 9 + extra);
    EXPECT_EQ(data.fromIndex, 5) << "the indexes do not move with the insertion";
}

// The best score must lie strictly between two neighbouring bots of the window. 3000 equals a bot,
// 6000 and 1000000 are above the first and -5 is below the last, so no row is added.
TEST_F(SurvivalWindowTest, NoOwnRowForAnEqualScoreOrOneOutsideTheBots) {
    for (int best : {3000, 6000, 1000000, -5}) {
        const Db::LeaderboardData data = Window(best);
        EXPECT_EQ(data.playerList.size(), 8u) << best;
        for (const Db::Player& row : data.playerList)
            EXPECT_NE(row.id, 0) << best;
    }
}

TEST(SurvivalCapTest, TheRowCapCountsBotsOnly) {
    SQLite::Database db = Memory();
    // 109 bots above 1000 and 49 above 7000: 71 rows asked for from the 42nd bot (7800).
    MakeBotTable(db, "SurvivalPlayer", Falling(120, 11900, 100));
    // The 51 bots kept run from 7800 down to 2800, so 5050 has its gap between 5100 and 5000. The
    // own row is added after the cap and neither pushes a bot out nor moves the start index, which
    // stays at 51 - 3 = 48.
    const Db::LeaderboardData data = SurvivalWindow(db, 1000, 7000, OwnRow{5050, "me", "en"});
    ASSERT_EQ(data.playerList.size(), 52u) << "51 bots and the own row";
    EXPECT_EQ(data.fromIndex, 48);
}

// The engine's random() answers a fixed value on this connection.
void FixRandom(SQLite::Database& db, sqlite3_int64 value) {
    // SQLite takes a plain function pointer, so the lambda can capture nothing and reads a static
    // instead. All connections prepared here share it: the latest value set wins.
    static sqlite3_int64 s_value = 0;
    s_value = value;
    sqlite3_create_function(
        db.getHandle(), "random", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_int64(context, s_value); },
        nullptr, nullptr);
}

class GrowthTest : public ::testing::Test {
protected:
    // Runs the growth with a draw function that notes the bounds of each request and answers from
    // `draws`, or with the lower bound once the queue is empty. The number of noted bounds thus
    // tells which stages ran.
    void Grow(int days, int totalCoins) {
        IncrementFakeScores(db, days, totalCoins, [this](int min, int max) {
            bounds.emplace_back(min, max);
            int value = draws.empty() ? min : draws.front();
            if (!draws.empty()) draws.pop_front();
            return value;
        });
    }
    int Score(int id) {
        SQLite::Statement q(db, "SELECT score FROM Player WHERE id = ?1");
        q.bind(1, id);
        return q.executeStep() ? q.getColumn(0).getInt() : -1;
    }
    SQLite::Database db = Memory();
    std::deque<int> draws;
    std::vector<std::pair<int, int>> bounds;
    testing_support::LogCapture logs;
};

// 100007 % 30000 is 10007, the gain of a chosen high bot. The draw of 3 picks ids 3 and 13, while
// 4 and 14 stay as they were.
TEST_F(GrowthTest, AStrongPlayerGrowsTheHighBotsOfOnePartitionAndStopsFarFromTheTop) {
    std::vector<int> scores(12, 500000);
    for (int i = 0; i < 8; ++i)
        scores.push_back(i % 2 ? 5000 : 20000); // ids 13 to 20
    MakeBotTable(db, "Player", scores);
    FixRandom(db, 100007);
    draws = {3};
    Grow(1, 200000);
    EXPECT_EQ(Score(3), 510007);
    EXPECT_EQ(Score(13), 30007);
    EXPECT_EQ(Score(4), 500000);
    EXPECT_EQ(Score(14), 5000);
    EXPECT_EQ(bounds.size(), 1u) << "12 bots above the player: nothing more";
    EXPECT_TRUE(logs.Contains("UPDATE Player SET score = score + (random() % 30000)"));
}

// SQLite's % keeps the sign of its left side, so the negative random value gives a loss of 1007.
// Ids 6 and 16 both end in the drawn digit, but only the low bot 16 changes.
TEST_F(GrowthTest, AWeakPlayerGrowsTheLowBotsAndTheRemainderKeepsTheSign) {
    std::vector<int> scores(15, 900000);
    scores.insert(scores.end(), {0, 5000, 5000, 5000, 20000}); // ids 16 to 20
    MakeBotTable(db, "Player", scores);
    FixRandom(db, -100007);
    draws = {6};
    Grow(1, 50000);
    EXPECT_EQ(Score(16), -1007) << "a low bot can sink below zero";
    EXPECT_EQ(Score(6), 900000);
    EXPECT_EQ(Score(17), 5000);
}

// The first draw picks the partition, the second the half of the near bots. With 1 the odd ids
// gain 7, so bots 1 and 5 grow and bot 2 does not. Bot 7 is odd too, but its 5000 is under 50000 -
// 40000 = 10000.
TEST_F(GrowthTest, NearTheTopTheNearBotsOfOneHalfGrowAndTheTopFiveOnlyWithinThreePlaces) {
    MakeBotTable(db, "Player", {90000, 80000, 70000, 60000, 55000, 20000, 5000, 1000});
    FixRandom(db, 100007);
    draws = {0, 1};
    Grow(1, 50000);
    EXPECT_EQ(Score(1), 90007);
    EXPECT_EQ(Score(2), 80000);
    EXPECT_EQ(Score(5), 55007);
    EXPECT_EQ(Score(7), 5000) << "below T - 40000";
    EXPECT_EQ(bounds.size(), 2u) << "five bots above the player: no top-five boost";
}

// Two bots are above 85000, so the player is third and the top five get a draw each. With the
// partition and the half that makes seven requests, and the queue is filled in that order.
TEST_F(GrowthTest, TheTopFiveGrowByUpToFiveThousandADayAway) {
    MakeBotTable(db, "Player", {90000, 88000, 40000, 30000, 20000, 10000});
    FixRandom(db, 100007);
    // Both rounds work on the same table, so gains add up. Zero days count as one: the upper bound
    // is 15000 for three days and 5000 for none.
    for (int days : {3, 0}) {
        draws = {9, 0, 5, 6, 7, 8, 9};
        bounds.clear();
        const int before = Score(1);
        Grow(days, 85000);
        ASSERT_EQ(bounds.size(), 7u) << days;
        EXPECT_EQ(bounds.back(), std::make_pair(0, 5000 * std::max(days, 1)));
        // Bot 1 gains only its top-five draw, the first of the five, which is 5.
        EXPECT_EQ(Score(1), before + 5) << "odd ids are not in the near half j = 0";
    }
    EXPECT_EQ(Score(2), 88000 + 7 + 6 + 7 + 6) << "two near-half growths and two top-five draws";
    EXPECT_TRUE(logs.Contains("increment top 5 player:"));
}

} // namespace
