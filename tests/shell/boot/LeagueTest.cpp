// The simulated league: the first league and its bounds, climbs, the leaderboard rows, and the
// nickname split.
#include "framework/di/DiContainer.h"
#include "platform/core/Random.h"
#include "shell/boot/LeagueManager.h"
#include "tests/support/Headless.h"

#include <memory>

using Corvane::InjectionFramework::DiContainer;
using League::LeagueEntrySave;
using platform::log::Level;

namespace {

// The container works on the fixture's own members: a test that edits config after SetUp changes
// what the manager reads. The manager is declared last and is therefore destroyed first, before
// the objects it was given.
class LeagueTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A fixed seed makes the drawn bases, names and avatars the same on every run.
        platform::Random::InitState(1234);
        profiles.avatars = {"avatar0", "avatar1", "avatar2"};
        profiles.nicknames = "Ana\nBo\nCyd\nDee";
        container.RegisterInstance(config);
        container.RegisterInstance(profiles);
        container.RegisterInstance(model);
        // Comes after the three registrations, because the manager receives its dependencies as it
        // is created.
        manager = container.CreateFromNew<League::LeagueManager>();
    }
    void TearDown() override {
        // Done while both the manager and the container still exist, so the container keeps no
        // entry for an object about to be destroyed.
        container.UnregisterInstance(*manager);
        HeadlessTest::TearDown();
    }
    const std::vector<LeagueEntrySave>& Rows() const { return model.League().Entries; }
    // Rows with the given ranks, in order, as the test wrote them.
    void Store(std::vector<LeagueEntrySave> rows, int playerIndex) {
        // Goes through JSON into the model's save, the way a stored slot is filled, so a test can
        // set up rows without entering a league. The rows are taken by value, and a caller can
        // store the same list again.
        nlohmann::json text;
        League::LeagueSave save;
        save.Entries = std::move(rows);
        save.PlayerEntryIndex = playerIndex;
        save.ToJson(text);
        model.GetSave().FillFromJson(text);
    }

    League::LeagueConfigData config;
    Data::PlayerProfileData profiles;
    League::LeagueModel model;
    DiContainer container;
    std::unique_ptr<League::LeagueManager> manager;
};

} // namespace

// Row k has rank base − 10 + k, and the player sits at k = 5. With a base of 20 the ranks run from
// 10 to 19 and the player has 15.
TEST_F(LeagueTest, FirstLeagueIsTenRowsBelowTheBaseWithThePlayerSixth) {
    struct Case {
        int min, max;
        int lowestRank; // base − 10
        bool configError;
    };
    const Case cases[] = {
        {20, 21, 10, false}, // the base is drawn from [min, max): only 20
        {11, 12, 1, false},  // the smallest minimum whose ranks stay positive
        {5, 6, 1, true},     // raised to 11, so rank 1 is the top row
        {30, 30, 20, true},  // an empty range draws its minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " max " << c.max);
        // The cases share one model and one log, so both are emptied before each case.
        model.ClearEntries();
        logs.Clear();
        config.MinParticipants = c.min;
        config.MaxParticipants = c.max;
        int changes = 0;
        // The listener refers to a counter that lives for one pass of the loop, so it must be
        // removed before the pass ends.
        auto token = model.OnChanged().Add([&] { ++changes; });
        manager->EnterLeague();
        model.OnChanged().Remove(token);

        ASSERT_EQ(Rows().size(), 10u);
        // One change is raised per row added, not one for the whole league.
        EXPECT_EQ(changes, 10);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(Rows()[k].Rank, c.lowestRank + k);
            EXPECT_EQ(Rows()[k].Score, 0);
            EXPECT_GE(Rows()[k].AvatarIndex, 0);
            EXPECT_LT(Rows()[k].AvatarIndex, 3);
            if (k != 5) {
                EXPECT_NE(Rows()[k].Nickname, "You");
            }
        }
        EXPECT_EQ(model.League().PlayerEntryIndex, 5);
        EXPECT_EQ(Rows()[5].Nickname, "You");
        EXPECT_EQ(model.GetPlayerProfile().Nickname, "You");
        // An error is expected exactly when the range had to be corrected: a minimum that was
        // raised, or a range with nothing in it.
        EXPECT_EQ(logs.Contains("League.LeagueConfigData", Level::Error), c.configError);
    }
}

TEST_F(LeagueTest, BaseIsDrawnInsideTheConfiguredRange) {
    config.MinParticipants = 40;
    config.MaxParticipants = 44;
    // Repeats the draw to test the bounds: 40 to 43 are allowed, 44 is not. The base is recovered
    // from the first row, which lies ten ranks below it.
    for (int run = 0; run < 40; ++run) {
        model.ClearEntries();
        manager->EnterLeague();
        int base = Rows().front().Rank + 10;
        ASSERT_GE(base, 40);
        ASSERT_LT(base, 44);
    }
}

