// What the league table shows of the stored league: rows in stored order with the player
// marked, no rows above the top that a climb past rank 1 leaves, and no crash on an avatar index
// from a damaged save.
#include "meta/league/LeagueLeaderboardScreen.h"

#include "tests/support/Headless.h"

namespace {

class LeagueTableRows : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        profiles.avatars = {"a0", "a1"};
    }
    League::LeagueModel model;
    Data::PlayerProfileData profiles;
};

TEST_F(LeagueTableRows, AreTheStoredRowsWithThePlayerMarkedAndNothingAboveTheTop) {
    struct Row {
        int rank;
        bool player;
    };
    struct Case {
        std::vector<Row> rows;
        std::vector<int> shownRanks;
        int playerAt; // in the shown rows
    } cases[] = {
        {{{8, false}, {9, false}, {10, true}, {11, false}}, {8, 9, 10, 11}, 2},
        // A climb past rank 1 stores ranks 0 and below above the player.
        {{{-2, false}, {-1, false}, {0, false}, {1, true}, {2, false}}, {1, 2}, 0},
        // A player stored at 0 (an old save) is still shown.
        {{{-1, false}, {0, true}, {1, false}}, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        model.ClearEntries();
        for (const Row& r : c.rows)
            model.RegisterEntry({{}, "n" + std::to_string(r.rank), r.rank % 2}, r.rank, 3, r.player);
        std::vector<Qor::Leaderboard::LeaderboardEntry> shown =
            League::LeagueLeaderboardScreen::TableRows(model, profiles);
        ASSERT_EQ(shown.size(), c.shownRanks.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Rank, c.shownRanks[i]);
            EXPECT_EQ(shown[i].IsPlayer, static_cast<int>(i) == c.playerAt) << i;
        }
    }
}

TEST_F(LeagueTableRows, AnAvatarIndexOutsideTheListShowsNoPicture) {
    model.RegisterEntry({{}, "You", 7}, 10, 0, true);
    model.RegisterEntry({{}, "Bot", -1}, 11, 0, false);
    std::vector<Qor::Leaderboard::LeaderboardEntry> shown =
        League::LeagueLeaderboardScreen::TableRows(model, profiles);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Icon, "");
    EXPECT_EQ(shown[1].Icon, "");
    EXPECT_TRUE(logs.Contains("outside the 2 avatars"));
}

} // namespace
