// The bot leaderboard panel from its template, over a small bot table: the own cell's climb with
// its rows and ranks, the rows it passes, the burst at the end of a real climb, the states that
// list nothing, the heading of each cohort and the name alert.
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/localdb/BotLeaderboard.h"
#include "original/localdb/LeaderBoardScript.h"
#include "original/localdb/LeaderboardCell.h"
#include "original/localdb/LocalDB.h"
#include "original/localdb/LocalDBTypes.h"
#include "original/localdb/NetworkReachability.h"
#include "original/views/StarParty.h"
#include "original/views/StarPartyTypes.h"
#include "original/widgets/WidgetTypes.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/player/QvPlayerData.h"
#include "tests/original/localdb/BotTables.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

using namespace Original;
using localdb_test::Falling;

namespace {

// Builds the panel over real database files in a temporary folder, so a test runs the whole way
// from the tables through LocalDB to the cells. The classic table has 200 bots, from 1990 down to
// 0 in tens, and the survival table 20, from 1900 down to 0 in hundreds.
class LeaderBoardTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::ui::RegisterUiTypes(registry);
        RegisterShellFeedbackTypes(registry);
        RegisterLocalDBTypes(registry);
        RegisterStarPartyTypes(registry);
        RegisterWidgetTypes(registry); // the own row's name editor
        // The folder is set and both files are written before the LocalDB component is created, so
        // it finds these tables and not the packaged ones.
        LocalDB::SetPackagedFolder(package.Path());
        localdb_test::WritePlayerFile(package.Path() / LocalDB::playerDBFileName, Falling(200, 1990, 10));
        localdb_test::WriteLocalFile(package.Path() / LocalDB::localDBFileName, Falling(20, 1900, 100), "v1");
        db = Create("LocalDB")->AddComponent<LocalDB>();
        // The hook reads the member each time it is called, so a test can choose its cohort after
        // SetUp.
        Level::Hud::HudServices::Hooks().cohort = [this] { return cohort; };
    }
    void TearDown() override {
        // The cohort hook holds a pointer to this fixture and must be gone before the fixture is.
        // The network override, survival flag and folder are statics as well and would carry over
        // into the next test.
        Level::Hud::HudServices::ResetHooks();
        NetworkReachability::SetOverride(std::nullopt);
        QvGameManager::isSurvival = false;
        LocalDB::SetPackagedFolder(std::nullopt);
        HeadlessTest::TearDown();
    }
    // The panel under a canvas of the reference size, laid out once.
    LeaderBoardScript& Board() {
        platform::Object* canvas = Create("Canvas");
        canvas->AddComponent<platform::ui::RectTransform>();
        canvas->AddComponent<platform::ui::Canvas>();
        platform::Object* root =
            Engine().Service<platform::resources::Resources>().Instantiate("UI/Original/LeaderBoard", canvas);
        EXPECT_NE(root, nullptr);
        Step();
        return *root->GetComponent<LeaderBoardScript>();
    }
    // Index 0 is the top row of the window; at() throws on an index past the end.
    static LeaderboardCell& Cell(LeaderBoardScript& board, size_t i) { return *board.list.at(i).Get(); }
    static std::string Text(const platform::Handle<platform::ui::Text>& label) {
        return label.Get()->GetText();
    }

    testing_support::TempDir package;
    LocalDB* db = nullptr;
    std::optional<std::string> cohort;
};

// Ranks and score gain each give a duration. With a gain of 1000, zero ranks and one rank take the
// same time, so the score decides there; 40 ranks without a gain take ln(41). For 10000 ranks the
// logarithm is about 9.21, which is held at 9.
TEST(ClimbDurationTest, GrowsWithTheRanksOrTheScoreAndStopsAtNineSeconds) {
    EXPECT_FLOAT_EQ(LeaderBoardScript::ClimbDuration(0, 500, 500), 0);
    EXPECT_NEAR(LeaderBoardScript::ClimbDuration(1, 0, 1000), 4.1361f, 1e-3f);
    EXPECT_NEAR(LeaderBoardScript::ClimbDuration(0, 0, 1000), 4.1361f, 1e-3f) << "a score gain alone";
    EXPECT_NEAR(LeaderBoardScript::ClimbDuration(40, 0, 0), std::log(41.0f), 1e-5f);
    EXPECT_FLOAT_EQ(LeaderBoardScript::ClimbDuration(10000, 0, 1), 9);
}

