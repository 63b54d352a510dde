// The bonus wheel on the level-completed screen: the arrow's swing, the label under it and the
// reward the button reads, the multipliers it takes from its table, the tap that asks for the
// "Multiplier" video, the no-thanks control, and the newer meta's callback road.
#include "level/hud/LevelCompletedScreen.h"
#include "original/offers/BonusRVLabelScript.h"
#include "original/offers/BonusRVScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/ProgressionData.h"
#include "tests/level/hud/HudFixture.h"

#include <cmath>
#include <numbers>

namespace {

using Original::BonusRVLabelScript;
using Original::BonusRVScript;

class BonusWheelTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A row of labels 30 wide around the arrow's rest, and the arrow and button text.
        platform::Object* root = wheel->parent.Get();
        // Together with the fixture's own label at 0, these make five labels whose edges meet: 5 x
        // 30 covers -75 to 75, the full reach of the arrow. At every point of the swing some label
        // is under it.
        for (float x : {-60.0f, -30.0f, 30.0f, 60.0f}) {
            platform::Object* o = Create("Label", root);
            auto* rect = o->AddComponent<platform::ui::RectTransform>();
            rect->SetAnchoredPosition({x, 0});
            rect->SetSizeDelta({30, 30});
            auto* label = o->AddComponent<BonusRVLabelScript>();
            label->rectTRN = rect;
            label->label = o->AddComponent<platform::ui::Text>();
            row.push_back(label);
        }
        // Left to right, so an index in the tests is also a position; index 2 is the fixture's
        // centre label.
        wheel->labels = {row[0], row[1], wheelLabel, row[2], row[3]};
        wheel->arrow = Create("Arrow", root)->AddComponent<platform::ui::RectTransform>();
        wheel->buttonLabel = Create("Reward", root)->AddComponent<platform::ui::Text>();
        wheel->closeButton = Create("NoThanks", root);
    }
    void TearDown() override {
        // The remote settings and the no-ads flag are shared by all tests and some here change
        // them, so both go back to their defaults before the base teardown.
        Remote().preserveOriginalGame = true;
        QvPlayerData::set_no_ads(false);
        HudTest::TearDown();
    }
    static GameGlobalsRemote& Remote() { return *Brindle::GetItemOrDefault<GameGlobalsRemote>(); }
    // A won level with `gems` collected, up to the wheel.
    void WinUpToTheWheel(int gems) {
        run->HideUpgradeScreen();
        Step();
        AddGuy();
        StartPlaying();
        QvPlayerData::set_collectedCoins(gems);
        run->LevelCompleted();
        // The wheel appears a moment after the win, not in the same call. The assertion stops only
        // this helper if it has not appeared.
        StepSeconds(1.25);
        ASSERT_TRUE(wheel->IsShown());
    }
    std::string ButtonText() const { return wheel->buttonLabel.Get()->GetText(); }
    float ArrowX() const { return wheel->arrow.Get()->AnchoredPosition().x; }

    std::vector<BonusRVLabelScript*> row;
};

TEST_F(BonusWheelTest, TheButtonReadsTheRewardOfTheLabelUnderTheArrowRoundedUp) {
    struct Case {
        int gems;
        float multiplier;
        const char* text;
    };
    // The product is rounded up: 40 x 3 is 120, 41 x 1.5 is 61.5 and reads 62, and no gems still
    // read "+0". Each Show must take the gems and the multiplier anew and light the centre label
    // without a step.
    for (const Case& c : {Case{40, 3, "+120"}, Case{41, 1.5f, "+62"}, Case{0, 5, "+0"}}) {
        wheelLabel->multiplier = c.multiplier;
        QvPlayerData::set_collectedCoins(c.gems);
        wheel->Show({});
        EXPECT_EQ(ButtonText(), c.text) << c.gems << " gems x" << c.multiplier;
        EXPECT_EQ(wheel->currentBonus.Get(), wheelLabel);
        EXPECT_TRUE(wheelLabel->Hilighted());
    }
}

