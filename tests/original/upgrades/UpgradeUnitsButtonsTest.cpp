// The unit upgrade buttons over the real run loop and player data: prices by level, the gem
// spend with each statistic's tag and its report through the analytics front, refusals, the
// video-offer rules (shared counter and per-button lock), the refresh on a balance change and the
// cap.
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/upgrades/UpgradeUnitsButton.h"

#include "framework/di/DiContainer.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/level/hud/HudFixture.h"

#include <string>
#include <vector>

using Original::UpgradeStat;
using Original::UpgradeUnitsButton;
using Original::UpgradeUnitsButtons;

namespace {

// Presses the three statistics' buttons and follows each raise to its end: gems spent, a video
// requested, or a refusal. Results are read from the currency model, the stored player levels, the
// recorded video requests, the completion callback and the analytics file. All three buttons share
// one price rule, so they cost the same at the same level while each keeps its own level. Most
// tests set the balance first, because it decides between price and video, and the lock setting is
// put back around every test because it lives outside the fixture.
constexpr UpgradeStat kStats[] = {UpgradeStat::Attack, UpgradeStat::Defense, UpgradeStat::RaidAttack};

class UpgradeUnitsButtonsTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fractional increment makes the rounding visible: the first level costs 12.5, shown and
        // charged as 12, while the second costs exactly 25.
        step.CostIncrement = 12.5f;
        container.RegisterInstance(model);
        analytics = Create("Analytics")->AddComponent<Original::QvAnalyticsManager>();
        platform::Object* setObject = Create("Buttons");
        set = setObject->AddComponent<UpgradeUnitsButtons>();
        set->attackButton = MakeButton("Attack", setObject);
        set->defenseButton = MakeButton("Defense", setObject);
        set->raidAttackButton = MakeButton("RaidAttack", setObject);
        set->priceCurrencyData = &gem;
        // The set receives the model here, after its buttons and currency are wired and before the
        // frame that starts it.
        container.Inject(*set, true);
        // Every completion is recorded with its success flag. An empty list therefore means that
        // no raise was completed, which differs from one that completed with false.
        set->OnUpgraded.Add([this](bool success) { upgraded.push_back(success); });
        SetLock(false);
        Step(); // started: the handlers are attached
    }
    void TearDown() override {
        // The lock belongs to a shared settings item, so a test that turned it on must not leave
        // it on for the next one.
        SetLock(false);
        HudTest::TearDown();
    }
    // One object is both the click target and the holder of the upgrade button. The price label
    // sits under the price view, as it does on a real button, and every button uses the same
    // progression data.
    UpgradeUnitsButton* MakeButton(const char* name, platform::Object* parent) {
        platform::Object* o = Create(name, parent);
        o->AddComponent<platform::ui::Button>();
        auto* b = o->AddComponent<UpgradeUnitsButton>();
        b->button = o;
        b->progressionData = &step;
        b->videoView = Create("VideoView", o);
        b->priceView = Create("PriceView", o);
        platform::Object* price = Create("Price", b->priceView.Get());
        b->priceLabel = price->AddComponent<platform::ui::Text>();
        // The first colour is for a price the player can pay, white here, and the second for one
        // that is too high, red here.
        b->colorings.push_back({b->priceLabel, {1, 1, 1, 1}, {1, 0, 0, 1}});
        return b;
    }
    static void SetLock(bool on) {
        // This changes the shared item in place, so it takes effect for every reader, not only for
        // this set.
        Brindle::GetItemOrDefault<GameGlobalsRemote>()->separateUpgradeRVLock = on;
    }
    void SetGems(int gems) {
        model.ChangeCurrency(gem, gems - model.GetCurrencyValue(gem), TransactionInfo::Cheat());
    }
    int Gems() const { return model.GetCurrencyValue(gem); }
    UpgradeUnitsButton& Attack() { return *set->attackButton.Get(); }
    // Writes the player's level directly, with no gems spent and no report, so a test can start
    // from any level.
    static void SetStored(UpgradeStat stat, int level) {
        switch (stat) {
        case UpgradeStat::Attack:
            return QvPlayerData::set_attack(level);
        case UpgradeStat::Defense:
            return QvPlayerData::set_defense(level);
        case UpgradeStat::RaidAttack:
            return QvPlayerData::set_RaidAttack(level);
        }
    }
    void Click(UpgradeUnitsButton& b) {
        // Runs the click handlers directly, without pointer input or a frame, so results can be
        // checked on the next line.
        b.button.Get()->GetComponent<platform::ui::Button>()->OnClick().Invoke();
    }
    std::vector<nlohmann::json> Events(std::string_view name) {
        std::vector<nlohmann::json> out;
        // The file does not exist until something has been written, and that counts as no events
        // instead of an error.
        if (!std::filesystem::exists(Sdk().AnalyticsFile())) return out;
        // The file is read from its start on each call, so the result holds everything logged so
        // far, in order. A line without an event name is skipped, but a matching line without
        // parameters throws.
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == name) out.push_back(line.at("params"));
        return out;
    }
    // The "upgrade" reports' fields.
    std::vector<nlohmann::json> Reports() {
        // An upgrade report is a custom event with its own name inside the parameters, so two
        // filters are needed before its fields are reached.
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : Events("custom_event"))
            if (e.value("name", "") == "upgrade") out.push_back(e.at("eventProperties"));
        return out;
    }

    Corvane::InjectionFramework::DiContainer container;
    UpgradeProgressionData step;
    Original::QvAnalyticsManager* analytics = nullptr;
    UpgradeUnitsButtons* set = nullptr;
    std::vector<bool> upgraded;
};

