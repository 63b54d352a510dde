// What a raid pays: the banked units and loot split, the multiplied loot, the trophies, and the
// swinging multiplier widget that grants the multiplier in focus; with the HP bar that shows a
// building's health.
#include "meta/raid/RaidBonusScreen.h"
#include "meta/raid/RaidManager.h"
#include "meta/raid/RaidModalScreens.h"
#include "meta/raid/RaidScreens.h"
#include "meta/raid/RvMultiplierController.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/Headless.h"

#include <optional>
#include <vector>

namespace {

// The units left are cut to the capacity and the change is that number less the old balance: 20
// less 12 spent leaves 8, capped at 5, so the change is 5 - 20 = -15. With 18 spent the 2 left fit
// under the cap and the change is just -18.
TEST(RaidBanking, UnitsLeftAreKeptUpToTheCapacity) {
    struct Case {
        int balance, spent;
        std::optional<int> capacity;
        int change;
    };
    // The nullopt case has no cap, so only the 12 spent units go. The last case spends nothing and
    // stays under its cap, which must give 0: free room in the capacity adds no units.
    for (Case c :
         {Case{20, 12, 5, -15}, Case{20, 18, 5, -18}, Case{20, 12, std::nullopt, -12}, Case{3, 0, 10, 0}})
        EXPECT_EQ(Raid::BankedUnitChange(c.balance, c.spent, c.capacity), c.change)
            << c.balance << " spent " << c.spent << " cap " << c.capacity.value_or(-1);
}

TEST(RaidBanking, TheMultipliedLootIsRoundedUpAndTheGainIsTheRewardedPart) {
    struct Case {
        float stolen, multiplier, result;
        int rewarded;
    };
    // 41 x 2.5 is 102.5, paid as 103, and the gain of 62 is 103 less the 41 stolen, so it counts
    // from the rounded total. A stolen 12.5 doubled is 25 with a gain of 12.5, which comes out as
    // the whole number 12.
    for (Case c : {Case{41, 2.5f, 103, 62}, Case{40, 1, 40, 0}, Case{12.5f, 2, 25, 12}, Case{0, 3, 0, 0}}) {
        const Raid::MultipliedLoot loot = Raid::MultiplyLoot(c.stolen, c.multiplier);
        EXPECT_EQ(loot.stolen, c.result) << c.stolen << " x " << c.multiplier;
        EXPECT_EQ(loot.rewarded, c.rewarded) << c.stolen << " x " << c.multiplier;
    }
}

TEST(RaidTrophies, TheLastThresholdReachedByTheShareOfKindsDownCounts) {
    const std::vector<League::TrophyRewardData> steps{{0.3f, 1}, {0.6f, 2}, {1.0f, 3}};
    struct Case {
        int destroyed, kinds, trophies;
    };
    // A share equal to a threshold counts as reached: 3 of 5 is 0.6 and pays 2, while 2 of 5 is
    // 0.4 and stays on the first step. 1 of 5 is below the first step and pays nothing, as does a
    // raid with zero kinds, where no share can be formed.
    for (Case c : {Case{3, 5, 2}, Case{1, 5, 0}, Case{5, 5, 3}, Case{2, 5, 1}, Case{1, 0, 0}})
        EXPECT_EQ(Raid::TrophiesFor(c.destroyed, c.kinds, steps), c.trophies)
            << c.destroyed << " of " << c.kinds;
}

TEST(RaidBonus, ADestroyedBuildingPaysItsShareOfHealthTimesTheUnitLoot) {
    struct Case {
        int unitToCoin;
        float share, maxHp;
        int bonus;
    };
    // The share of health becomes a whole number before it is multiplied: 0.5 of 9 is 4.5, taken
    // as 4, and 4 x 3 pays 12 rather than 13. Half of 1 likewise pays 0. The 1e30 case must stop
    // at the largest int instead of overflowing.
    for (Case c :
         {Case{3, 0.5f, 9, 12}, Case{2, 0, 20, 0}, Case{2, 0.5f, 1, 0}, Case{1, 1, 1e30f, 2147483647}})
        EXPECT_EQ(Raid::DestroyBonus(c.unitToCoin, c.share, c.maxHp), c.bonus)
            << c.share << " of " << c.maxHp;
}

class TestHealth final : public Raid::IHealth {
public:
    Qor::Event<>& OnHpChanged() override { return changed; }
    float Hp() const override { return hp; }
    float MaxHp() const override { return 20; }
    // The value is stored before the event is raised, because a listener that reads Hp() from its
    // handler must already see the new health.
    void Set(float value) {
        hp = value;
        changed.Raise();
    }
    Qor::Event<> changed;
    float hp = 20;
};

// Builds the widget by hand and records what its two events report, so a test can tell a grant
// from a cancel without any real video.
class MultiplierWidgetTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        root = Create("Widget");
        root->AddComponent<platform::ui::RectTransform>();
        widget = root->AddComponent<Core::RvMultiplierController>();
        platform::Object* arrow = Create("Arrow", root);
        widget->arrow = arrow->AddComponent<platform::ui::RectTransform>();
        widget->totalBonusText = Create("Bonus", root)->AddComponent<platform::ui::Text>();
        // Three items edge to edge over the arrow's path.
        for (float x : {-100.0f, 0.0f, 100.0f}) {
            platform::Object* o = Create("Item", root);
            auto* rect = o->AddComponent<platform::ui::RectTransform>();
            rect->SetAnchoredPosition({x, 0});
            // A width of 100 with centres 100 apart makes the items meet at -50 and 50 and cover
            // -150 to 150, so the arrow has an item under it wherever these tests stop it.
            rect->SetSizeDelta({100, 90});
            auto* item = o->AddComponent<Core::MultiplierItemController>();
            item->multiplierText = Create("Label", o)->AddComponent<platform::ui::Text>();
            widget->multiplierItems.emplace_back(item);
        }
        widget->OnMultiplied().Add([this](float m) { granted.push_back(m); });
        widget->OnCancel().Add([this] { ++cancelled; });
    }
    float ArrowX() const { return widget->arrow->AnchoredPosition().x; }
    std::string Bonus() const { return widget->totalBonusText->GetText(); }

    platform::Object* root = nullptr;
    Core::RvMultiplierController* widget = nullptr;
    std::vector<float> granted;
    int cancelled = 0;
    TestHealth health; // outlives the objects, which go at tear-down
};