// Follows one climb through three moments: laid out and waiting, halfway, and finished. The rows
// do not change order; a row the player passes drops by one row height and one rank.
TEST_F(LeaderBoardTest, TheOwnCellClimbsPastTheRowsAndABurstEndsTheClimb) {
    LeaderBoardScript& board = Board();
    // 100 bots above 995, 50 above 1495: 51 rows from the 43rd bot, the climb from row 48 to row 8.
    const int extra = BotLeaderboard::ClassicExtraPlace(995);
    board.Show(995, 1495, nullptr, nullptr);
    ASSERT_EQ(board.list.size(), 51u);
    // Rows skipped, row index, one and the extra places make the rank. The start is row 48 of the
    // capped window, so it shows 91 plus the extra, although 100 bots are above the old score.
    EXPECT_EQ(board.fromRank, 42 + 48 + 1 + extra);
    EXPECT_EQ(board.toRank, 42 + 8 + 1 + extra);
    EXPECT_EQ(board.steps, 40);
    LeaderboardCell& own = *board.myCell.Get();
    EXPECT_EQ(own.ranking(), board.fromRank);
    EXPECT_EQ(Text(own.scoreLabel), "995");
    // The top row is slot 51, the last one slot 1; the three rows under the player start a row down.
    EXPECT_EQ(Cell(board, 0).pos.y, 51 * LeaderboardCell::kRowHeight);
    // Rows under the player already leave room for the own cell, so they are a row lower and a
    // rank further than their index says. Row 48 has rank 92 plus the extra, just below the
    // player's 91.
    for (size_t i : {48u, 50u}) {
        EXPECT_FALSE(Cell(board, i).over) << i;
        EXPECT_EQ(Cell(board, i).offset.y, -LeaderboardCell::kRowHeight) << i;
        EXPECT_EQ(Cell(board, i).ranking(), 42 + static_cast<int>(i) + 2 + extra) << i;
    }
    // The row right above the start is still ahead of the player; it is the first to be passed.
    EXPECT_TRUE(Cell(board, 47).over);

    const float duration = LeaderBoardScript::ClimbDuration(40, 995, 1495);
    // Stops halfway through the climb, where the shown rank must lie strictly between start and
    // end. The wait before the climb comes on top of its duration.
    StepSeconds(LeaderBoardScript::kStartWait + duration / 2);
    EXPECT_TRUE(board.Climbing());
    EXPECT_LT(own.ranking(), board.fromRank);
    EXPECT_GT(own.ranking(), board.toRank);
    // Covers the rest of the climb, the wait at its end and the move of the last passed row; the
    // 0.1 seconds on top absorb the rounding to whole frames.
    StepSeconds(duration / 2 + LeaderBoardScript::kEndWait + LeaderboardCell::kMoveSeconds + 0.1);
    EXPECT_FALSE(board.Climbing());
    // The list moves, by one row height for each of the 40 steps.
    EXPECT_EQ(board.parent.Get()->AnchoredPosition().y, -40 * LeaderboardCell::kRowHeight);
    EXPECT_EQ(own.ranking(), board.toRank);
    EXPECT_EQ(Text(own.scoreLabel), "1,495");
    // Rows 8 to 47 are the 40 that were passed. Row 8 ends at rank 52 plus the extra, right below
    // the player's new 51.
    for (size_t i = 8; i < 48; ++i) {
        LeaderboardCell& passed = Cell(board, i);
        EXPECT_FALSE(passed.over) << i;
        EXPECT_EQ(passed.ranking(), 42 + static_cast<int>(i) + 2 + extra) << "one rank lower: " << i;
        EXPECT_EQ(passed.offset.y, -LeaderboardCell::kRowHeight) << i;
    }
    // The eight rows above the new place are never reached, so they keep their position and stay
    // ahead.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(Cell(board, i).over) << i;
        EXPECT_EQ(Cell(board, i).offset.y, 0) << i;
    }
    EXPECT_EQ(board.HapticTicks(), 41) << "one tick per rank and one at the end";
    EXPECT_EQ(board.CellAnimator()->GetCurrentState().name, "Bounce");
    ASSERT_EQ(board.starParty.Get()->Bursts(), 1);
    EXPECT_EQ(board.starParty.Get()->GetObject().ChildCount(), 20u);
}

