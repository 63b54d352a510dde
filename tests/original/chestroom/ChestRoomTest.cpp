// The shipped chest room: a shuffled set of rewards behind its chests with the best one among
// them, a key per chest, the refill offer once the keys run out, and the room closing once
// every chest is open.
#include "framework/di/DiContainer.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "original/chestroom/ChestRoomView.h"
#include "original/chestroom/ChestRoomWidgets.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/original/chestroom/ChestRoomTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Original::ChestRoomAdapter;
using Original::RoomChest;
using Reward = ChestRoomAdapter::RewardInfo;
using Kind = ChestRoomAdapter::UpgradeEnum;

// Plays whole visits to the room on its shipped panel: Show deals the rewards, OpenOne taps a
// chest and runs the clock until it is open, and the refill and decline buttons are called
// directly instead of through input. Upgrade levels and default rewards have to be set before
// Show, because the deal is made there. Results are read back from the player's stored values, the
// recorded transactions and the log. The tests share the panel, its view and the currency model
// that SetUp prepares.
class ChestRoomTest : public chestroom_test::ChestRoomTest {
protected:
    void SetUp() override {
        chestroom_test::ChestRoomTest::SetUp();
        keys = MakeKeys("UI/ChestRoom/ChestRoomPanel");
        room = keys->Panel();
        ASSERT_NE(room, nullptr);
        view = room->chestRoomView.Get();
        ASSERT_NE(view, nullptr);
        // The model is registered before Inject, which resolves from what the container holds. The
        // room's video entry then works on the fixture's model, so a ticket granted there is the
        // one a refill spends.
        container.RegisterInstance(model);
        container.Inject(*room->_rv.Get(), true);
        ticket = Resources().Load<Data::CurrencyData>("Currencies/hoplit");
        ASSERT_NE(ticket, nullptr);
        Step();
    }
    void SetUpgrades(int attack, int defense) {
        QvPlayerData::set_attack(attack);
        QvPlayerData::set_defense(defense);
    }
    // The grid has more places than a deal may have rewards, so the places left inactive are
    // skipped. The pointers are borrowed from the view.
    std::vector<RoomChest*> ShownChests() const {
        std::vector<RoomChest*> out;
        for (const auto& chest : view->chestArea.Get()->chests)
            if (chest.Get()->GetObject().ActiveSelf()) out.push_back(chest.Get());
        return out;
    }
    // Taps a closed chest and lets it open.
    void OpenOne() {
        RoomChest* chest = view->chestArea.Get()->FirstClosedChest();
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_NE(chest, nullptr);
        chest->Tapped();
        // The small margin carries the clock past the opening time, so the reward is already
        // granted when the helper returns.
        StepSeconds(RoomChest::kOpenSeconds + 0.05);
    }
    bool Shown(const platform::Handle<platform::Object>& part) const { return part.Get()->ActiveSelf(); }
    // Lists gem transactions in the order they were recorded; the filter on the item keeps ticket
    // movements out of the list.
    std::vector<std::string> GemPlacements() {
        std::vector<std::string> out;
        for (const nlohmann::json& t : Transactions())
            if (t.at("item") == "gems") out.push_back(t.at("placement"));
        return out;
    }
    // Makes every chest worth 10 gems whatever the shuffle. Both upgrades are put at their
    // maximum, so the best reward falls back to the default one, also 10 gems. The best comes on
    // top of the defaults: GemsOnly(8) deals nine chests.
    void GemsOnly(int count) {
        room->defaultRewards.assign(static_cast<size_t>(count), Reward{"circle", 10, Kind::None});
        room->defaultBestReward = Reward{"star", 10, Kind::None};
        SetUpgrades(QvGameGlobals::upgradeMaxAttack, QvGameGlobals::upgradeMaxDefense);
    }

    Corvane::InjectionFramework::DiContainer container;
    // Borrowed pointers to scene and resource objects, null until SetUp fills them.
    Original::ChestRoomKeysManager* keys = nullptr;
    ChestRoomAdapter* room = nullptr;
    Original::ChestRoomView* view = nullptr;
    const Data::CurrencyData* ticket = nullptr;
};

