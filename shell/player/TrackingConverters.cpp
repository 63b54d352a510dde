/*
 * Stateless lookups that turn game ids, titles and numbers into analytics enum values or strings.
 * The enum lookups answer unknown input with a fallback value and raise no error.
 */
#include "shell/player/TrackingConverters.h"

#include <algorithm>
#include <array>
#include <utility>

namespace TrackingConverters {

TransactionCurrency GetCurrency(const Data::CurrencyData& currency) {
    return currency.Uid() == "gem" ? TransactionCurrency::gems : TransactionCurrency::coins;
}

TransactionPlacement GetPlacement(std::string_view buildingTitle) {
    using P = TransactionPlacement;
    // Compared with the whole title, case included. A new building needs a row here, or its
    // upgrades are tagged Null.
    static constexpr std::array<std::pair<std::string_view, P>, 5> kTitles{{
        {"building-coin-mine", P::coin_mine_upgrade},
        {"building-defense", P::city_defense_upgrade},
        {"building-gem-mine", P::gem_mine_upgrade},
        {"building-townhall", P::townhall_upgrade},
        {"building-barracks", P::barracks_upgrade},
    }};
    for (const auto& [title, placement] : kTitles)
        if (title == buildingTitle) return placement;
    return P::Null;
}

TransactionPlacement GetPlacement(int powerType) {
    if (powerType < 1 || powerType > 7) return TransactionPlacement::Null;
    // Relies on the hero upgrade placements holding the values 20 to 26 in power type order: 1
    // gives 20 and 7 gives 26. Renumbering that enum must keep this offset true.
    return static_cast<TransactionPlacement>(powerType + 19);
}

std::string GetId(std::string_view buildingTitle) {
    std::string id;
    constexpr std::string_view kPrefix = "building-";
    for (size_t i = 0; i < buildingTitle.size();) {
        // Drops the prefix wherever it occurs, not just at the start: "a-building-b" gives "a_b".
        if (buildingTitle.substr(i, kPrefix.size()) == kPrefix) {
            i += kPrefix.size();
            continue;
        }
        id += buildingTitle[i] == '-' ? '_' : buildingTitle[i];
        ++i;
    }
    return id;
}

} // namespace TrackingConverters
