// The animated leaderboard list: the rank a climb ends on, what Show builds, and the plan of the
// climb (when its events fire, what the player's row and the overtaken rows end up showing).
#include "meta/league/LeaderboardController.h"
#include "meta/league/LeaderboardItemController.h"

#include "platform/core/Object.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

using Qor::Leaderboard::LeaderboardController;
using Qor::Leaderboard::LeaderboardEntry;
using Qor::Leaderboard::LeaderboardItemController;

namespace {

// Checks the leaderboard from its rank arithmetic up to the full climb. Tests hand a window of ten
// ranked rows to Show together with a rank gain and a score gain, then let simulated time run and
// read the rows' texts and scales. Three callbacks write into one event list, which shows both the
// order of the climb and whether it ran at all. The player's row lives apart from the list, where
// a spacer holds its place.
TEST(LeaderboardNewRank, ClimbsByTheGainButNeverPastTheTopAndNotAtAllFromIt) {
    // For 3 and 5 the plain difference would be -2, so the climb stops at 1, while 10 and 4 give
    // 6. Old ranks of 1 or less come back as they are: -2 stays -2 and is not lifted to 1.
    struct Case {
        int oldRank, gain, newRank;
    } cases[] = {{3, 5, 1}, {10, 4, 6}, {10, 0, 10}, {1, 5, 1}, {0, 3, 0}, {-2, 3, -2}, {2, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LeaderboardController::NewRank(c.oldRank, c.gain), c.newRank)
            << c.oldRank << " +" << c.gain;
}

// Builds the board by hand, with rows made in code and a fixed opponent name, and collects the
// callbacks in events.
class LeaderboardControllerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* root = Create("Board");
        auto* board = root->AddComponent<platform::ui::RectTransform>();
        board->SetSizeDelta({800, 600});
        platform::Object* containerObject = Create("Container", root);
        containerObject->AddComponent<platform::ui::RectTransform>();
        auto* group = containerObject->AddComponent<platform::ui::VerticalLayoutGroup>();
        // Rows are 100 high, so with this gap they repeat every 110 units. The scroll position
        // expected after Show rests on that and on the board height of 600, so changing one of
        // them changes that sum.
        group->SetSpacing(10);
        list = root->AddComponent<LeaderboardController>();
        list->boardRect = board;
        list->container = containerObject;
        list->containerVerticalGroup = group;
        list->containerRectTransform = containerObject->GetComponent<platform::ui::RectTransform>();
        // The player's row hangs under the root and not under the container, so the layout group
        // does not place it and it does not count among the container's children.
        list->playerItem = MakeRow(*root);
        list->InstantiateFunc = [this](platform::Object& parent) { return MakeRow(parent); };
        list->NameSource = [] { return std::string("Bot"); };
        list->OnNewRank.Add([this] { events.push_back("rank"); });
        list->onPlayerLand.Add([this] { events.push_back("land"); });
        list->OnNewRankAnimationComplete.Add([this] { events.push_back("complete"); });
    }
    LeaderboardItemController* MakeRow(platform::Object& parent) {
        platform::Object* o = Create("Row", &parent);
        auto* rect = o->AddComponent<platform::ui::RectTransform>();
        rect->SetSizeDelta({800, 100});
        auto* row = o->AddComponent<LeaderboardItemController>();
        row->rectTransform = rect;
        row->rankText = Create("Rank", o)->AddComponent<platform::ui::Text>();
        row->playerNameText = Create("Name", o)->AddComponent<platform::ui::Text>();
        row->scoreText = Create("Score", o)->AddComponent<platform::ui::Text>();
        return row;
    }
    // Ten rows from `first`, the player at `playerRank` with score 40.
    static std::vector<LeaderboardEntry> Window(int first, int playerRank) {
        std::vector<LeaderboardEntry> rows;
        // The first row scores 50 and each following one a point less. In Window(95, 100) the
        // player is at index 5 and so has 45. A playerRank outside the ten ranks gives a window
        // without a player.
        for (int rank = first; rank < first + 10; ++rank)
            rows.push_back({rank, "Name" + std::to_string(rank), "", 50 - rank + first, rank == playerRank});
        return rows;
    }
    // Gives null when the row's object is gone. Rank dereferences its argument, so pass it only
    // rows that carry the item component.
    LeaderboardItemController* RowAt(size_t i) const {
        platform::Object* o = list->Rows()[i].Get();
        return o ? o->GetComponent<LeaderboardItemController>() : nullptr;
    }
    static std::string Rank(const LeaderboardItemController* row) { return row->rankText->GetText(); }

    LeaderboardController* list = nullptr;
    std::vector<std::string> events;
};

TEST_F(LeaderboardControllerTest, ShowBuildsOpponentRowsAroundASpacerAndNamesThePlayerYou) {
    list->Show(Window(95, 100), 0, 0);
    ASSERT_EQ(list->Rows().size(), 10u);
    EXPECT_EQ(list->Rows()[5]->Name(), LeaderboardController::kSpacerName);
    EXPECT_EQ(Rank(RowAt(0)), "#95");
    EXPECT_EQ(RowAt(0)->playerNameText->GetText(), "Bot"); // the stored nickname is not shown
    EXPECT_EQ(list->playerItem->playerNameText->GetText(), "你");
    EXPECT_EQ(Rank(list->playerItem.Get()), "#100");
    // The player's old row sits in the middle: five rows of 110 above it.
    EXPECT_FLOAT_EQ(list->containerRectTransform->AnchoredPosition().y, 55 - 300 + 5 * 110 - 5);

    // A new Show replaces the rows.
    list->Show(Window(95, 100), 0, 0);
    // Nine opponents and the spacer make ten children; rows left over from the first Show would
    // make twenty. The count is read after a frame, so removals that wait for the frame to end are
    // done.
    Step();
    EXPECT_EQ(list->container->ChildCount(), 10u);
}

