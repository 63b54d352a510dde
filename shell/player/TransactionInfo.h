#pragma once
// Transaction tags: where in the game a currency change happened, which decides whether and how
// it is reported to analytics. The enumerators' names are the words sent.
#include "platform/sdk/SdkRecords.h"

#include <optional>
#include <string>
#include <string_view>

// `Null` is sent as "NULL".
enum class TransactionPlacement {
    Null = 0,
    seeding = 1,
    cheat = 2,
    iap = 3,
    attack_upgrade = 10,
    defense_upgrade = 11,
    raid_attack_upgrade = 12,
    hero_upgrade_earth = 20,
    hero_upgrade_wind = 21,
    hero_upgrade_fire = 22,
    hero_upgrade_ice = 23,
    hero_upgrade_lightning = 24,
    hero_upgrade_water = 25,
    hero_upgrade_magnet = 26,
    gem_mine = 50,
    coin_mine = 51,
    city_defense_upgrade = 52,
    barracks_upgrade = 53,
    gem_mine_upgrade = 54,
    coin_mine_upgrade = 55,
    townhall_upgrade = 56,
    get_units = 57,
    raid = 100,
    raid_rv = 101,
    hoplit = 102,
    level = 110,
    level_end = 111,
    level_end_rv = 112,
    chest = 150,
    chest_rv = 151,
};

enum class TransactionSubPlacement { Null = 0, free = 1, ticket = 2, rv = 3, normal = 4, mini_games = 5 };
// What paid for a change.
enum class TransactionCurrency { iap = 0, coins = 1, gems = 2, rv = 3 };
// The analytics item name.
enum class TransactionItem { unknown = 0, coins = 1, gems = 2 };

std::string_view Name(TransactionPlacement placement);
std::string_view Name(TransactionSubPlacement subPlacement);
std::string_view Name(TransactionCurrency currency);
std::string_view Name(TransactionItem item);

// The item type of coins and gems.
inline constexpr std::string_view kHardCurrency = "hard_currency";

// Price data of a paid change.
struct PurchaseInfo {
    // Paid with real money.
    PurchaseInfo(std::string id, std::string isoCode, float price)
        : transactionId(std::move(id)), isoCurrencyCode(std::move(isoCode)), localizedPrice(price),
          currencyUsed(TransactionCurrency::iap) {}
    // Paid with coins.
    explicit PurchaseInfo(float priceInCoins)
        : localizedPrice(priceInCoins), currencyUsed(TransactionCurrency::coins) {}

    std::string transactionId;
    std::string isoCurrencyCode;
    float localizedPrice = 0;
    TransactionCurrency currencyUsed = TransactionCurrency::iap;
};

// A tag. The shared tags are told apart by identity, so tags are not copied (Copy makes a new,
// unshared tag with the same placements).
class TransactionInfo {
public:
    explicit TransactionInfo(TransactionPlacement where,
                             TransactionSubPlacement subWhere = TransactionSubPlacement::Null)
        : placement(where), subPlacement(subWhere) {}
    TransactionInfo(const TransactionInfo&) = delete;
    TransactionInfo& operator=(const TransactionInfo&) = delete;
    TransactionInfo(TransactionInfo&&) = default;
    TransactionInfo& operator=(TransactionInfo&&) = default;

    TransactionPlacement placement;
    TransactionSubPlacement subPlacement;
    std::optional<PurchaseInfo> purchaseInfo;
    // The level number as text, stamped by the reporter just before a report.
    mutable std::string level;

    // Same placements, no price data, no level.
    TransactionInfo Copy() const { return TransactionInfo(placement, subPlacement); }

    // The analytics record of a change of `units` (≥ 0) leaving `balance`. With price data it
    // carries the unit cost (price / units; left out for 0 units, which has none).
    platform::sdk::ItemTransactionParameters GetItemTransactionParameters(TransactionItem item,
                                                                          platform::sdk::TransactionType type,
                                                                          int units, int balance) const;

    // Never reported: original-game chest gems.
    static TransactionInfo& Null();
    // Never reported: debug cheats.
    static TransactionInfo& Cheat();
    // Reported as NULL placement, so dropped: gems spent on starting units.
    static TransactionInfo& NotUsed();
    // Reported as NULL placement, so dropped: the gem mirror and the end-of-level chest.
    static TransactionInfo& Unknown();
    // Never reported: every change of the unit currency.
    static TransactionInfo& Unit();
};
