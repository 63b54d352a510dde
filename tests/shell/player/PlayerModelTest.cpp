// The player model: balances clamped at 0 and their analytics reports, buildings, pending
// output, the event order of every change, and the "player" record's JSON.
#include "shell/player/PlayerModel.h"
#include "tests/shell/player/PlayerTestSupport.h"

#include "framework/util/TimeUtils.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using player_test::PlayerTest;

namespace {

// Records every event of a model as one text per event.
struct EventLog {
    // The handlers capture this, so a log must stay at its address and the model must raise no
    // event once the log is gone.
    explicit EventLog(PlayerModel& model) {
        model.OnChanged().Add([this] { seen.push_back("changed"); });
        model.OnCurrencyChanged().Add(
            [this](const Data::CurrencyData& c) { seen.push_back("currency " + c.Uid()); });
        model.OnPendingCurrencyChanged().Add([this](const auto& b, const Data::CurrencyData& c) {
            seen.push_back("pending " + b.Uid() + " " + c.Uid());
        });
        model.OnBuildingUpgraded().Add([this](const auto& b) { seen.push_back("upgraded " + b.Uid()); });
        model.OnBuildingHpChanged().Add([this](const auto& b) { seen.push_back("hp " + b.Uid()); });
    }
    // Hands over the events and leaves the list empty, so each check sees just what happened since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
    std::vector<std::string> seen;
};

} // namespace

// Each row starts with a new model, brings it to the start balance, applies one change and checks
// three things: the balance, the order of events, and whether exactly one report or none was sent.
TEST_F(PlayerTest, CurrencyChangesClampAtZeroAndReportCoinsAndGems) {
    // No level source is set on these models, so the report takes its level from this stored,
    // zero-based value.
    platform::storage::PlayerPrefs::SetInt("level", 3); // level number 4
    TransactionInfo levelEnd(TransactionPlacement::level_end);
    TransactionInfo raidRv(TransactionPlacement::raid, TransactionSubPlacement::rv);
    // An ordinary tag with the cheat placement, unlike the shared Cheat() tag, shows that the
    // placement alone is enough to suppress the report.
    TransactionInfo ownCheat(TransactionPlacement::cheat);
    struct Case {
        const char* name;
        Data::CurrencyData* currency;
        int start, delta;
        const TransactionInfo* tag;
        int balance;
        // Expected report as JSON; null for none.
        nlohmann::json report;
    };
    // The number of units is positive in both directions; the sign of the change goes into
    // transactionType. The level is sent as text.
    auto report = [](const char* item, const char* type, float units, float balance, const char* placement) {
        return nlohmann::json{{"item", item},     {"itemType", "hard_currency"}, {"transactionType", type},
                              {"nbUnits", units}, {"balance", balance},          {"placement", placement},
                              {"level", "4"}};
    };
    // The balance is start plus delta, but at least 0. For the cut spend, 4 - 10 = -6 becomes 0,
    // while the report still gives the 10 units asked for and not the 4 taken. A delta of 0 counts
    // as Out, since In needs a gain.
    Case cases[] = {
        {"gem gain", &gem, 0, 5, &levelEnd, 5, report("gems", "In", 5, 5, "level_end")},
        {"spend cut short by the clamp", &gem, 4, -10, &levelEnd, 0,
         report("gems", "Out", 10, 0, "level_end")},
        {"zero change is Out", &coin, 7, 0, &levelEnd, 7, report("coins", "Out", 0, 7, "level_end")},
        {"coin spend", &coin, 10, -3, &levelEnd, 7, report("coins", "Out", 3, 7, "level_end")},
        {"sub-placement sent", &coin, 0, 2, &raidRv, 2, report("coins", "In", 2, 2, "raid")},
        {"star is not reported", &star, 0, 3, &levelEnd, 3, nullptr},
        {"hoplit is not reported", &hoplit, 2, -5, &levelEnd, 0, nullptr},
        {"Null", &gem, 0, 5, &TransactionInfo::Null(), 5, nullptr},
        {"Unit", &coin, 0, 5, &TransactionInfo::Unit(), 5, nullptr},
        {"Cheat", &coin, 0, 5, &TransactionInfo::Cheat(), 5, nullptr},
        {"a cheat placement", &coin, 0, 5, &ownCheat, 5, nullptr},
        {"NotUsed", &gem, 5, -5, &TransactionInfo::NotUsed(), 0, nullptr},
        {"Unknown", &gem, 0, 5, &TransactionInfo::Unknown(), 5, nullptr},
    };
    // Index 4 is the row "sub-placement sent". A row inserted above it shifts the index, and the
    // extra member would land in the wrong report.
    cases[4].report["subPlacement"] = "rv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerModel model;
        // The start balance is set with a tag that is not reported, and before the event log is
        // attached, so neither check below sees it.
        model.ChangeCurrency(*c.currency, c.start, TransactionInfo::Null());
        EventLog events(model);
        // The analytics file grows from row to row, so only the difference in count belongs to
        // this change.
        size_t before = Transactions().size();

        model.ChangeCurrency(*c.currency, c.delta, *c.tag);
        EXPECT_EQ(model.GetCurrencyValue(*c.currency), c.balance);
        // The specific event comes first and the general "changed" second. Both are raised even
        // when the balance stays the same, as in the row with a zero delta.
        EXPECT_EQ(events.Take(), (std::vector<std::string>{"currency " + c.currency->Uid(), "changed"}));
        std::vector<nlohmann::json> sent = Transactions();
        if (c.report.is_null()) {
            EXPECT_EQ(sent.size(), before);
        } else {
            // Stops before back() is called on a list that may be empty.
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), c.report);
        }
    }
}