TEST_F(ChestRoomTest, TheBestRewardIsTheNextAttackOrDefenseUpgradeElseTheDefault) {
    struct Case {
        int attack, defense;
        Kind best;
    };
    const int maxAttack = QvGameGlobals::upgradeMaxAttack, maxDefense = QvGameGlobals::upgradeMaxDefense;
    // The lower of the two levels is raised and a tie goes to defense: 5/5 and 0/0 give Defense,
    // 4/5 gives Attack. With both at their maximum no upgrade is left to offer.
    for (const Case& c :
         {Case{5, 5, Kind::Defense}, Case{4, 5, Kind::Attack}, Case{0, 0, Kind::Defense},
          Case{maxAttack, maxDefense, Kind::None}, Case{maxAttack - 1, maxDefense, Kind::Attack}}) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack << ", defense " << c.defense);
        SetUpgrades(c.attack, c.defense);
        room->Show();
        EXPECT_EQ(room->BestReward().UpgradeKind, c.best);
        // An upgrade is worth one level; only the default best reward brings its own amount.
        if (c.best == Kind::None)
            EXPECT_EQ(room->BestReward().Amount, room->defaultBestReward.Amount);
        else
            EXPECT_EQ(room->BestReward().Amount, 1);
        const Reward& best = room->BestReward();
        // Compared with the defaults' own count plus one, not with exactly one, because a default
        // may have the same kind and amount as the best. With two such defaults the room must hold
        // three.
        EXPECT_EQ(std::count_if(room->RewardsLeft().begin(), room->RewardsLeft().end(),
                                [&](const Reward& r) {
                                    return r.UpgradeKind == best.UpgradeKind && r.Amount == best.Amount;
                                }),
                  std::count_if(room->defaultRewards.begin(), room->defaultRewards.end(),
                                [&](const Reward& r) {
                                    return r.UpgradeKind == best.UpgradeKind && r.Amount == best.Amount;
                                }) +
                      1)
            << "the best reward is one of the chests";
        // The room is closed so that the next case deals again from its own upgrade levels.
        room->Hide();
    }
}

TEST_F(ChestRoomTest, EachShowDealsTheDefaultsAndTheBestAnewInAShuffledOrder) {
    SetUpgrades(3, 3);
    // Distinct amounts 10, 11, 12 and so on make each default recognisable, so a changed order
    // shows.
    for (size_t i = 0; i < room->defaultRewards.size(); ++i)
        room->defaultRewards[i].Amount = 10 + static_cast<int>(i);
    // Upgrades are all mapped to -1, which no gem amount here can equal, so they count as
    // interchangeable and only their number matters.
    auto amounts = [this] {
        std::vector<int> out;
        for (const Reward& r : room->RewardsLeft())
            out.push_back(r.UpgradeKind == Kind::None ? r.Amount : -1);
        return out;
    };
    std::vector<int> expected;
    for (const Reward& r : room->defaultRewards)
        expected.push_back(r.UpgradeKind == Kind::None ? r.Amount : -1);
    expected.push_back(-1); // the defense upgrade
    std::sort(expected.begin(), expected.end());

    std::vector<std::vector<int>> orders;
    for (int show = 0; show < 6; ++show) {
        room->Show();
        if (show == 0) OpenOne(); // a spent reward is back at the next show
        room->Hide();
        room->Show();
        // The order is stored before sorting, since the comparison with the expected rewards needs
        // a sorted copy and would lose it.
        std::vector<int> dealt = amounts();
        orders.push_back(dealt);
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, expected);
        EXPECT_EQ(ShownChests().size(), expected.size());
        room->Hide();
    }
    // std::unique only merges neighbours, so equal orders are brought together first. The distance
    // is then the number of different orders among the six recorded.
    std::sort(orders.begin(), orders.end());
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1) << "the order changes";
}

