// The level-finished screen's payment: balances change before any icon flies, each reward flies
// in its parts to its own counter, and a watched video multiplies the multipliable rewards once.
#include "meta/raid/LevelFinishedScreenZun.h"

#include "app/GameTypes.h"
#include "framework/signals/SignalHub.h"
#include "framework/tween/MBTweenAnimation.h"
#include "framework/tween/TransformTweens.h"
#include "meta/raid/RewardCell.h"
#include "platform/core/Object.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/GameScope.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "tests/shell/player/PlayerTestSupport.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Raid::LevelFinishedScreenZun;

Data::CurrencyData Multipliable(std::string uid, bool multipliable) {
    Data::CurrencyData currency = player_test::MakeCurrency(std::move(uid));
    currency.CanBeMultipliedAsReward = multipliable;
    return currency;
}

class LevelFinishedScreenTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        platform::Object* root = Create("Screen");
        root->AddComponent<platform::ui::RectTransform>();
        screen = root->AddComponent<LevelFinishedScreenZun>();
        platform::Object* rows = Create("Rewards", root);
        rows->AddComponent<platform::ui::RectTransform>();
        screen->_rewardsRoot = rows;
        screen->_rewardCellTemplate = "UI/Raid/RewardCell";
        for (const Data::CurrencyData* currency : {&coin, &gem}) {
            platform::Object* b = Create("Bar", root);
            auto* bar = b->AddComponent<Raid::CurrencyBar>();
            bar->_currencyData = currency;
            bar->_dooberTarget = b->AddComponent<platform::ui::RectTransform>();
            bar->_amountLabel = b->AddComponent<platform::ui::Text>();
            bars.push_back(bar);
            screen->_currencyBars.emplace_back(bar);
        }
        platform::Object* next = Create("Next", root);
        next->AddComponent<platform::ui::RectTransform>();
        screen->_nextButton = next->AddComponent<platform::ui::Button>();
        next->SetActive(false);
        // The stolen coins, then gems and tickets earned by two buildings down.
        table._rewardSets = {{{{&gem, 3}, {&hoplit, 2}, {&coin, 100}}}};
        screen->_levelFinishRewards = &table;
        info.StolenCurrency = 5.9f;
        info.TotalBuildingsDestroyed = 2;
        config.StolenCurrency = &coin;
        screen->_raidInfo = &info;
        screen->_raidConfigData = &config;
        screen->_playerModel = &model;
        screen->_signalHub = &hub;
        screen->_maxDoobersAtOnce = 5;
        model.ChangeCurrency(coin, 40, tag);
        hub.Get<Castle::Signals::DooberSignal>().AddListener(
            this, [this](const Qor::UI::DooberPayload& payload) { flights.push_back(payload); });
    }
    void TearDown() override {
        hub.RemoveAllListeners(this);
        HeadlessTest::TearDown();
    }
    void Pay() {
        screen->UpdateCurrencyBars();
        screen->FillRewards();
        screen->CreateRewardCells();
    }
    std::string RowText(size_t row, bool multiplier) {
        Raid::RewardCell* cell = screen->RewardCells().at(row).Get();
        return (multiplier ? cell->_multiplier : cell->_amount)->GetText();
    }
    // Lands every flight sent so far, in order.
    void LandAll() {
        for (auto& flight : flights)
            if (flight.DooberReachedTarget) flight.DooberReachedTarget(1);
    }

    Data::CurrencyData coin = Multipliable("coin", true);
    Data::CurrencyData gem = Multipliable("gem", true);
    Data::CurrencyData hoplit = Multipliable("hoplit", false);
    Raid::LevelFinishRewards table;
    Raid::RaidInfo info;
    Raid::RaidConfigData config;
    PlayerModel model;
    TransactionInfo tag{TransactionPlacement::cheat};
    Corvane::SignalHub::SignalHub hub;
    LevelFinishedScreenZun* screen = nullptr;
    std::vector<Raid::CurrencyBar*> bars;
    std::vector<Qor::UI::DooberPayload> flights;
};

TEST_F(LevelFinishedScreenTest, BalancesChangeFirstThenEachRewardFliesInPartsToItsCounter) {
    Pay();
    ASSERT_EQ(screen->Rewards().size(), 3u);
    // Paid at once, before a single icon landed; the counters still show the old balances.
    EXPECT_EQ(model.GetCurrencyValue(coin), 45);
    EXPECT_EQ(model.GetCurrencyValue(gem), 3);
    EXPECT_EQ(model.GetCurrencyValue(hoplit), 2);
    EXPECT_EQ(bars[0]->_amountLabel->GetText(), "40");
    EXPECT_EQ(RowText(0, false), "5");
    EXPECT_EQ(RowText(2, false), "2");
    // The first part of each reward with a counter leaves at once; the tickets have none.
    EXPECT_EQ(flights.size(), 2u);
    StepSeconds(1.1);
    ASSERT_EQ(flights.size(), 8u); // five single coins, three single gems
    for (const auto& flight : flights)
        EXPECT_EQ(flight.Size.x, 60);
    // The counter climbs with each landing and ends on the real balance.
    flights[0].DooberReachedTarget(1);
    EXPECT_EQ(bars[0]->_amountLabel->GetText(), "41");
    StepSeconds(1.6);
    EXPECT_EQ(bars[0]->_amountLabel->GetText(), "45");
    EXPECT_EQ(bars[1]->_amountLabel->GetText(), "3");
}