// Covers a purchase with real money and one paid in coins, which share purchaseInfo but fill
// different members of the report.
TEST_F(PlayerTest, PaidChangeCarriesItsPrice) {
    PlayerModel model;
    // A source set on the model supplies the level number as it is: 12 is sent as "12", with
    // nothing added.
    model.SetLevelNumberSource([] { return 12; });
    TransactionInfo paid(TransactionPlacement::iap);
    paid.purchaseInfo.emplace("T-1", "EUR", 2.99f);
    model.ChangeCurrency(gem, 3, paid);
    TransactionInfo byCoins(TransactionPlacement::get_units);
    // With only an amount given, the price counts as coins, so no local currency is sent.
    byCoins.purchaseInfo.emplace(100.0f);
    model.ChangeCurrency(coin, 0, byCoins); // no units: no unit cost to give

    std::vector<nlohmann::json> sent = Transactions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("placementId"), "T-1");
    EXPECT_EQ(sent[0].at("iapLocalCurrency"), "eur");
    EXPECT_EQ(sent[0].at("currencyUsed"), "iap");
    // The unit cost is the price divided by the units gained: 2.99 / 3, about 0.997. With a change
    // of 0 this division has no result, so the member is left out.
    EXPECT_FLOAT_EQ(sent[0].at("unitCost").get<float>(), 2.99f / 3);
    EXPECT_EQ(sent[0].at("level"), "12");
    // The change writes the level into the caller's own tag, so a tag that is used again already
    // carries one.
    EXPECT_EQ(paid.level, "12");
    EXPECT_EQ(sent[1].at("currencyUsed"), "coins");
    EXPECT_FALSE(sent[1].contains("unitCost"));
    EXPECT_FALSE(sent[1].contains("iapLocalCurrency"));
    // A copy keeps the placements only.
    TransactionInfo copy = paid.Copy();
    EXPECT_EQ(copy.placement, TransactionPlacement::iap);
    EXPECT_FALSE(copy.purchaseInfo.has_value());
    EXPECT_TRUE(copy.level.empty());
}

// Follows one model through its changes and empties the event log between groups, so each expected
// list covers only the calls just above it.
TEST_F(PlayerTest, BuildingsPendingOutputAndCountersRaiseTheirEventThenChanged) {
    const Qor::DateTime now = Qor::TimeUtils::GetDateFromFormattedTimestamp("07/04/2023 09:05:30");
    // A fixed clock makes the stamps below exact. The override takes a pointer to this local and
    // is cleared at the end of the test, before the local goes out of scope.
    Qor::TimeUtils::SetNowOverride(&now);
    PlayerModel model;
    EventLog events(model);

    model.ChangeNormalizedHp(townhall, 0.5f); // not built: nothing stored, events all the same
    EXPECT_EQ(model.GetBuilding(townhall), nullptr);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"hp townhall", "changed"}));

    // The first upgrade builds at level 1 and the second gives level 2. The health of 0.25 set in
    // between survives the upgrade.
    model.UpgradeBuilding(townhall);
    model.ChangeNormalizedHp(townhall, 0.25f);
    model.UpgradeBuilding(townhall);
    EXPECT_EQ(model.GetBuildingLevel(townhall), 2);
    EXPECT_FLOAT_EQ(model.GetBuilding(townhall)->NormalizedHp(), 0.25f);
    EXPECT_EQ(model.GetBuildingLevel(mine), 0);
    // Health is a share of the full value, so 3.0 is clamped to 1.0.
    model.ChangeNormalizedHp(townhall, 3.0f);
    EXPECT_FLOAT_EQ(model.GetBuilding(townhall)->NormalizedHp(), 1.0f);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"upgraded townhall", "changed", "hp townhall", "changed",
                                        "upgraded townhall", "changed", "hp townhall", "changed"}));

    // The first read is not a plain read: it creates the entry with value 0 and the current time
    // as its stamp, and raises events for it.
    const Game::ICurrencyGenSave& pending = model.GetPendingCurrency(mine, coin);
    EXPECT_EQ(pending.Value(), 0);
    EXPECT_EQ(pending.CurrencyId(), "coin");
    EXPECT_EQ(pending.LastRefillTimestamp(), "07/04/2023 09:05:30");
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"pending coin-mine coin", "changed"}));
    model.GetPendingCurrency(mine, gem); // existing: a plain read
    EXPECT_TRUE(events.Take().empty());
    // Pending output is kept by building alone, so naming gem finds the entry created for coin and
    // does not switch its currency. Taking 50 then ends at 0 rather than at a debt.
    model.ChangePendingCurrency(mine, gem, 30);
    model.ChangePendingCurrency(mine, coin, -50);
    EXPECT_EQ(model.GetPendingCurrency(mine, coin).CurrencyId(), "coin"); // keeps its currency
    EXPECT_EQ(model.GetPendingCurrency(mine, coin).Value(), 0);           // never owed

    // Discards the events of the two pending changes, so the next check counts only the calls that
    // follow.
    events.Take();
    model.ChangeUnitOverflow(4);
    model.ChangeUnitOverflow(-1);
    EXPECT_EQ(model.UnitOverflowCount(), 3);
    model.ClearOverflowCount();
    EXPECT_EQ(model.UnitOverflowCount(), 0);
    EXPECT_FALSE(model.LastRaidedTimestamp().has_value());
    model.ChangeRaidedTimestamp();
    EXPECT_EQ(model.LastRaidedTimestamp(), "07/04/2023 09:05:30");
    // Four calls, 4, -1, the clear and the raid stamp, each raise only the general event; these
    // values have no event of their own.
    EXPECT_EQ(events.Take(), (std::vector<std::string>(4, "changed")));
    Qor::TimeUtils::SetNowOverride(nullptr);
}