TEST_F(BonusWheelTest, TheArrowSwingsSeventyFiveEachSideOnceEveryTwoSecondsAndLightsTheLabelUnderIt) {
    // The angle grows by 180 degrees a second and the arrow stands at 75 x sin(angle). At 0.1 s
    // that is 18 degrees and x = 23, over label 3 (15 to 45); at 0.45 s, 81 degrees and 74, label
    // 4; at 1.4 s, 252 degrees and -71, label 0.
    wheel->Show({});
    // Game seconds since the wheel showed, and the label (left to right) the arrow is over.
    const std::pair<double, int> cases[] = {{0.1, 3}, {0.45, 4}, {1.0, 2}, {1.4, 0}, {2.0, 2}};
    double now = 0;
    for (const auto& [at, label] : cases) {
        // The cases give absolute times, so only the difference is stepped.
        StepSeconds(at - now);
        now = at;
        const float expected =
            75 * std::sin(static_cast<float>(wheel->angle) * std::numbers::pi_v<float> / 180);
        // Four degrees are about 0.02 s of swing, room for time that advances in whole frames. The
        // position check can be much tighter because it is computed from the angle actually
        // reached.
        EXPECT_NEAR(wheel->angle, 180 * at, 4) << "at " << at;
        EXPECT_NEAR(ArrowX(), expected, 1e-3) << "at " << at;
        EXPECT_EQ(wheel->currentBonus.Get(), wheel->labels[static_cast<size_t>(label)].Get()) << "at " << at;
        // Every label is checked, not just the expected one, so a label the arrow has left must
        // have gone dark again.
        for (size_t i = 0; i < wheel->labels.size(); ++i)
            EXPECT_EQ(wheel->labels[i]->Hilighted(), static_cast<int>(i) == label)
                << "at " << at << " label " << i;
    }
    EXPECT_NEAR(BonusRVScript::ArrowX(90), 75, 1e-4);
    EXPECT_NEAR(BonusRVScript::ArrowX(270), -75, 1e-4);
}

TEST_F(BonusWheelTest, TheLabelsTakeTheModesMultipliersAsFarAsBothGo) {
    LevelEndMultipliers table;
    wheel->_levelEndMultipliers = &table;
    // Seven multipliers meet five labels: the first five are used in order and the two 9s have no
    // label to go to.
    table.OriginalGameRewardMultipliers = {2, 3, 5, 3, 2, 9, 9};
    table.RewardMultipliers = {7};
    wheel->Show({});
    std::vector<float> got;
    for (const auto& label : wheel->labels)
        got.push_back(label->multiplier);
    EXPECT_EQ(got, (std::vector<float>{2, 3, 5, 3, 2})) << "the extra multipliers are ignored";
    EXPECT_EQ(row[0]->label.Get()->GetText(), "x2");

    // The other mode reads the shorter table. Its single 7 goes to the first label, and the
    // remaining four still hold what the previous Show gave them.
    Remote().preserveOriginalGame = false;
    wheel->Show({});
    got.clear();
    for (const auto& label : wheel->labels)
        got.push_back(label->multiplier);
    EXPECT_EQ(got, (std::vector<float>{7, 3, 5, 3, 2})) << "the other labels keep their values";
    EXPECT_EQ(BonusRVLabelScript::TextFor(1.5f), "x1.5");
}

TEST_F(BonusWheelTest, ATapStopsTheArrowAndAsksForTheMultiplierVideoOnce) {
    // The video's answer is held back in `pending`, which leaves time to test the wheel between
    // the request and the result.
    answerAtOnce = false;
    WinUpToTheWheel(10);
    StepSeconds(1.0); // the arrow is back over the centre label (x3)
    const int levelBefore = QvPlayerData::level();
    wheel->BonusButtonTapped();
    EXPECT_EQ(requests, (std::vector<std::string>{"Multiplier"}));
    EXPECT_FALSE(wheel->clickable);
    EXPECT_EQ(wheel->speed, 0);
    const float stoppedAt = ArrowX();
    StepSeconds(0.3);
    EXPECT_EQ(ArrowX(), stoppedAt) << "the arrow stays where it stopped";

    // Neither a second tap nor the no-thanks control does anything now.
    wheel->BonusButtonTapped();
    wheel->CancelButtonTapped();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(QvPlayerData::level(), levelBefore);
    // Only the answer pays out: 10 gems x 3 are 30, and the level rises by one. Until then the
    // level had to stay as it was.
    pending(true);
    StepSeconds(0.1);
    EXPECT_EQ(QvPlayerData::earnedCoins, 30);
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1);
}