TEST_F(LeagueTest, ClimbKeepsKnownRowsAndFillsTheRestAroundTheNewRank) {
    // The window 45 … 54 with the player at 50 (score 10) and opponents scored 100 + rank.
    std::vector<LeagueEntrySave> rows;
    // Row 0 is "opp45" with rank 45 and score 145. These scores are far from what the climbs
    // generate, so a kept row can't be mistaken for a filled one.
    for (int i = 0; i < 10; ++i)
        rows.push_back(
            {i == 5 ? "You" : "opp" + std::to_string(45 + i), 45 + i, i == 5 ? 10 : 100 + 45 + i, i % 3});
    struct Case {
        int newRank, newScore;
        int knownRows; // opponents of the old window that fall in the new one
    };
    // For rank 48 the new window is 43 to 52. Ranks 45 to 52 existed before, and leaving out the
    // player's new place at 48 gives 7. Ranks 40 and 3 give windows 35 to 44 and −2 to 7, which
    // share nothing with the old one.
    const Case cases[] = {{50, 10, 9}, {48, 12, 7}, {40, 20, 0}, {3, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to rank " << c.newRank);
        // Restores the old window, so each climb starts from rank 50 and not from the previous
        // case's result.
        Store(rows, 5);
        manager->ClimbLeague(c.newRank, c.newScore);
        ASSERT_EQ(Rows().size(), 10u);
        EXPECT_EQ(model.League().PlayerEntryIndex, 5);
        // A climb changes rank and score only; name and avatar stay.
        EXPECT_EQ(Rows()[5], (LeagueEntrySave{"You", c.newRank, c.newScore, 5 % 3}));
        int known = 0;
        for (int i = 0; i < 10; ++i) {
            if (i == 5) continue;
            const LeagueEntrySave& row = Rows()[i];
            int rank = c.newRank - 5 + i;
            EXPECT_EQ(row.Rank, rank); // unbounded: a climb past the top stores 0 and below
            auto old =
                std::find_if(rows.begin(), rows.end(), [rank](const auto& r) { return r.Rank == rank; });
            if (old != rows.end()) {
                ++known;
                EXPECT_EQ(row, *old); // the player's previous row stays behind as an opponent
            } else {
                // Filled rows lose one point per place. With a new score of 20, the first row gets
                // 25 and the last 16, so the player's score fits in between.
                EXPECT_EQ(row.Score, c.newScore + 5 - i);
            }
        }
        EXPECT_EQ(known, c.knownRows);
    }
}

TEST_F(LeagueTest, LeaderboardRowsFollowTheStoredRows) {
    // The second argument marks row 1 as the player's, which sets the flag in the expected row.
    // Avatar 7 does not exist among three: the row stays in the list with an empty avatar name.
    Store({{"a", 7, 30, 2}, {"You", 8, 20, 0}, {"c", 9, 10, 7}}, 1);
    std::vector<Qor::Leaderboard::LeaderboardEntry> expected = {
        {7, "a", "avatar2", 30, false}, {8, "You", "avatar0", 20, true}, {9, "c", "", 10, false}};
    EXPECT_EQ(manager->GetLeaderboardEntries(), expected);
    // Avatar 7 came from a damaged slot: named, not read past the list.
    EXPECT_TRUE(logs.Contains("avatar index 7 is outside the 3 avatars", Level::Error));
}

TEST_F(LeagueTest, ProfileEditsRaiseBothEventsInOrder) {
    // Stored before the listeners are added, so only the edit is heard.
    Store({{"x", 3, 1, 0}, {"You", 4, 9, 1}}, 1);
    std::vector<std::string> heard;
    model.OnPlayerProfileChanged().Add([&] { heard.push_back("profile"); });
    model.OnChanged().Add([&] { heard.push_back("changed"); });
    model.EditPlayerProfile({"", "Zed", 2});
    EXPECT_EQ(heard, (std::vector<std::string>{"profile", "changed"}));
    // The edit reaches name and avatar; rank 4 and score 9 are kept.
    EXPECT_EQ(Rows()[1], (LeagueEntrySave{"Zed", 4, 9, 2}));
    EXPECT_EQ(model.GetPlayerScore(), 9);
}

TEST_F(LeagueTest, AnEmptyLeagueAnswersDefaultsWithAnError) {
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(model.GetPlayerScore(), 0);
    EXPECT_TRUE(logs.Contains("League.LeagueModel.GetPlayerScore: no player row", Level::Error));
    model.EditPlayerProfile({"", "Zed", 0}); // nothing to edit, nothing raised
    EXPECT_TRUE(model.IsEmpty());
}

// Uses no fixture, since that one injects everything. Both calls must return without using the
// absent objects.
TEST(LeagueManagerAlone, MissingDependencyIsNamedAndNothingBuilt) {
    League::LeagueManager manager; // never injected
    testing_support::LogCapture logs;
    manager.EnterLeague();
    EXPECT_TRUE(logs.Contains("League.LeagueManager.EnterLeague: League.LeagueConfigData not injected",
                              platform::log::Level::Error));
    EXPECT_TRUE(manager.GetLeaderboardEntries().empty());
}

TEST(PlayerProfileData, NicknameTextSplitsOnEveryLineBreakKeepingEmptyPieces) {
    using Data::PlayerProfileData;
    // A "\r\n" pair is one break, while a lone "\r" or "\n" is one each. The pieces number one
    // more than the breaks, so "\n\n" gives three empty names and an empty text gives one.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Ana\r\nBo\rCyd\n", {"Ana", "Bo", "Cyd", ""}},
        {"", {""}},
        {"One", {"One"}},
        {"\n\n", {"", "", ""}},
        {"A\r\rB", {"A", "", "B"}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(PlayerProfileData::SplitLines(text), names) << testing::PrintToString(text);
}
