/*
 * Converts the SDK's records to JSON objects and its enumerations to and from their names. Each
 * ToJson writes the plain members first and then passes the optional ones to Put, which leaves
 * unset ones out. The name tables are indexed by enumeration value, so their order has to follow
 * the declarations in the header.
 */
#include "platform/sdk/SdkRecords.h"

#include <array>

namespace platform::sdk {
namespace {

// Unset members stay out of the record, as the publisher's wire format leaves them out.
template <class T> void Put(nlohmann::json& out, const char* key, const std::optional<T>& value) {
    // An optional holding 0 or false counts as set: an ordinal of 0 is written as 0, while an
    // unset ordinal leaves no key at all.
    if (value) out[key] = *value;
}
// Null is what default-constructed Properties hold. An empty object is not null, so it is written
// as {}.
void Put(nlohmann::json& out, const char* key, const Properties& value) {
    if (!value.is_null()) out[key] = value;
}

// A value outside the table, even a negative one, which becomes a huge size_t, reads as "Unknown"
// instead of indexing past the end.
template <class E, size_t N> std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    auto index = static_cast<size_t>(value);
    return index < N ? names[index] : std::string_view("Unknown");
}

// Shared by Name and ParsePurchaseFailureReason, so a new reason needs its name at the matching
// position for both directions to agree. The last entry is a real member, not just the fallback
// text.
constexpr std::array<std::string_view, 8> kFailureNames = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};

constexpr std::array<std::string_view, 4> kProductTypeNames = {"Consumable", "NonConsumable", "Subscription",
                                                               "Unknown"};

} // namespace

std::string_view Name(AnalyticsProvider provider) {
    // Positions follow the explicit values in the header: Marketing is 2, so its name is at index
    // 2.
    static constexpr std::array<std::string_view, 5> names = {"Publisher", "Attribution", "Marketing",
                                                              "Monetization", "Diagnostics"};
    return NameIn(names, provider);
}

std::string_view Name(PurchaseInitFailureReason reason) {
    static constexpr std::array<std::string_view, 5> names = {"PurchasingUnavailable", "NoProductsAvailable",
                                                              "AppNotKnown", "IAPModuleNotInstalled",
                                                              "IAPModuleDisabled"};
    return NameIn(names, reason);
}

std::string_view Name(PurchaseFailureReason reason) {
    return NameIn(kFailureNames, reason);
}

// The match is exact, including case: "UserCancelled" is found at index 4 and cast to that member,
// while "usercancelled" gives nullopt.
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    for (size_t i = 0; i < kFailureNames.size(); ++i)
        if (kFailureNames[i] == name) return static_cast<PurchaseFailureReason>(i);
    return std::nullopt;
}

// The text "Unknown" parses to the member Unknown, which a caller can tell apart from the nullopt
// of an unrecognized name.
std::optional<StoreProductType> ParseStoreProductType(std::string_view name) {
    for (size_t i = 0; i < kProductTypeNames.size(); ++i)
        if (kProductTypeNames[i] == name) return static_cast<StoreProductType>(i);
    return std::nullopt;
}

// The braced key and value pairs make a JSON object, which keeps its keys sorted, so the order of
// these lines and of the Put calls does not show in the output.
nlohmann::json ToJson(const GameStartedParameters& p) {
    nlohmann::json out = {{"level", p.level},
                          {"levelDefinitionID", p.levelDefinitionID},
                          {"progression", p.progression},
                          {"levelMoves", p.levelMoves},
                          {"additionalMovesGranted", p.additionalMovesGranted}};
    Put(out, "eventProperties", p.eventProperties);
    Put(out, "eventContextProperties", p.eventContextProperties);
    Put(out, "ordinal", p.ordinal);
    Put(out, "loop", p.loop);
    Put(out, "numberOfObjectives", p.numberOfObjectives);
    Put(out, "gameMode", p.gameMode);
    Put(out, "seed", p.seed);
    return out;
}

// Floats are widened to double, so a score of 0.1f is written as 0.10000000149011612.
nlohmann::json ToJson(const GameFinishedParameters& p) {
    nlohmann::json out = {{"status", p.status},
                          {"score", p.score},
                          {"level", p.level},
                          {"levelDefinitionID", p.levelDefinitionID},
                          {"gameEndReason", p.gameEndReason},
                          {"egpsUsed", p.egpsUsed},
                          {"egpsRvUsed", p.egpsRvUsed}};
    // Optional here, unlike in the level start record, where levelMoves and additionalMovesGranted
    // are plain members and are written even when 0.
    Put(out, "levelMoves", p.levelMoves);
    Put(out, "additionalMovesGranted", p.additionalMovesGranted);
    Put(out, "nbInGameBoostersUsed", p.nbInGameBoostersUsed);
    Put(out, "eventProperties", p.eventProperties);
    Put(out, "eventContextProperties", p.eventContextProperties);
    Put(out, "gameDuration", p.gameDuration);
    Put(out, "nbStars", p.nbStars);
    Put(out, "movesUsed", p.movesUsed);
    Put(out, "movesLeft", p.movesLeft);
    Put(out, "objectivesLeft", p.objectivesLeft);
    Put(out, "softCurrencyUsed", p.softCurrencyUsed);
    Put(out, "hardCurrencyUsed", p.hardCurrencyUsed);
    Put(out, "egpMoves", p.egpMoves);
    return out;
}

// The direction travels as "In" or "Out", not as a number. A zero amount or balance is still
// written, since those members are not optional.
nlohmann::json ToJson(const ItemTransactionParameters& p) {
    nlohmann::json out = {{"level", p.level},
                          {"item", p.item},
                          {"itemType", p.itemType},
                          {"transactionType", p.transactionType == TransactionType::In ? "In" : "Out"},
                          {"nbUnits", p.nbUnits},
                          {"balance", p.balance},
                          {"placement", p.placement}};
    Put(out, "unitCost", p.unitCost);
    Put(out, "currencyUsed", p.currencyUsed);
    Put(out, "iapLocalCurrency", p.iapLocalCurrency);
    Put(out, "subPlacement", p.subPlacement);
    Put(out, "placementId", p.placementId);
    Put(out, "eventContextProperties", p.eventContextProperties);
    return out;
}

} // namespace platform::sdk
