// The raid's league screen: the trophies a raid earns, and how the old window and the climbed
// one are merged so that the player's row climbs past every opponent it overtook.
#include "meta/league/RaidLeaderboardScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using League::RaidLeaderboardScreen;
using Row = RaidLeaderboardScreen::Row;

namespace {

TEST(RaidTrophies, AreTheQuantityOfTheLastStepReachedInListOrder) {
    const std::vector<League::TrophyRewardData> steps = {{0.2f, 5}, {0.5f, 10}, {1.0f, 20}};
    struct Case {
        int destroyed, kinds, trophies;
    } cases[] = {{0, 5, 0}, {1, 5, 5}, {2, 5, 5}, {3, 5, 10}, {5, 5, 20}, {7, 5, 20}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RaidLeaderboardScreen::Trophies(c.destroyed, c.kinds, steps), c.trophies)
            << c.destroyed << " of " << c.kinds;
    // Not sorted: the last step reached in list order wins.
    const std::vector<League::TrophyRewardData> unsorted = {{0.5f, 10}, {0.2f, 5}};
    EXPECT_EQ(RaidLeaderboardScreen::Trophies(3, 5, unsorted), 5);
}

std::vector<Row> Window(int first, int playerRank, const std::string& prefix) {
    std::vector<Row> rows;
    for (int rank = first; rank < first + 10; ++rank)
        rows.push_back({rank, rank == playerRank ? "You" : prefix + std::to_string(rank), "", 200 - rank,
                        rank == playerRank});
    return rows;
}

std::vector<int> Ranks(const std::vector<Row>& rows) {
    std::vector<int> out;
    for (const Row& r : rows)
        out.push_back(r.Rank);
    return out;
}

TEST(RaidLeaderboardMerge, PutsTheNewRowsOnTopAndFillsTheRanksUpToTheOldWindow) {
    // Twelve ranks from 100: the new window 83 … 92 shares no row with the old 95 … 104.
    int made = 0;
    std::vector<Row> merged =
        RaidLeaderboardScreen::Merge(Window(95, 100, "old"), Window(83, 88, "new"), [&] {
            return Data::PlayerProfileInfo{"", "filler" + std::to_string(made++), 0};
        });
    EXPECT_EQ(Ranks(merged), (std::vector<int>{83, 84, 85, 86, 87, 89,  90,  91,  92,  93, 94,
                                               95, 96, 97, 98, 99, 100, 101, 102, 103, 104}));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(merged[9].Name, "filler0");
    EXPECT_EQ(merged[9].Score, 200 - 92 - 1); // one below the last inserted row
    EXPECT_EQ(std::count_if(merged.begin(), merged.end(), [](const Row& r) { return r.IsPlayer; }), 1);
    EXPECT_EQ(merged[16].Rank, 100); // the player's old row, from which the climb starts
    EXPECT_TRUE(merged[16].IsPlayer);
}

TEST(RaidLeaderboardMerge, RowsAlreadyShownByNameAreNotAddedAgain) {
    // A climb by 2 from 50 keeps the window's rows: only the two new ranks at the top come in.
    std::vector<Row> old = Window(45, 50, "n");
    std::vector<Row> climbed = Window(43, 48, "n");
    climbed[1].Name = "n47"; // a second opponent with a nickname already on the board
    climbed[7].Name = "You"; // the player's previous row stays on at rank 50 under its name
    std::vector<Row> merged = RaidLeaderboardScreen::Merge(old, climbed, {});
    // Rank 44 went in as a duplicate name: a made-up row fills its place.
    EXPECT_EQ(Ranks(merged), (std::vector<int>{43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}));
    EXPECT_EQ(merged[1].Score, 200 - 43 - 1);

    // Nothing new: the old window as it was.
    EXPECT_EQ(Ranks(RaidLeaderboardScreen::Merge(old, old, {})), Ranks(old));
    EXPECT_TRUE(RaidLeaderboardScreen::Merge({}, climbed, {}).empty());
}

} // namespace