// The price is 12.5 times the level being bought, rounded down. With 6 stored, the next level is 7
// and 87.5 becomes 87; with 3 stored, 12.5 times 4 gives exactly 50.
TEST_F(UpgradeUnitsButtonsTest, PricesFollowTheNextLevelRoundedDown) {
    struct Case {
        int stored;
        int shownLevel;
        int price;
    } cases[] = {{0, 1, 12}, {1, 2, 25}, {3, 4, 50}, {6, 7, 87}};
    // 1000 gems cover the dearest case, 87, so a shortage plays no part in the text shown.
    SetGems(1000);
    for (UpgradeStat stat : kStats)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "statistic " << static_cast<int>(stat) << ", stored " << c.stored);
            SetStored(stat, c.stored); // the level change refreshes the set
            const UpgradeUnitsButton& b = *set->ButtonOf(stat);
            EXPECT_EQ(b.Price(), c.price);
            EXPECT_TRUE(b.LevelText().ends_with(std::to_string(c.shownLevel))) << b.LevelText();
            EXPECT_EQ(b.PriceText(), "<sprite=1> " + std::to_string(c.price));
        }
}

// Checks both sides of the limit at a price of 12: a balance of 12 is enough, and 11 is not.
TEST_F(UpgradeUnitsButtonsTest, ExactlyThePriceIsAffordableOneGemLessOffersTheVideo) {
    SetGems(12);
    EXPECT_TRUE(Attack().IsAffordable());
    EXPECT_TRUE(Attack().PriceShown());
    EXPECT_FALSE(Attack().VideoShown());
    EXPECT_EQ(Attack().priceLabel.Get()->GetColor(), (platform::Color{1, 1, 1, 1}));

    SetGems(11); // the balance change refreshes the set
    EXPECT_FALSE(Attack().IsAffordable());
    EXPECT_TRUE(Attack().VideoShown()) << "shared mode: a video stands in for missing gems";
    EXPECT_FALSE(Attack().PriceShown());
    // With 11 gems the click goes to the video. It succeeds, so attack rises to 1 and the balance
    // is untouched.
    Click(Attack());
    EXPECT_EQ(requests, std::vector<std::string>{"UpdateAttack"});
    EXPECT_EQ(QvPlayerData::attack(), 1);
    EXPECT_EQ(Gems(), 11) << "a video raise costs no gems";
}

