// The end chest: its requirement curve, experience and level-ups, the progress bar, the gems of
// the chest's level, and the shipped chest view's golden and grey chests.
#include "framework/di/DiContainer.h"
#include "original/chestroom/EndChestManager.h"
#include "original/chestroom/EndChestView.h"
#include "original/chestroom/Rewarder.h"
#include "original/rewards/HoplitRV.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/CurrencyData.h"
#include "tests/original/chestroom/ChestRoomTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using Original::EndChestManager;
using Original::EndChestView;

// Checks the end chest from its stored numbers up to its view. Level and experience are static,
// stored values that At sets directly; the manager turns gains into level-ups and gem amounts, the
// progress bar animates a gain, and the chest view pays out after a choice. A test that uses the
// view has to call PlaceEndChest first, which also connects the view's video entry to the
// fixture's currency model.
class EndChestTest : public chestroom_test::ChestRoomTest {
protected:
    void SetUp() override {
        chestroom_test::ChestRoomTest::SetUp();
        manager = EndChestManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // Writes the stored values without going through AddExp, so it neither levels the chest up nor
    // raises the manager's events.
    void At(int level, float xp) {
        EndChestManager::SetLevelChestProgress(level);
        EndChestManager::SetXpChestProgress(xp);
    }
    // The shipped end chest with its video entry bound to the player.
    platform::Object* PlaceEndChest() {
        platform::Object* root = Resources().Instantiate("UI/ChestRoom/EndChest");
        // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(root, nullptr);
        view = root->Find("ChestView")->GetComponent<EndChestView>();
        container.RegisterInstance(model);
        container.Inject(*view->_rv.Get(), true);
        Step();
        return root;
    }
    // Text and visibility are read separately because the view writes the amount before it shows
    // it.
    std::string RewardLabel() const { return view->RewardQuantity.Get()->GetText(); }
    bool RewardShown() const { return view->RewardQuantity.Get()->GetObject().ActiveSelf(); }

    EndChestManager* manager = nullptr;
    EndChestView* view = nullptr;
    Corvane::InjectionFramework::DiContainer container;
};

TEST_F(EndChestTest, TheRequirementFollowsTheCurveFromMinimumToMaximumThenStays) {
    // The curve rises by 180 a level: 100 + 5 × 180 reaches 1000 at level 5, and later levels stay
    // there.
    const float expected[] = {100, 280, 460, 640, 820, 1000, 1000, 1000};
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE(level);
        At(level, 0);
        EXPECT_FLOAT_EQ(manager->XpRequired(), expected[level]);
    }
}

TEST_F(EndChestTest, ExperienceLevelsTheChestUpWithTheRemainderAndPersists) {
    // Both events carry the experience after the gain, not the gain itself: 80 + 10 reports 90,
    // and the level-up reports the remainder 5.
    std::vector<float> added, levelledUp;
    manager->OnAddXp.Add([&](float xp) { added.push_back(xp); });
    manager->OnLevelUp.Add([&](float xp) { levelledUp.push_back(xp); });
    At(0, 80);
    manager->AddExp(10);
    EXPECT_FALSE(manager->LastIsLevelUp());
    EXPECT_FLOAT_EQ(EndChestManager::XpChestProgress(), 90);
    manager->AddExp(15); // 105 of 100
    EXPECT_TRUE(manager->LastIsLevelUp());
    EXPECT_EQ(EndChestManager::LevelChestProgress(), 1);
    EXPECT_FLOAT_EQ(EndChestManager::XpChestProgress(), 5);
    // A gain that levels the chest up raises only the level-up event, so 90 stays the sole entry
    // here.
    EXPECT_EQ(added, std::vector<float>{90});
    EXPECT_EQ(levelledUp, std::vector<float>{5});
    // 5 + 10 = 15 is far below the 280 that level 1 requires, so the flag must drop back to false.
    manager->AddExp(10);
    EXPECT_FALSE(manager->LastIsLevelUp()) << "each gain says whether it levelled up";

    // Saved first, because Start reads the store again; the values below come from the file.
    ASSERT_TRUE(platform::storage::PlayerPrefs::Save());
    Start();
    EXPECT_EQ(EndChestManager::LevelChestProgress(), 1);
    EXPECT_FLOAT_EQ(EndChestManager::XpChestProgress(), 15);
}