TEST_F(LevelFinishedScreenTest, AWatchedVideoMultipliesTheMultipliableRewardsOnce) {
    info.StolenCurrency = 5;
    Pay();
    StepSeconds(3);
    flights.clear();
    screen->RewardedVideoFinished(true, 1.5f);
    // 7.5 becomes 8 and 4.5 becomes 4; the tickets cannot be multiplied.
    EXPECT_EQ(screen->Rewards()[0].Amount, 8);
    EXPECT_EQ(screen->Rewards()[1].Amount, 4);
    EXPECT_EQ(screen->Rewards()[2].Amount, 2);
    EXPECT_EQ(model.GetCurrencyValue(coin), 48);
    EXPECT_EQ(model.GetCurrencyValue(gem), 4);
    EXPECT_EQ(model.GetCurrencyValue(hoplit), 2);
    EXPECT_TRUE(screen->_nextButton->GetObject().ActiveSelf());
    // The first row shows its multiplier at once, the second half a second later.
    Step(1);
    EXPECT_EQ(RowText(0, true), "x1.5");
    EXPECT_EQ(RowText(0, false), "8");
    EXPECT_EQ(RowText(1, true), "");
    StepSeconds(0.6);
    EXPECT_EQ(RowText(1, true), "x1.5");
    EXPECT_EQ(RowText(1, false), "4");
    EXPECT_EQ(RowText(2, true), "");
    // Only the difference flies: 3 coins and 1 gem.
    StepSeconds(1.1);
    EXPECT_EQ(flights.size(), 4u);

    // A second answer pays nothing more.
    screen->RewardedVideoFinished(true, 3);
    EXPECT_EQ(model.GetCurrencyValue(coin), 48);
    EXPECT_EQ(screen->Rewards()[0].Amount, 8);
}

TEST_F(LevelFinishedScreenTest, AFailedVideoShowsTheNextButtonAndKeepsTheAmounts) {
    Pay();
    screen->OnRvButtonTapped(2); // no video entry on this screen: the request fails
    EXPECT_TRUE(screen->_nextButton->GetObject().ActiveSelf());
    EXPECT_EQ(screen->Rewards()[0].Amount, 5);
    EXPECT_EQ(model.GetCurrencyValue(coin), 45);
    EXPECT_FALSE(screen->Multiplied());
}

TEST_F(LevelFinishedScreenTest, NothingStolenAndNothingDownMakesNoRowsAndPaysNothing) {
    info.StolenCurrency = 0;
    info.TotalBuildingsDestroyed = 0;
    Pay();
    EXPECT_TRUE(screen->Rewards().empty());
    EXPECT_TRUE(screen->RewardCells().empty());
    EXPECT_EQ(model.GetCurrencyValue(coin), 40);
    StepSeconds(2);
    EXPECT_TRUE(flights.empty());
}

TEST_F(LevelFinishedScreenTest, TheEarnedStarsGrowInOrderHalfASecondApart) {
    std::vector<platform::Object*> stars;
    for (int i = 0; i < 3; ++i) {
        platform::Object* star = Create("Star", &screen->GetObject());
        auto* grow = star->AddComponent<MBTweens::MBTweenScale>();
        grow->startScale = {0, 0, 0};
        grow->duration = 0.2f;
        auto* reveal = star->AddComponent<MBTweens::MBTweenAnimation>();
        reveal->tweens = {{grow}};
        screen->_starShowAnimations.emplace_back(reveal);
        stars.push_back(star);
    }
    auto scale = [&stars](size_t i) { return stars[i]->GetTransform().LocalScale().x; };
    Game::GameInfo game;
    game.StarsEarned = 2;
    screen->_gameInfo = &game;
    screen->AnimateStars();
    EXPECT_EQ(scale(0), 0); // every star starts hidden
    EXPECT_EQ(scale(2), 0);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(scale(0), 1);
    EXPECT_EQ(scale(1), 0);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(scale(1), 1);
    EXPECT_EQ(scale(2), 0); // not earned

    // More stars than animations: the ones there are show.
    game.StarsEarned = 7;
    screen->AnimateStars();
    StepSeconds(1.5);
    for (size_t i = 0; i < stars.size(); ++i)
        EXPECT_FLOAT_EQ(scale(i), 1) << i;
}

} // namespace