TEST_F(UpgradeUnitsButtonsTest, GemsAreSpentWithEachStatisticsTagAndTheRaiseIsReported) {
    struct Case {
        UpgradeStat stat;
        const char* placement;
        const char* name;
    } cases[] = {{UpgradeStat::Attack, "attack_upgrade", "attack"},
                 {UpgradeStat::Defense, "defense_upgrade", "defense"},
                 {UpgradeStat::RaidAttack, "raid_attack_upgrade", "raid"}};
    SetGems(100);
    // Each statistic starts at level 0 and costs 12, so the balance runs 100, 88, 76, 64.
    int balance = 100;
    for (const Case& c : cases) {
        Click(*set->ButtonOf(c.stat));
        balance -= 12;
        EXPECT_EQ(Gems(), balance) << c.name;
        EXPECT_EQ(UpgradeUnitsButtons::StoredLevel(c.stat), 1) << c.name;
        bool tagged = false;
        // The log also keeps earlier transactions, so the test looks for one that has both the
        // right tag and 12 units instead of relying on its position.
        for (const nlohmann::json& t : Events("item_transaction"))
            tagged = tagged || (t.value("placement", "") == c.placement && t.value("nbUnits", 0.0) == 12.0);
        EXPECT_TRUE(tagged) << c.name << ": no transaction tagged " << c.placement;
    }
    EXPECT_TRUE(requests.empty());
    // Reports come in click order. Each carries the level reached and the balance after the spend:
    // 88 after the first raise and 64 after the third.
    const std::vector<nlohmann::json> reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]["upgrade_item"], "units");
    EXPECT_EQ(reports[0]["upgrade_name"], "attack");
    EXPECT_EQ(reports[0]["upgrade_level"], 1);
    EXPECT_EQ(reports[0]["upgrade_price"], 12);
    EXPECT_EQ(reports[0]["upgrade_currency"], "gems");
    EXPECT_EQ(reports[0]["balance"], 88);
    EXPECT_EQ(reports[1]["upgrade_name"], "defense");
    EXPECT_EQ(reports[2]["upgrade_name"], "raid");
    EXPECT_EQ(reports[2]["upgrade_level"], 1);
    EXPECT_EQ(reports[2]["balance"], 64);
    EXPECT_EQ(upgraded, (std::vector<bool>{true, true, true}));
}

// With neither gems nor a video to offer, the button keeps its price in the refusal colour. A
// click then leaves level, balance, requests and reports as they were.
TEST_F(UpgradeUnitsButtonsTest, NoGemsAndNoVideoRefusesTheRaise) {
    videoAvailable = false;
    SetGems(0);
    for (UpgradeStat stat : kStats) {
        SCOPED_TRACE(testing::Message() << "statistic " << static_cast<int>(stat));
        UpgradeUnitsButton& b = *set->ButtonOf(stat);
        EXPECT_FALSE(b.IsAffordable());
        EXPECT_TRUE(b.PriceShown());
        EXPECT_EQ(b.priceLabel.Get()->GetColor(), (platform::Color{1, 0, 0, 1}));
        Click(b);
        EXPECT_EQ(UpgradeUnitsButtons::StoredLevel(stat), 0);
    }
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(upgraded.empty()) << "a refusal is no completion";
}

// A video is available here and 5 gems are short of 12, so in shared mode the button would offer
// the video. The lock alone makes the difference.
TEST_F(UpgradeUnitsButtonsTest, WithTheSeparateLockTheShortButtonShowsItsPriceAndRefuses) {
    SetLock(true);
    SetGems(5);
    EXPECT_TRUE(Attack().PriceShown());
    EXPECT_FALSE(Attack().VideoShown());
    Click(Attack());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(QvPlayerData::attack(), 0);
    EXPECT_EQ(Gems(), 5);
}

// With a threshold of 2, the first two displays only count and the third turns the offer on for
// all three buttons. 1000 gems rule out a shortage as the reason.
TEST_F(UpgradeUnitsButtonsTest, EveryThirdDisplayOffersAllRaisesByVideoUntilOneIsAskedFor) {
    SetGems(1000);
    ASSERT_EQ(set->FORCE_RV_AFTER(), 2) << "the original game's counter";
    set->Show();
    set->Show();
    EXPECT_FALSE(Attack().VideoShown());
    set->Show();
    EXPECT_TRUE(set->IsForcedRV());
    for (UpgradeStat stat : kStats)
        EXPECT_TRUE(set->ButtonOf(stat)->VideoShown()) << "affordable, yet offered by video";

    // Although the gems would cover it, the raise goes by video, so the balance stays at 1000. Its
    // report uses another currency name and gives both price and balance as 0.
    Click(*set->defenseButton.Get());
    EXPECT_EQ(requests, std::vector<std::string>{"UpdateDefense"});
    EXPECT_EQ(QvPlayerData::defense(), 1);
    EXPECT_EQ(Gems(), 1000);
    EXPECT_FALSE(set->IsForcedRV()) << "one video raise ends the offer";
    EXPECT_FALSE(Attack().VideoShown());
    const std::vector<nlohmann::json> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["upgrade_currency"], "rv");
    EXPECT_EQ(reports[0]["upgrade_price"], 0);
    EXPECT_EQ(reports[0]["balance"], 0);

    // Without a video ready the counter waits at the threshold.
    videoAvailable = false;
    // Three displays would normally be enough for an offer, but none is made without a video. The
    // count is not lost, so a single display is enough once a video is ready.
    set->Show();
    set->Show();
    set->Show();
    EXPECT_FALSE(set->IsForcedRV());
    videoAvailable = true;
    set->Show();
    EXPECT_TRUE(set->IsForcedRV());
    set->ResetForcedRV(); // the screen hides
    // The buttons are refreshed explicitly, so the check does not rely on the reset redrawing
    // them.
    set->UpdateButtons();
    EXPECT_FALSE(Attack().VideoShown());
}

