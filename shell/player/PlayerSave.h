#pragma once
// The record of the "player" save slot:
//
//   {"Buildings": {"<building uid>": {"Level": int, "NormalizedHp": number}, ...},
//    "Currencies": {"<currency uid>": int, ...},
//    "LastRaidedTimestamp": "MM/dd/yyyy HH:mm:ss" (UTC) or null,
//    "PendingCurrencies": {"<building uid>": {"CurrencyId": string, "Value": int,
//                                             "LastRefillTimestamp": string}, ...},
//    "UnitOverflowCount": int}
//
// Reading fills the record in place: each member present replaces the record's value (maps
// anew), absent members keep their values, unknown members are ignored. A member of the wrong
// type throws nlohmann::json::exception and leaves the record untouched. Whole numbers are read
// without wrapping: outside their range (a balance below 0 or above the largest int) they are
// clamped, with a logged error naming the member and the value (SlotNumbers). A health that is
// null or outside 0..1 reads as 1 or clamped, logged too; one that is not finite is written as 1,
// so that what is written always reads back.
// A time stamp that is no date and time reads as absent (null, or empty for a refill stamp),
// with a logged error.
#include "shell/save/Save.h"

#include <map>
#include <optional>
#include <string>

namespace Game {

class ICurrencyGenSave {
public:
    virtual ~ICurrencyGenSave() = default;
    virtual const std::string& CurrencyId() const = 0;
    virtual int Value() const = 0;
    virtual const std::string& LastRefillTimestamp() const = 0;
    virtual void SetLastRefillTimestamp(std::string timestamp) = 0;
};

// One generator building's pending output.
class CurrencyGenSave final : public ICurrencyGenSave {
public:
    const std::string& CurrencyId() const override { return currencyId; }
    int Value() const override { return value; }
    const std::string& LastRefillTimestamp() const override { return lastRefillTimestamp; }
    void SetLastRefillTimestamp(std::string timestamp) override {
        lastRefillTimestamp = std::move(timestamp);
    }

    std::string currencyId;
    int value = 0;
    std::string lastRefillTimestamp;
};

} // namespace Game

class IBuildingSave {
public:
    virtual ~IBuildingSave() = default;
    virtual int Level() const = 0;
    virtual float NormalizedHp() const = 0;
};

// One castle building: level 0 (or no entry) means not built; health 1 is full.
class BuildingSave final : public IBuildingSave {
public:
    int Level() const override { return level; }
    float NormalizedHp() const override { return normalizedHp; }

    int level = 0;
    float normalizedHp = 1;
};

namespace Game {

class PlayerSave final : public Pelquor::Core::Save::Save {
public:
    // Three empty maps, no raid time stamp, no overflow.
    static PlayerSave Default() { return {}; }

    std::map<std::string, int> Currencies;
    std::map<std::string, CurrencyGenSave> PendingCurrencies;
    std::map<std::string, BuildingSave> Buildings;
    std::optional<std::string> LastRaidedTimestamp;
    int UnitOverflowCount = 0;

    void ToJson(nlohmann::json& out) const override;
    void FillFromJson(const nlohmann::json& in) override;
};

} // namespace Game