TEST_F(BonusWheelTest, ATapWithNoLabelUnderTheArrowTakesNothingAndTheWheelStaysArmed) {
    // The one label left spans -75 to -45 and the arrow rests at 0, so nothing is under it. The
    // old choice is cleared as well, because it could otherwise stand in for a label that is not
    // there.
    wheel->labels = {row[0]};
    wheel->currentBonus.Reset();
    wheel->Show({});
    ASSERT_EQ(wheel->currentBonus.Get(), nullptr);
    wheel->BonusButtonTapped();
    EXPECT_TRUE(requests.empty());
    // The wheel stays clickable, so a tap that found no label does not use up the player's chance.
    EXPECT_TRUE(wheel->clickable);
}

TEST_F(BonusWheelTest, NoThanksShowsAfterThreeSecondsOrAtOnceWithoutAdsAndBanksThePlainReward) {
    WinUpToTheWheel(12);
    EXPECT_FALSE(wheel->CloseShown());
    // The two steps bracket the three-second wait: hidden at 2.9 s, shown at 3.05 s.
    StepSeconds(2.9);
    EXPECT_FALSE(wheel->CloseShown());
    StepSeconds(0.15);
    EXPECT_TRUE(wheel->CloseShown());
    const int levelBefore = QvPlayerData::level();
    const int gemsBefore = QvPlayerData::coins();
    // The first press closes the wheel, banks the plain 12 gems and raises the level. The second
    // must find it closed, or the gems and the level-up event would count twice.
    wheel->CancelButtonTapped();
    wheel->CancelButtonTapped(); // a second press (or self-play after the player) banks nothing more
    EXPECT_FALSE(wheel->IsShown());
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore + 12);
    EXPECT_EQ(QvPlayerData::level(), levelBefore + 1);
    EXPECT_EQ(Count("Level.LevelUp"), 1);
    EXPECT_TRUE(requests.empty());

    QvPlayerData::set_no_ads(true);
    wheel->Show({});
    EXPECT_TRUE(wheel->CloseShown());
}

TEST_F(BonusWheelTest, TheNewerMetaGetsTheMultiplierThroughItsCallbackAndItsNoThanksBanksNothingHere) {
    Remote().preserveOriginalGame = false;
    std::vector<float> taken;
    wheelLabel->multiplier = 3;
    // A callback given to Show changes who handles the reward: the tap hands over the multiplier
    // and sends no video request.
    wheel->Show([&taken](float m) { taken.push_back(m); });
    wheel->BonusButtonTapped();
    EXPECT_TRUE(requests.empty()) << "the host asks for its own video";
    // At 0.38 s the label is near the top of its pop, at 0.75 s it is back to normal size, and the
    // callback has still not run. It comes by 1.05 s, once and with the 3 of the centre label.
    StepSeconds(0.38);
    EXPECT_GT(wheelLabel->GetTransform().LocalScale().x, 1.5f) << "the label pops";
    StepSeconds(0.37);
    EXPECT_FLOAT_EQ(wheelLabel->GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(taken.empty());
    StepSeconds(0.3);
    EXPECT_EQ(taken, (std::vector<float>{3}));

    // The host has raised the level already: declining here must not raise it again.
    const int levelBefore = QvPlayerData::level();
    const int gemsBefore = QvPlayerData::coins();
    // An empty lambda still counts as a callback, unlike the `{}` passed elsewhere, so declining
    // takes the newer meta's road.
    wheel->Show([](float) {});
    wheel->CancelButtonTapped();
    EXPECT_FALSE(wheel->IsShown());
    EXPECT_EQ(QvPlayerData::level(), levelBefore);
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore);
    EXPECT_EQ(Count("Level.LevelUp"), 0);
}

} // namespace
