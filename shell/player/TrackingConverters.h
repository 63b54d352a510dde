#pragma once
// Conversions from game data to the words of upgrade analytics. Buildings and powers belong to
// higher layers, so they are passed as their title and power type number.
#include "shell/player/CurrencyData.h"
#include "shell/player/TransactionInfo.h"

#include <string>
#include <string_view>

namespace TrackingConverters {

// "coin" is coins, "gem" gems, anything else coins.
TransactionCurrency GetCurrency(const Data::CurrencyData& currency);
// By building title ("building-coin-mine" and the like); NULL for any other title.
TransactionPlacement GetPlacement(std::string_view buildingTitle);
// By power type, earth 1 to magnet 7; NULL for none (0) or any other value.
TransactionPlacement GetPlacement(int powerType);
// The title without "building-" and with every '-' made '_': "building-coin-mine" is "coin_mine".
std::string GetId(std::string_view buildingTitle);

} // namespace TrackingConverters

// Per-level usage counters, restarted with every level.
class GameStats {
public:
    struct Record {
        int rvs_used = 0;
        int egps_used = 0;    // revives
        int booster_used = 0; // freeze boosters
    };
    static const Record& level() { return Current(); }
    static void RvUsed() { ++Current().rvs_used; }
    static void EgpUsed() { ++Current().egps_used; }
    static void FreezeUsed() { ++Current().booster_used; }
    static void LevelStarted() { Current() = Record{}; }

private:
    static Record& Current() {
        static Record record;
        return record;
    }
};