// Equal scores give no steps, so the climb has no duration and the bounce follows the first wait
// directly. The single tick belongs to the end wait, which is why the count is still 0 when the
// bounce has begun.
TEST_F(LeaderBoardTest, WithoutAClimbTheCellBouncesAtOnceWithOneTickAndNoBurst) {
    LeaderBoardScript& board = Board();
    board.Show(995, 995, nullptr, nullptr);
    EXPECT_EQ(board.steps, 0);
    // One frame more than the wait, so that the bounce has started when it is checked.
    StepSeconds(LeaderBoardScript::kStartWait + 1.0 / 60);
    EXPECT_EQ(board.CellAnimator()->GetCurrentState().name, "Bounce");
    EXPECT_EQ(board.HapticTicks(), 0);
    StepSeconds(LeaderBoardScript::kEndWait + 0.05);
    EXPECT_EQ(board.HapticTicks(), 1);
    EXPECT_EQ(board.starParty.Get()->Bursts(), 0);
    EXPECT_EQ(board.myCell.Get()->ranking(), board.fromRank);
}

struct Empty {
    const char* name;
    // Takes the fixture's pointer by reference because one case destroys LocalDB and has to clear
    // the pointer as well.
    void (*prepare)(LocalDB*& db);
};

class NothingToListTest : public LeaderBoardTest, public ::testing::WithParamInterface<Empty> {};

TEST_P(NothingToListTest, ShowsNoConnectionInPlaceOfTheList) {
    LeaderBoardScript& board = Board();
    // The trouble starts after the panel has been built and before Show, so Show itself must
    // notice it.
    GetParam().prepare(db);
    board.Show(100, 200, nullptr, nullptr);
    // Time passes before the checks, so a climb or tick that started late would be seen too.
    StepSeconds(1);
    EXPECT_TRUE(board.active());
    EXPECT_TRUE(board.NoConnectionShown());
    EXPECT_FALSE(board.myCell.Get()->GetObject().ActiveSelf());
    EXPECT_TRUE(board.list.empty());
    EXPECT_FALSE(board.Climbing());
    EXPECT_EQ(board.HapticTicks(), 0);
}

// An absent network, an empty table, a query that fails and a missing LocalDB must all end in the
// same state: the panel is open, the notice is shown and the own cell is hidden. The dropped table
// makes the query throw, and that must not get out of Show.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToListTest,
    ::testing::Values(
        Empty{"NoNetwork", [](LocalDB*&) { NetworkReachability::SetOverride(false); }},
        Empty{"NoBots", [](LocalDB*& db) { db->playerDB.connection->exec("DELETE FROM Player"); }},
        Empty{"BrokenDatabase", [](LocalDB*& db) { db->playerDB.connection->exec("DROP TABLE Player"); }},
        Empty{"NoLocalDB",
              [](LocalDB*& db) {
                  // Destroyed at once, so it is already gone when Show runs.
                  db->GetEngine().DestroyImmediate(&db->GetObject());
                  db = nullptr;
              }}),
    [](const ::testing::TestParamInfo<Empty>& param) { return param.param.name; });