// No gems leads to the video, and the video fails. Unlike a refusal, this still calls the
// completion, with false, while level and reports stay unchanged.
TEST_F(UpgradeUnitsButtonsTest, AFailedVideoChangesNothingButStillCompletes) {
    SetGems(0);
    videoSucceeds = false;
    Click(Attack());
    EXPECT_EQ(requests, std::vector<std::string>{"UpdateAttack"});
    EXPECT_EQ(QvPlayerData::attack(), 0);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(upgraded, std::vector<bool>{false}) << "the screen shows itself again";
}

// The first two raises cost 12 and 25 gems and leave 963. The third would cost 37, which is
// affordable, so it is the count of attack raises that makes it video only.
TEST_F(UpgradeUnitsButtonsTest, SeparateLockMakesEveryThirdRaiseOfAStatisticVideoOnly) {
    SetLock(true);
    SetGems(1000);
    Click(Attack());
    Click(Attack());
    EXPECT_EQ(Gems(), 1000 - 12 - 25);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(Attack().VideoShown()) << "the third raise of attack";
    EXPECT_FALSE(set->defenseButton.Get()->VideoShown()) << "defense counts its own raises";
    Click(Attack());
    EXPECT_EQ(requests, std::vector<std::string>{"UpdateAttack"});
    EXPECT_EQ(QvPlayerData::attack(), 3);
    EXPECT_EQ(Attack().separateForcedRVIndex, 0) << "the video raise starts the count again";
    EXPECT_FALSE(Attack().VideoShown());
}

// The cap is stored directly and the balance is far above any price used here, so only the cap can
// stop the sale.
TEST_F(UpgradeUnitsButtonsTest, AStatisticAtItsCapSellsNothing) {
    SetGems(100000);
    QvPlayerData::set_RaidAttack(QvGameGlobals::upgradeMaxRaidAttack);
    UpgradeUnitsButton& raid = *set->raidAttackButton.Get();
    EXPECT_TRUE(raid.AtCap());
    EXPECT_FALSE(raid.Interactable());
    EXPECT_FALSE(raid.VideoShown());
    EXPECT_FALSE(set->IsRVUpgrade(UpgradeStat::RaidAttack));
    // The set is called directly, past the disabled button, to show that it refuses a capped raise
    // by itself.
    set->ButtonTapped(UpgradeStat::RaidAttack);
    EXPECT_EQ(Gems(), 100000);
    EXPECT_EQ(QvPlayerData::RaidAttack(), QvGameGlobals::upgradeMaxRaidAttack);
    EXPECT_TRUE(requests.empty());
}

TEST_F(UpgradeUnitsButtonsTest, WithoutTheAnalyticsFrontTheRaiseHappensUnreported) {
    // The destroyed object is gone only after the next frame, so the test steps and confirms that
    // the instance is null before it buys.
    Engine().Destroy(&analytics->GetObject());
    Step();
    ASSERT_EQ(Original::QvAnalyticsManager::instance(), nullptr);
    SetGems(100);
    Click(*set->raidAttackButton.Get());
    EXPECT_EQ(QvPlayerData::RaidAttack(), 1);
    EXPECT_EQ(Gems(), 88);
    EXPECT_TRUE(Reports().empty());
    // The missing report leaves a warning naming the statistic, while the level and the 12 gems
    // change as usual.
    EXPECT_TRUE(logs.Contains("no QvAnalyticsManager, the raid upgrade is not reported",
                              platform::log::Level::Warning));
}

} // namespace
