/*
 * Turns a transaction tag into the parameter record of an item transaction.
 * GetItemTransactionParameters takes item, type and amounts from its caller, placement,
 * sub-placement and level from the tag, and payment details just when purchase info is attached.
 * The Name overloads supply the words for the enum values. The factories at the end hand out
 * shared tags that live until the program ends.
 */
#include "shell/player/TransactionInfo.h"

#include <algorithm>
#include <cctype>

// These strings go into the transaction record, so editing one changes the reported data while the
// code still builds. The switch has no default, which lets a compiler with enum warnings point out
// an enumerator that was added without a name. The return after it covers a number outside the
// enumerators, which a cast can produce.
std::string_view Name(TransactionPlacement placement) {
    using P = TransactionPlacement;
    switch (placement) {
    case P::Null:
        return "NULL";
    case P::seeding:
        return "seeding";
    case P::cheat:
        return "cheat";
    case P::iap:
        return "iap";
    case P::attack_upgrade:
        return "attack_upgrade";
    case P::defense_upgrade:
        return "defense_upgrade";
    case P::raid_attack_upgrade:
        return "raid_attack_upgrade";
    case P::hero_upgrade_earth:
        return "hero_upgrade_earth";
    case P::hero_upgrade_wind:
        return "hero_upgrade_wind";
    case P::hero_upgrade_fire:
        return "hero_upgrade_fire";
    case P::hero_upgrade_ice:
        return "hero_upgrade_ice";
    case P::hero_upgrade_lightning:
        return "hero_upgrade_lightning";
    case P::hero_upgrade_water:
        return "hero_upgrade_water";
    case P::hero_upgrade_magnet:
        return "hero_upgrade_magnet";
    case P::gem_mine:
        return "gem_mine";
    case P::coin_mine:
        return "coin_mine";
    case P::city_defense_upgrade:
        return "city_defense_upgrade";
    case P::barracks_upgrade:
        return "barracks_upgrade";
    case P::gem_mine_upgrade:
        return "gem_mine_upgrade";
    case P::coin_mine_upgrade:
        return "coin_mine_upgrade";
    case P::townhall_upgrade:
        return "townhall_upgrade";
    case P::get_units:
        return "get_units";
    case P::raid:
        return "raid";
    case P::raid_rv:
        return "raid_rv";
    case P::hoplit:
        return "hoplit";
    case P::level:
        return "level";
    case P::level_end:
        return "level_end";
    case P::level_end_rv:
        return "level_end_rv";
    case P::chest:
        return "chest";
    case P::chest_rv:
        return "chest_rv";
    }
    return "NULL";
}

// Null gives the text "NULL" and not an empty string, so a tag without a sub-placement still fills
// that field.
std::string_view Name(TransactionSubPlacement subPlacement) {
    using S = TransactionSubPlacement;
    switch (subPlacement) {
    case S::Null:
        return "NULL";
    case S::free:
        return "free";
    case S::ticket:
        return "ticket";
    case S::rv:
        return "rv";
    case S::normal:
        return "normal";
    case S::mini_games:
        return "mini_games";
    }
    return "NULL";
}

std::string_view Name(TransactionCurrency currency) {
    switch (currency) {
    case TransactionCurrency::iap:
        return "iap";
    case TransactionCurrency::coins:
        return "coins";
    case TransactionCurrency::gems:
        return "gems";
    case TransactionCurrency::rv:
        return "rv";
    }
    // The enum cases offer no neutral word, so an unlisted value falls back to iap.
    return "iap";
}

std::string_view Name(TransactionItem item) {
    switch (item) {
    case TransactionItem::unknown:
        return "unknown";
    case TransactionItem::coins:
        return "coins";
    case TransactionItem::gems:
        return "gems";
    }
    return "unknown";
}

platform::sdk::ItemTransactionParameters
TransactionInfo::GetItemTransactionParameters(TransactionItem item, platform::sdk::TransactionType type,
                                              int units, int balance) const {
    platform::sdk::ItemTransactionParameters out;
    out.item = Name(item);
    // An unknown item leaves itemType at the record's default.
    if (item != TransactionItem::unknown) out.itemType = kHardCurrency;
    out.transactionType = type;
    out.nbUnits = static_cast<float>(units);
    out.balance = static_cast<float>(balance);
    out.placement = Name(placement);
    out.subPlacement = std::string(Name(subPlacement));
    out.level = level;
    // Without purchase info, the transaction id, local currency, unit cost and currency used keep
    // the record's defaults.
    if (purchaseInfo) {
        out.placementId = purchaseInfo->transactionId;
        if (!purchaseInfo->isoCurrencyCode.empty()) {
            std::string code = purchaseInfo->isoCurrencyCode;
            // Makes "USD" into "usd", working on a copy so the tag's own code stays unchanged. The
            // lambda takes unsigned char because std::tolower is undefined for negative values
            // other than EOF, which a plain char can hold.
            std::ranges::transform(code, code.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            out.iapLocalCurrency = std::move(code);
        }
        // The price is spread over the units: 5.00 for 500 units gives 0.01 each. With zero units
        // the division would yield infinity or NaN, so unitCost is left alone.
        if (units != 0) out.unitCost = purchaseInfo->localizedPrice / static_cast<float>(units);
        out.currencyUsed = std::string(Name(purchaseInfo->currencyUsed));
    }
    return out;
}

// Built on the first call and returned by mutable reference, so a change made through it is seen
// by later callers too. Copy the tag before giving it a level or purchase info of its own. The
// factories below work the same way.
TransactionInfo& TransactionInfo::Null() {
    static TransactionInfo tag(TransactionPlacement::Null);
    return tag;
}
TransactionInfo& TransactionInfo::Cheat() {
    static TransactionInfo tag(TransactionPlacement::cheat);
    return tag;
}
// Starts with the same placement as Null, Unknown and Unit but is a separate object, so a change
// to one does not reach the others. Unless changed, all four are reported with the placement
// "NULL" and cannot be told apart by it.
TransactionInfo& TransactionInfo::NotUsed() {
    static TransactionInfo tag(TransactionPlacement::Null);
    return tag;
}
TransactionInfo& TransactionInfo::Unknown() {
    static TransactionInfo tag(TransactionPlacement::Null);
    return tag;
}
TransactionInfo& TransactionInfo::Unit() {
    static TransactionInfo tag(TransactionPlacement::Null);
    return tag;
}