TEST_F(LeaderBoardTest, TheGemsCohortShowsTheGemsHeadingsAndIcons) {
    for (const char* name : {"Counter188", "Counter191"}) {
        // Set before the panel is built, so both its start and Show see the same cohort.
        cohort = name;
        LeaderBoardScript& board = Board();
        board.Show(995, 1100, nullptr, nullptr);
        Step();
        const bool gems = std::string(name) == "Counter188";
        // The two headings exclude each other, and the icon in a row follows the same choice, so
        // the columns match their titles.
        EXPECT_EQ(board.troopsLeader, !gems) << name;
        EXPECT_EQ(board.titles.Get()->ActiveSelf(), gems) << name;
        EXPECT_EQ(board.titlesTroops.Get()->ActiveSelf(), !gems) << name;
        EXPECT_EQ(Cell(board, 0).gemsIcon.Get()->GetObject().ActiveSelf(), gems) << name;
    }
}

// The alert needs a level above ten and no chosen name: level 10 is not enough, and a stored name
// such as "Ann" stops it at level 11.
TEST_F(LeaderBoardTest, TheEditButtonAsksForANameAfterLevelTenWhenNoneWasChosen) {
    struct Case {
        int level;
        const char* storedName;
        bool alert;
    };
    for (Case c : {Case{11, "", true}, Case{10, "", false}, Case{11, "Ann", false}}) {
        QvPlayerData::set_levelIndex(c.level);
        platform::storage::PlayerPrefs::SetString("username", c.storedName);
        LeaderBoardScript& board = Board();
        board.Show(995, 1010, nullptr, nullptr);
        // Two bots lie between 995 and 1010, so the climb is short and six seconds reach past its
        // end.
        StepSeconds(6);
        EXPECT_EQ(board.EditButtonAnimator()->GetCurrentState().IsName("Alert"), c.alert)
            << c.level << " '" << c.storedName << "'";
        // Hiding must bring the button back to Idle whether or not the alert was running.
        board.Hide();
        EXPECT_EQ(board.EditButtonAnimator()->GetCurrentState().name, "Idle");
    }
}

// Hides the panel in the middle of a climb. The climb works on the rows, so it has to stop before
// they are taken away; the frame after Hide shows that nothing goes on.
TEST_F(LeaderBoardTest, HideStopsTheClimbAndTakesTheRowsAway) {
    LeaderBoardScript& board = Board();
    board.Show(995, 1495, nullptr, nullptr);
    StepSeconds(1);
    ASSERT_TRUE(board.Climbing());
    board.Hide();
    Step();
    EXPECT_FALSE(board.Climbing());
    EXPECT_TRUE(board.list.empty());
    EXPECT_EQ(board.parent.Get()->GetObject().ChildCount(), 0u);
    EXPECT_FALSE(board.container.Get()->ActiveSelf());
}

// The window has 12 bots, 1100 down to 0. The best run of 650 goes in after 1100, 1000, 900, 800
// and 700, which makes it row 5.
TEST_F(LeaderBoardTest, SurvivalClimbsTheSurvivalBotsOnARedPanel) {
    QvGameManager::isSurvival = true;
    QvPlayerData::set_bestSurvivalScore(650);
    LeaderBoardScript& board = Board();
    // 19 bots above 0 and 16 above 350: the window starts at the ninth bot (1100) and runs to the end.
    board.Show(0, 350, nullptr, nullptr);
    EXPECT_EQ(board.bg.Get()->GetColor(), board.redBG);
    ASSERT_EQ(board.list.size(), 13u) << "12 bots and the best run";
    EXPECT_EQ(Text(Cell(board, 5).scoreLabel), "650");
    EXPECT_EQ(Cell(board, 5).bg.Get()->GetColor(), Cell(board, 5).redColor);
    // The steps come from the bot rows alone: the start is 19 - 8 = 11 and the end 16 - 8 = 8. The
    // inserted best run does not lengthen the climb.
    EXPECT_EQ(board.steps, 3);
}

} // namespace