// The written text is compared as a whole, and then a record that already holds data is filled, to
// tell members that are replaced from members that are kept.
TEST(PlayerSaveTest, WritesTheSlotMembersAndFillsInPlace) {
    Game::PlayerSave save;
    save.Currencies = {{"coin", 12}, {"gem", 3}};
    save.PendingCurrencies["coin-mine"].currencyId = "coin";
    save.PendingCurrencies["coin-mine"].value = 5;
    save.PendingCurrencies["coin-mine"].lastRefillTimestamp = "07/04/2023 09:05:30";
    save.Buildings["townhall"].level = 2;
    save.Buildings["townhall"].normalizedHp = 0.5f;
    save.UnitOverflowCount = 6;
    nlohmann::json out;
    save.ToJson(out);
    // The library's default object sorts its keys, so the text is the same whatever order ToJson
    // writes the members in. A player who was never raided has a null stamp, not a missing member.
    EXPECT_EQ(out.dump(),
              R"({"Buildings":{"townhall":{"Level":2,"NormalizedHp":0.5}},)"
              R"("Currencies":{"coin":12,"gem":3},"LastRaidedTimestamp":null,)"
              R"("PendingCurrencies":{"coin-mine":{"CurrencyId":"coin",)"
              R"("LastRefillTimestamp":"07/04/2023 09:05:30","Value":5}},"UnitOverflowCount":6})");

    // Values the text does not repeat are put in first: "old" must vanish because the map is
    // replaced as a whole, while the overflow count of 9 must stay because its member is absent.
    Game::PlayerSave loaded;
    loaded.Currencies["old"] = 1;
    loaded.UnitOverflowCount = 9;
    // A negative balance is clamped while loading, so -2 becomes 0, and the unknown member "Extra"
    // is ignored.
    loaded.FillFromJson(nlohmann::json::parse(
        R"({"Currencies":{"gem":4,"coin":-2},"LastRaidedTimestamp":"01/02/2024 03:04:05","Extra":1})"));
    EXPECT_EQ(loaded.Currencies, (std::map<std::string, int>{{"coin", 0}, {"gem", 4}})); // replaced, clamped
    EXPECT_EQ(loaded.UnitOverflowCount, 9);                                              // absent: kept
    EXPECT_EQ(loaded.LastRaidedTimestamp, "01/02/2024 03:04:05");
    EXPECT_TRUE(loaded.Buildings.empty());
}

// The fill is all or nothing. In the row where "gem" is a valid 8 but "UnitOverflowCount" is text,
// the 8 must not reach the record, so the members have to be read completely before the first is
// assigned.
TEST(PlayerSaveTest, MemberOfTheWrongTypeThrowsAndLeavesTheRecord) {
    const char* texts[] = {
        R"({"Currencies":{"gem":"four"}})",
        R"({"Currencies":[1,2]})",
        R"({"Buildings":{"townhall":3}})",
        R"({"PendingCurrencies":{"coin-mine":{"Value":"x"}}})",
        R"({"Currencies":{"gem":8},"UnitOverflowCount":"many"})",
        R"([1])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Game::PlayerSave save;
        save.Currencies["gem"] = 1;
        // The library's base exception class covers both a wrong type and a missing access path,
        // so the check does not depend on which one a row triggers.
        EXPECT_THROW(save.FillFromJson(nlohmann::json::parse(text)), nlohmann::json::exception);
        EXPECT_EQ(save.Currencies, (std::map<std::string, int>{{"gem", 1}}));
        EXPECT_EQ(save.UnitOverflowCount, 0);
    }
}