TEST_F(LeaderboardControllerTest, WithoutAGainNoClimbRunsAndTheListNeverCompletes) {
    list->Show(Window(95, 100), 0, 0);
    StepSeconds(20);
    EXPECT_TRUE(events.empty());
    // Completion belongs to the climb, not to the pop-in: with no gain the list stays incomplete
    // even after each row has reached full scale.
    EXPECT_FALSE(list->IsComplete());
    EXPECT_EQ(Rank(list->playerItem.Get()), "#100");
    for (size_t i = 0; i < list->Rows().size(); ++i) // every row popped in
        EXPECT_FLOAT_EQ(list->Rows()[i]->GetTransform().LocalScale().x, 1) << i;
    EXPECT_FLOAT_EQ(list->playerItem->GetTransform().LocalScale().x, 1);
}

TEST_F(LeaderboardControllerTest, AClimbCountsUpRenumbersTheOvertakenRowsAndLandsInOrder) {
    // The timing worked out below has no share for the intro, so the intro is switched off.
    list->introAnimEnabled = false;
    list->Show(Window(95, 100), 3, 7);
    // The count-up starts at startDelay + focusTime + delayBeforeScore on a timeline that itself
    // waits startDelay.
    const float newRankAt = 2 * list->startDelay + list->focusTime + list->delayBeforeScore;
    // The two steps stop just before and just after the computed moment, which pins the first
    // callback to a window of 0.1 s.
    StepSeconds(newRankAt - 0.05);
    EXPECT_TRUE(events.empty());
    StepSeconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"rank"});
    StepSeconds(20);
    EXPECT_EQ(events, (std::vector<std::string>{"rank", "land", "complete"}));
    EXPECT_TRUE(list->IsComplete());
    // A gain of 3 takes rank 100 to 97, and the score gain of 7 takes 45 to 52.
    EXPECT_EQ(Rank(list->playerItem.Get()), "#97");
    EXPECT_EQ(list->playerItem->scoreText->GetText(), "52");
    // The rows ranked 97 and below move down one place and count on from the new rank.
    EXPECT_EQ(Rank(RowAt(1)), "#96");
    // Index 2 held rank 97, which the player now has, so it shows 98; index 4 goes from 99 to 100.
    // Index 1 was not overtaken and keeps 96.
    EXPECT_EQ(Rank(RowAt(2)), "#98");
    EXPECT_EQ(Rank(RowAt(4)), "#100");
    EXPECT_FLOAT_EQ(list->playerItem->GetTransform().LocalScale().x, 1);
}

TEST_F(LeaderboardControllerTest, TheLeaderOnlyWaitsAndCompletes) {
    list->introAnimEnabled = false;
    // The gain of 4 has no effect at rank 1. The list waits out its delays and counts as complete,
    // yet none of the three callbacks fires, not even the one for completion.
    list->Show(Window(1, 1), 4, 4);
    StepSeconds(list->startDelay + list->delayWhenLeader + list->delayBeforeComplete - 0.1);
    EXPECT_FALSE(list->IsComplete());
    StepSeconds(0.2);
    EXPECT_TRUE(list->IsComplete());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Rank(list->playerItem.Get()), "#1");
}

TEST_F(LeaderboardControllerTest, RowsAboveTheTopAreBuiltButNeverPoppedIn) {
    // The window runs from rank -6 to 3, so indexes 0 to 6 hold the ranks up to 0 and the player
    // is at index 9.
    list->Show(Window(-6, 3), 0, 0);
    ASSERT_EQ(list->Rows().size(), 10u);
    for (size_t i = 0; i < 7; ++i) // ranks -6 … 0
        EXPECT_FLOAT_EQ(list->Rows()[i]->GetTransform().LocalScale().x, 1) << i;
    // No time has passed since Show: a row that will pop in waits at scale 0, while those above
    // the top were left at 1.
    EXPECT_FLOAT_EQ(list->Rows()[7]->GetTransform().LocalScale().x, 0); // rank 1, near the player
}

TEST_F(LeaderboardControllerTest, InterruptEndsTheClimbWithoutItsCallbacks) {
    list->Show(Window(95, 100), 3, 3);
    // Half a second in, no callback has fired yet. The following 20 s would be long enough for a
    // running climb to fire them, so an empty list shows that it was stopped.
    StepSeconds(0.5);
    list->Interrupt();
    StepSeconds(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(list->IsComplete());
}

TEST_F(LeaderboardControllerTest, RowsWithoutAPlayerBuildNothing) {
    // No row has rank 0 in a window from 10 to 19, so none is marked as the player. Show then logs
    // this and leaves the list empty, even though a gain was passed.
    std::vector<LeaderboardEntry> rows = Window(10, 0);
    list->Show(rows, 2, 2);
    EXPECT_TRUE(list->Rows().empty());
    EXPECT_TRUE(logs.Contains("no player row"));
}

} // namespace
