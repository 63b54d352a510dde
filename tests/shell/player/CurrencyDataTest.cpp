// The shipped currency assets, the lookup by uid, and the analytics converters.
#include "platform/resources/Resources.h"
#include "shell/player/ShellPlayerTypes.h"
#include "shell/player/TrackingConverters.h"
#include "tests/shell/player/PlayerTestSupport.h"

#include <stdexcept>

using platform::log::Level;

class CurrencyDataTest : public player_test::PlayerTest {};

// ASSERT guards each loaded pointer, since a failed load is reported as null and the checks after
// it dereference the asset.
TEST_F(CurrencyDataTest, ShippedCurrenciesLoadAndAreFoundByUid) {
    // The asset types have to be registered before the first Load, which builds each asset from
    // its registered type.
    RegisterShellPlayerTypes(platform::resources::ComponentRegistry::Instance());
    auto& resources = Engine().Service<platform::resources::Resources>();
    const auto* config = resources.Load<Data::CurrencyConfigData>("CurrencyConfig");
    ASSERT_NE(config, nullptr);
    for (const char* uid : {"coin", "gem", "star", "unit", "hoplit"})
        EXPECT_EQ(config->GetCurrencyById(uid).Uid(), uid);
    EXPECT_EQ(config->GetCurrencyById("gem").FontSprite(), "<sprite name=gem>");
    EXPECT_THROW(config->GetCurrencyById("Coin"), std::out_of_range); // exact comparison
    EXPECT_TRUE(logs.Contains("No currency 'Coin' in the currency config", Level::Error));

    const auto* cross = resources.Load<Data::CrossVersionData>("CrossVersionData");
    ASSERT_NE(cross, nullptr);
    // Compares addresses: the reference in the other asset must resolve to the very object the
    // config holds, not to an equal copy.
    EXPECT_EQ(cross->GemCurrency, &config->GetCurrencyById("gem"));
}

TEST(TrackingConvertersTest, BuildingsPowersAndCurrencies) {
    using TrackingConverters::GetId;
    using TrackingConverters::GetPlacement;
    // The last row is a building without a placement of its own, which must fall back to Null
    // rather than to a neighbour's value.
    const std::pair<const char*, TransactionPlacement> titles[] = {
        {"building-coin-mine", TransactionPlacement::coin_mine_upgrade},
        {"building-defense", TransactionPlacement::city_defense_upgrade},
        {"building-gem-mine", TransactionPlacement::gem_mine_upgrade},
        {"building-townhall", TransactionPlacement::townhall_upgrade},
        {"building-barracks", TransactionPlacement::barracks_upgrade},
        {"building-tavern", TransactionPlacement::Null},
    };
    for (const auto& [title, placement] : titles)
        EXPECT_EQ(GetPlacement(std::string_view(title)), placement) << title;
    // The overload for numbers covers 1 to 7. Values on both sides of that range, 0 and 8, and a
    // negative one give Null.
    EXPECT_EQ(GetPlacement(6), TransactionPlacement::hero_upgrade_water);
    EXPECT_EQ(GetPlacement(1), TransactionPlacement::hero_upgrade_earth);
    EXPECT_EQ(GetPlacement(7), TransactionPlacement::hero_upgrade_magnet);
    for (int none : {0, 8, -1})
        EXPECT_EQ(GetPlacement(none), TransactionPlacement::Null);
    EXPECT_EQ(Name(GetPlacement(6)), "hero_upgrade_water");
    // The id is the title without its "building-" prefix and with hyphens turned into underscores.
    EXPECT_EQ(GetId("building-coin-mine"), "coin_mine");
    EXPECT_EQ(GetId("building-townhall"), "townhall");
    EXPECT_EQ(TrackingConverters::GetCurrency(player_test::MakeCurrency("gem")), TransactionCurrency::gems);
    // Stars have no analytics currency of their own here and are converted to coins.
    EXPECT_EQ(TrackingConverters::GetCurrency(player_test::MakeCurrency("star")), TransactionCurrency::coins);

    // The counters are static and may hold values from an earlier test, so a level is started
    // first to bring them to 0.
    GameStats::LevelStarted();
    GameStats::EgpUsed();
    GameStats::FreezeUsed();
    GameStats::FreezeUsed();
    EXPECT_EQ(GameStats::level().egps_used, 1);
    EXPECT_EQ(GameStats::level().booster_used, 2);
    // Starting the next level clears the counts of the one before, so the two freezes must not
    // carry over.
    GameStats::LevelStarted();
    EXPECT_EQ(GameStats::level().booster_used, 0);
}