TEST_F(EndChestTest, TheBarRunsFromTheOldFractionToTheNewOneOrToFullOnALevelUp) {
    PlaceEndChest();
    auto* bar = Resources().Instantiate("UI/ChestRoom/EndChest")->Find("Progress")->GetComponent<Original::EndChestProgressView>();
    ASSERT_NE(bar, nullptr);
    platform::ui::Text* percent = bar->PercentText.Get();
    platform::ui::Image* fill = bar->FillImage.Get();
    // Level 0 requires 100, so experience reads directly as a percentage, and DoProgress adds 10.
    // From 40 the bar runs to 50; from 95 the total of 105 levels the chest up, and the bar stops
    // at full instead of showing the remainder of 5.
    struct Case {
        float xp;
        const char* startLabel;
        float end;
        const char* endLabel;
        int levelAfter;
    };
    // Labels round to the nearest, halves to even.
    for (const Case& c : {Case{95, "95", 1, "100", 1}, Case{40, "40", 0.5f, "50", 0}, Case{2.5f, "2", 0.125f, "12", 0},
                          Case{3.5f, "4", 0.135f, "14", 0}}) {
        SCOPED_TRACE(c.xp);
        At(0, c.xp);
        bar->DoProgress();
        EXPECT_EQ(percent->GetText(), c.startLabel);
        // The margin lets the tween finish before the end values are read.
        StepSeconds(Original::EndChestProgressView::kTweenSeconds + 0.05);
        EXPECT_NEAR(fill->FillAmount(), c.end, 1e-4);
        EXPECT_EQ(percent->GetText(), c.endLabel);
        EXPECT_EQ(EndChestManager::LevelChestProgress(), c.levelAfter);
    }
}

TEST_F(EndChestTest, TheChestGrantsTheRewardersOfThePreviousLevelTheFirstAtLevelZero) {
    struct Case {
        int level;
        int plainMin, plainMax; // the plain amount's range, the upper bound excluded unless equal
    };
    // Level 1 pays by the first rewarder and level 2 by the second; level 0 has no previous level
    // and shares the first. Equal bounds give a fixed 50, while 60 to 79 means an upper bound of
    // 80 that is not drawn itself.
    for (const Case& c : {Case{0, 50, 50}, Case{1, 50, 50}, Case{2, 60, 79}, Case{9, 120, 179}}) {
        SCOPED_TRACE(c.level);
        At(c.level, 0);
        // The amount is random within its range, so several draws are checked against the bounds.
        for (int draw = 0; draw < 20; ++draw) {
            const int plain = manager->GetReward(false);
            EXPECT_GE(plain, c.plainMin);
            EXPECT_LE(plain, c.plainMax);
        }
    }
    At(0, 0);
    // The video triples the fixed 50 of level 0.
    EXPECT_EQ(manager->GetReward(true), 150);
    Original::RewarderGems gems;
    // Equal bounds fix the draw at 7, which leaves the multiplication 7 × 2.5 = 17.5 as the only
    // thing tested.
    gems.quantityMin = 7;
    gems.quantityMax = 7;
    gems.rvMultiplicator = 2.5f;
    EXPECT_EQ(gems.GetRvRewardAmount(), 18) << "17.5 rounds to even";
}

