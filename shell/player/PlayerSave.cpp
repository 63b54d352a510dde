/*
 * Converts the player record to JSON and back. Writing turns the three maps into objects keyed by
 * uid. Reading goes through small helpers that throw when a member has the wrong type but repair a
 * number out of range or a malformed stamp. The results collect in optional locals, where an empty
 * optional means the member was absent. The fields are replaced in one block at the end, once
 * nothing more can be refused.
 */
#include "shell/player/PlayerSave.h"

#include "framework/util/TimeUtils.h"
#include "platform/log/Log.h"
#include "shell/save/SlotNumbers.h"

#include <climits>
#include <cmath>

namespace Game {
namespace {

using Pelquor::Core::Save::ReadFraction;
using Pelquor::Core::Save::ReadWholeNumber;

constexpr std::string_view kSlot = "player";

// A member that must be an object; type_error otherwise.
const nlohmann::json& RequireObject(const nlohmann::json& value, const std::string& what) {
    if (!value.is_object())
        throw nlohmann::json::type_error::create(302, "\"" + what + "\" must be an object", &value);
    return value;
}

// Callers test contains() first, because at() throws on a missing key. The result refers into
// `in`, so the loops below can iterate over its items() without keeping a temporary alive.
const nlohmann::json& ObjectAt(const nlohmann::json& in, const char* key) {
    return RequireObject(in.at(key), key);
}

// Null and "" both read as empty; any other type that is not a string throws from get().
std::string StringOrEmpty(const nlohmann::json& value) {
    return value.is_null() ? std::string() : value.get<std::string>();
}

// A stored stamp that is no date and time is reported and read as absent, so that its owner
// keeps its default instead of failing whenever it reads the stamp.
std::optional<std::string> ValidStamp(std::string text, const std::string& where) {
    // Empty text is handed back without parsing or logging, since an empty refill stamp is the
    // normal default of an entry.
    if (text.empty() ||
        Qor::TimeUtils::TryGetDateFromFormattedTimestamp(text, "Save slot 'player': " + where))
        return text;
    return std::nullopt;
}

} // namespace

void PlayerSave::ToJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["Currencies"] = Currencies;
    // Starts as an explicit empty object, so a record without entries writes {}. A json value left
    // unassigned would be null, which ObjectAt refuses on reading.
    nlohmann::json& pending = out["PendingCurrencies"] = nlohmann::json::object();
    for (const auto& [uid, gen] : PendingCurrencies)
        pending[uid] = {{"CurrencyId", gen.currencyId},
                        {"Value", gen.value},
                        {"LastRefillTimestamp", gen.lastRefillTimestamp}};
    nlohmann::json& buildings = out["Buildings"] = nlohmann::json::object();
    for (const auto& [uid, building] : Buildings) {
        // The repair is made on a copy, so the record in memory keeps its own value.
        float hp = building.normalizedHp;
        // JSON has no NaN: written as null, it would not read back as a number.
        if (!std::isfinite(hp)) {
            platform::log::Errorf("Save slot 'player': Buildings.{}.NormalizedHp is not finite; written as 1",
                                  uid);
            hp = 1;
        }
        buildings[uid] = {{"Level", building.level}, {"NormalizedHp", hp}};
    }
    // Null is written instead of leaving the member out: on reading, null clears the stamp, while
    // an absent member would keep whatever the record already held.
    out["LastRaidedTimestamp"] =
        LastRaidedTimestamp ? nlohmann::json(*LastRaidedTimestamp) : nlohmann::json();
    out["UnitOverflowCount"] = UnitOverflowCount;
}

void PlayerSave::FillFromJson(const nlohmann::json& in) {
    if (!in.is_object())
        throw nlohmann::json::type_error::create(302, "a player slot must be an object", &in);
    // Everything is read before anything is replaced, so a bad member leaves the record as it was.
    std::optional<std::map<std::string, int>> currencies;
    std::optional<std::map<std::string, CurrencyGenSave>> pending;
    std::optional<std::map<std::string, BuildingSave>> buildings;
    if (in.contains("Currencies")) {
        // Engages the optional even when the object turns out empty, so {} clears the balances
        // while a missing member leaves them alone.
        currencies.emplace();
        // A stored balance of -5 becomes 0 here. Pending values and building levels are read
        // without this lower bound of 0.
        for (const auto& [uid, value] : ObjectAt(in, "Currencies").items())
            (*currencies)[uid] = ReadWholeNumber(value, kSlot, "Currencies." + uid, 0, INT_MAX);
    }
    if (in.contains("PendingCurrencies")) {
        pending.emplace();
        for (const auto& [uid, entry] : ObjectAt(in, "PendingCurrencies").items()) {
            const nlohmann::json& value = RequireObject(entry, "PendingCurrencies." + uid);
            // Begins from defaults for every uid: a field missing from the JSON entry becomes
            // empty or 0 and is not carried over from the record's earlier entry.
            CurrencyGenSave gen;
            if (value.contains("CurrencyId")) gen.currencyId = StringOrEmpty(value.at("CurrencyId"));
            if (value.contains("Value"))
                gen.value = ReadWholeNumber(value.at("Value"), kSlot, "PendingCurrencies." + uid + ".Value");
            // A rejected stamp comes back as nullopt and is stored as the empty string, because
            // this field is not optional.
            if (value.contains("LastRefillTimestamp"))
                gen.lastRefillTimestamp = ValidStamp(StringOrEmpty(value.at("LastRefillTimestamp")),
                                                     "PendingCurrencies." + uid + ".LastRefillTimestamp")
                                              .value_or(std::string());
            (*pending)[uid] = std::move(gen);
        }
    }
    if (in.contains("Buildings")) {
        buildings.emplace();
        for (const auto& [uid, entry] : ObjectAt(in, "Buildings").items()) {
            const nlohmann::json& value = RequireObject(entry, "Buildings." + uid);
            BuildingSave building;
            if (value.contains("Level"))
                building.level = ReadWholeNumber(value.at("Level"), kSlot, "Buildings." + uid + ".Level");
            if (value.contains("NormalizedHp"))
                building.normalizedHp = ReadFraction(value.at("NormalizedHp"), kSlot,
                                                     "Buildings." + uid + ".NormalizedHp", 1, 0, 1);
            (*buildings)[uid] = building;
        }
    }
    // The outer optional says whether the member was present, the inner one holds the stamp. The
    // conditional below has the inner type, so null yields an engaged outer with an empty inner.
    // Assigning std::nullopt directly would empty the outer one, and the old stamp would stay.
    std::optional<std::optional<std::string>> raided;
    if (in.contains("LastRaidedTimestamp")) {
        const nlohmann::json& value = in.at("LastRaidedTimestamp");
        raided = value.is_null() ? std::nullopt : ValidStamp(value.get<std::string>(), "LastRaidedTimestamp");
    }
    std::optional<int> overflow;
    if (in.contains("UnitOverflowCount"))
        overflow = ReadWholeNumber(in.at("UnitOverflowCount"), kSlot, "UnitOverflowCount");

    // From here on there are just moves and a plain copy, with no parsing left that could throw
    // halfway through.
    if (currencies) Currencies = std::move(*currencies);
    if (pending) PendingCurrencies = std::move(*pending);
    if (buildings) Buildings = std::move(*buildings);
    if (raided) LastRaidedTimestamp = std::move(*raided);
    if (overflow) UnitOverflowCount = *overflow;
}

} // namespace Game