TEST_F(ChestRoomTest, KeysOpenChestsThenAVideoRefillsThemAndTagsTheNextGemsAsSuch) {
    GemsOnly(8);
    room->Show();
    StepSeconds(ChestRoomAdapter::kFadeSeconds);
    EXPECT_FLOAT_EQ(room->canvasGroup.Get()->Alpha(), 1);
    EXPECT_FALSE(Shown(room->rvButton));
    EXPECT_FALSE(Shown(room->noThanksButton));
    const int before = QvPlayerData::coins();

    for (int i = 0; i < 3; ++i)
        OpenOne();
    EXPECT_EQ(QvPlayerData::coins(), before + 30) << "three chests of 10 gems";
    EXPECT_EQ(view->keysUsed, 3);
    // Fourth tap with three keys spent: nine rewards less three leaves six, and the tap must not
    // change that.
    view->chestArea.Get()->FirstClosedChest()->Tapped();
    StepSeconds(1);
    EXPECT_EQ(room->RewardsLeft().size(), 6u) << "no key, no chest";
    EXPECT_TRUE(Shown(room->rvButton));
    EXPECT_FALSE(Shown(room->noThanksButton));
    // Together with the second already waited this passes the delay by 0.05 s: 1 + 2.05 for a
    // delay of three.
    StepSeconds(ChestRoomAdapter::kNoThanksDelaySeconds - 1 + 0.05);
    EXPECT_TRUE(Shown(room->noThanksButton)) << "the decline shows after three seconds";

    // With tickets enabled and one held, the refill completes without a run loop to play a video.
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->hoplitsEnabled = true;
    model.ChangeCurrency(*ticket, 1, TransactionInfo::Cheat());
    room->OnRVClicked();
    room->OnRVClicked(); // a second tap while the first is on its way
    // The ticket path takes its own duration before the keys arrive.
    StepSeconds(room->_rv.Get()->_hoplitDuration + 0.1);
    EXPECT_EQ(model.GetCurrencyValue(*ticket), 0) << "one ticket for the refill";
    EXPECT_FALSE(Shown(room->rvButton));
    EXPECT_FALSE(Shown(room->noThanksButton));
    EXPECT_TRUE(view->rvUsed);
    EXPECT_EQ(view->keyArea.Get()->KeysLeft(), view->keysMax);
    OpenOne();
    // The placement follows the refill: three chests paid before it, one after.
    EXPECT_EQ(GemPlacements(), (std::vector<std::string>{"chest", "chest", "chest", "chest_rv"}));
}

TEST_F(ChestRoomTest, AFailedVideoLeavesTheOfferAndTheDeclineGoesBackToTheMenu) {
    GemsOnly(8);
    room->Show();
    for (int i = 0; i < 3; ++i)
        OpenOne();
    ASSERT_TRUE(Shown(room->rvButton));
    room->OnRVClicked(); // no ticket and no run loop: the video fails
    Step();
    EXPECT_TRUE(Shown(room->rvButton));
    EXPECT_EQ(view->keyArea.Get()->KeysLeft(), 0);
    EXPECT_TRUE(logs.Contains("\"ChestRoom\"")) << "the video asked for is the chest room's";
    room->OnRVClicked();
    // One warning per attempt, so the second tap really asked again instead of being swallowed by
    // the guard against double taps.
    EXPECT_EQ(logs.Count(platform::log::Level::Warning), 2) << "the offer can be taken again";

    StepSeconds(ChestRoomAdapter::kNoThanksDelaySeconds + 0.05);
    room->OnNoThanksClicked();
    EXPECT_FALSE(room->Shown());
    // The fixture has no game flow, so the attempt to return to the menu is seen through this
    // message.
    EXPECT_TRUE(logs.Contains("no game flow to go back to the main menu"));
}

// A room with fewer rewards than chest places shows only as many chests as it has rewards, and
// the last one opened closes it; upgrade rewards raise their stored level by one.
TEST_F(ChestRoomTest, TheLastChestClosesTheRoomAfterASecondAndNoChestIsEmpty) {
    room->defaultRewards = {Reward{"plus", 1, Kind::Guys}};
    // At 4/5 the best reward is an attack upgrade. Both chests get opened, so the shuffle cannot
    // affect the levels checked below.
    SetUpgrades(4, 5);
    const int guys = QvPlayerData::addedGuys();
    room->Show();
    ASSERT_EQ(ShownChests().size(), 2u) << "nine places, two rewards";
    OpenOne();
    OpenOne();
    EXPECT_EQ(QvPlayerData::attack(), 5);
    EXPECT_EQ(QvPlayerData::addedGuys(), guys + 1);
    EXPECT_FALSE(Shown(room->rvButton)) << "no refill with no chest left";
    // The two waits bracket the closing: the room still shows 0.9 s after the last OpenOne and is
    // gone at 1.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(room->Shown());
    StepSeconds(0.2);
    EXPECT_FALSE(room->Shown());
    EXPECT_FALSE(logs.Contains("no reward left"));
    EXPECT_TRUE(ShownChests().empty()) << "the grid cleans up";
}

} // namespace