TEST_F(EndChestTest, TheGoldenChestPaysAfterTheVideoAndTheGreyOneOnDeclining) {
    PlaceEndChest();
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->hoplitsEnabled = true;
    const Data::CurrencyData* ticket = Resources().Load<Data::CurrencyData>("Currencies/hoplit");
    // The ticket stands in for the video, so the golden chest can open without a run loop.
    model.ChangeCurrency(*ticket, 1, TransactionInfo::Cheat());
    At(0, 0);
    int gems = QvPlayerData::coins();

    view->Show();
    EXPECT_TRUE(view->active());
    EXPECT_FALSE(RewardShown());
    view->OnRVClicked();
    view->OnNoThanksClicked(); // ignored while the golden one opens
    StepSeconds(view->_rv.Get()->_hoplitDuration + 0.05);
    // The label already holds the amount while still hidden; showing it and paying the gems come
    // after the gem wait.
    EXPECT_EQ(RewardLabel(), "+150");
    EXPECT_FALSE(RewardShown());
    StepSeconds(EndChestView::GEM_ANIM_WAIT);
    EXPECT_TRUE(RewardShown());
    EXPECT_EQ(QvPlayerData::coins(), gems + 150);
    StepSeconds(EndChestView::GEM_ANIM_DURATION);
    EXPECT_FALSE(view->active()) << "closed 2.75 s after the video";
    // Read again after closing, to catch a second payment at the end of the animation.
    EXPECT_EQ(QvPlayerData::coins(), gems + 150) << "paid once";

    // The same view is shown again, so Show has to clear the earlier choice. The balance is taken
    // anew because the golden chest has already paid.
    gems = QvPlayerData::coins();
    view->Show();
    view->OnNoThanksClicked();
    // The grey chest has no video to wait for; its rotation comes first, then the same gem wait.
    StepSeconds(EndChestView::CHEST_ROTATION_DURATION + 0.05);
    EXPECT_EQ(RewardLabel(), "+50");
    StepSeconds(EndChestView::GEM_ANIM_WAIT);
    EXPECT_EQ(QvPlayerData::coins(), gems + 50);
    StepSeconds(1.5); // past 2.75 s after the choice
    EXPECT_FALSE(view->active());
}

TEST_F(EndChestTest, AFailedVideoLeavesBothChestsToChooseFrom) {
    PlaceEndChest();
    At(0, 0);
    const int gems = QvPlayerData::coins();
    view->Show();
    view->OnRVClicked(); // no ticket and no run loop: the video fails at once
    // A failure must clear the opening state, otherwise neither chest would react to a further
    // tap.
    EXPECT_FALSE(view->IsOpening());
    EXPECT_TRUE(view->active());
    view->OnRVClicked();
    EXPECT_FALSE(view->IsOpening()) << "the golden chest can be asked for again";
    view->OnNoThanksClicked();
    EXPECT_TRUE(view->IsOpening());
    // Longer than the 2.75 s a chest takes to pay and close.
    StepSeconds(3);
    EXPECT_EQ(QvPlayerData::coins(), gems + 50);
    EXPECT_FALSE(view->active());
}

TEST_F(EndChestTest, TuningWithoutLevelsOrRequirementIsALoadErrorNamingTheFile) {
    // Each file breaks a different rule: the first has no levels and leaves the requirement out,
    // the second sets the requirement to 0. Load must return null for both and log the reason.
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data/NoLevels.json")
        << R"({"type": "Original.EndChestDatas", "levelRewards": []})";
    std::ofstream(dir.Path() / "data/NoRequirement.json")
        << R"({"type": "Original.EndChestDatas", "levelUpMinimumXpRequired": 0, "levelRewards": []})";
    // From here on Load reads from the temporary directory, where the bare name finds the file
    // under data.
    Resources().SetContentRoot(dir.Path());
    EXPECT_EQ(Resources().Load<Original::EndChestDatas>("NoLevels"), nullptr);
    EXPECT_TRUE(logs.Contains("NoLevels.json"));
    EXPECT_TRUE(logs.Contains("at least one level"));
    EXPECT_EQ(Resources().Load<Original::EndChestDatas>("NoRequirement"), nullptr);
    EXPECT_TRUE(logs.Contains("must be above 0"));
}

} // namespace