TEST_F(MultiplierWidgetTest, TheArrowSwingsOverTheItemsAndTheBonusFollowsTheFocus) {
    const float multipliers[] = {1.5f, 2, 3};
    // The first argument is a function that supplies the base bonus, 7 here. The multipliers go to
    // the items in their order, left to right.
    widget->Show([] { return 7; }, multipliers);
    EXPECT_EQ(widget->multiplierItems[0]->multiplierText->GetText(), "x1.5");
    Step();
    EXPECT_EQ(widget->CurrentFocus(), widget->multiplierItems[1].Get());
    // After one step the arrow is still near the centre, over the middle item: 7 x 2 = 14.
    EXPECT_EQ(Bonus(), "+14");
    StepSeconds(0.5);
    // At 75 the arrow is inside the third item, which spans 50 to 150, so the bonus reads 7 x 3 =
    // 21.
    EXPECT_NEAR(ArrowX(), 75, 1);
    EXPECT_EQ(Bonus(), "+21");
    StepSeconds(1.0);
    // One second later it has swung back over the first item: 7 x 1.5 = 10.5, shown rounded up as
    // 11.
    EXPECT_NEAR(ArrowX(), -75, 1);
    EXPECT_EQ(Bonus(), "+11");

    widget->RewardedVideoFinished(true);
    EXPECT_EQ(granted, std::vector<float>{1.5f});
    // The position is compared exactly, not within a tolerance, since a stopped arrow must not
    // move at all in the 0.3 s that follow.
    const float stopped = ArrowX();
    StepSeconds(0.3);
    EXPECT_EQ(ArrowX(), stopped); // the video's end stops the arrow
}

TEST_F(MultiplierWidgetTest, AFailedVideoOrAGapUnderTheArrowCancelsInsteadOfGranting) {
    const float multipliers[] = {2, 3, 5};
    widget->Show([] { return 10; }, multipliers);
    Step();
    // The items still lie edge to edge here, so the cancel comes from the failed video alone and
    // not from a missing focus.
    widget->RewardedVideoFinished(false);
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(cancelled, 1);

    // Items that leave the arrow's path uncovered: nothing is in focus at the centre.
    for (auto& item : widget->multiplierItems)
        item->GetComponent<platform::ui::RectTransform>()->SetSizeDelta({10, 10});
    // The outer items now cover only 5 units either side of -100 and 100, and the middle one is
    // moved off to 300, which leaves the centre bare.
    widget->multiplierItems[1]->GetComponent<platform::ui::RectTransform>()->SetAnchoredPosition({300, 0});
    widget->Show([] { return 10; }, multipliers);
    Step();
    // The video succeeds this time, but with no item in focus there is no multiplier to grant, so
    // the count of cancels goes from 1 to 2.
    widget->RewardedVideoFinished(true);
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(cancelled, 2);
}

TEST_F(MultiplierWidgetTest, AnHpBarShowsTheHealthRoundedUpAndHidesAtZero) {
    platform::Object* barObject = Create("Bar");
    auto* bar = barObject->AddComponent<Raid::HpBarController>();
    bar->progressBar = Create("Fill", barObject)->AddComponent<platform::ui::Image>();
    bar->hpText = Create("Text", barObject)->AddComponent<platform::ui::Text>();
    bar->Init(health);
    health.Set(12.5f);
    EXPECT_EQ(bar->hpText->GetText(), "13");
    // The fill uses the exact health, 12.5 of 20 = 0.625, while the text shows the rounded 13.
    EXPECT_FLOAT_EQ(bar->progressBar->FillAmount(), 0.625f);
    EXPECT_TRUE(barObject->ActiveSelf());
    // At zero the bar's whole object is switched off, not just its image or text.
    health.Set(0);
    EXPECT_FALSE(barObject->ActiveSelf());
}

} // namespace
