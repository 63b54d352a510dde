#pragma once
// The castle and raid records that the boot binds and the level run reads: the building lists
// of the two modes, the raid tuning, and the state of the raid in progress.
#include "framework/toolbox/UniqueDataAsset.h"
#include "framework/util/Event.h"
#include "shell/boot/LeagueData.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/ProgressionData.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FeedbackData;

namespace Castle {

enum class BuildingType : int {
    Townhall = 0,
    DefenseWall = 1,
    GemMine = 2,
    CoinMine = 3,
    UnitBarrack = 4,
    Random = 1000
};

// A curve value as a whole number, truncated toward zero; values a curve reaches beyond int
// (huge levels, x = -1 on a zero base) saturate, and NaN reads as 0.
int TruncToInt(float value);

// The numbers of one level of a generator; the five counts truncated.
struct CurrencyGenInfo {
    int MinCurrency = 0;
    int MinShowCurrency = 0;
    int MaxCurrency = 0;
    int Value = 0;
    float ProductionRatePerHour = 0;
    int Capacity = 0;
};

// What a training costs (Origin, in the origin currency) and gives (Destination).
struct CurrencyConverterInfo {
    int Origin = 0;
    int Destination = 0;
};

// The per-level numbers of one building kind.
class BuildingModifierData {
public:
    virtual ~BuildingModifierData() = default;
};

class SingleValueModifierData final : public BuildingModifierData {
public:
    IncrementalProgressionData progression;
    // The curve at x = level - 1.
    float GetValue(int level) const { return progression.GetValue(static_cast<float>(level - 1)); }
};

class CurrencyGenModifierData final : public BuildingModifierData {
public:
    const Data::CurrencyData* CurrencyData = nullptr;
    float Interval = 0; // seconds between fixed steps, original game only
    IncrementalProgressionData minCurrency, minShowCurrency, maxCurrency, value, productionRatePerHour,
        capacity;
    // Every curve at x = level (not level - 1).
    CurrencyGenInfo GetCurrencyGenInfo(int level) const;
};

class CurrencyConverterModifierData final : public BuildingModifierData {
public:
    const Data::CurrencyData* Origin = nullptr;
    const Data::CurrencyData* Destination = nullptr;
    IncrementalProgressionData originValue, destinationValue;
    // Origin at x = level, Destination at x = level - 1.
    CurrencyConverterInfo GetCurrencyInfo(int level) const;
};

// One building kind; its Uid keys the building's entries in the "player" slot.
class BuildingData : public Qor::Toolbox::UniqueDataAsset {
public:
    BuildingType Type = BuildingType::Townhall;
    // Localization key of the name: "building-townhall", "building-defense", "building-gem-mine",
    // "building-coin-mine" or "building-barracks".
    std::string Title;
    std::string Description; // localization key
    std::string Icon;        // sprite name
    // Template paths, one per look; never empty (the reader refuses an empty list).
    std::vector<std::string> tiers;
    int TierInterval = 0;
    const Data::CurrencyData* BuildCostCurrency = nullptr;
    int BuildCost = 0; // 0 or less: free
    IncrementalProgressionData Costs;
    const Data::CurrencyData* CostCurrency = nullptr;
    float RaidBonusOnDestroy = 0;
    std::string UpgradeContentUI; // template path of the upgrade popup's body
    std::shared_ptr<const BuildingModifierData> BuildingModifier;
    std::string Tooltip;                    // template path; empty for none
    FeedbackData* DooberFeedback = nullptr; // played as each reward icon lands; may be null
    IncrementalProgressionData maxHp;

    const std::vector<std::string>& Tiers() const { return tiers; }
    // tiers[min((level - 1) / TierInterval, count - 1)]; the first for a TierInterval of 0 or
    // less; empty when there is no tier.
    const std::string& GetBuildingTierAtLevel(int level) const;
    float GetMaxHp(int level) const { return maxHp.GetValue(static_cast<float>(level - 1)); }
    // The price of the step from `level` to `level + 1`.
    int GetUpgradeCost(int level) const { return TruncToInt(Costs.GetValue(static_cast<float>(level - 1))); }
    template <class T> const T* Modifier() const { return dynamic_cast<const T*>(BuildingModifier.get()); }
};

// The building list of one mode, in editor order; each kind once.
class BuildingConfigData {
public:
    std::vector<const BuildingData*> buildings;

    const std::vector<const BuildingData*>& Buildings() const { return buildings; }
    // The first building of that kind, or null. Logs the list's length (Info).
    const BuildingData* GetBuildingByType(BuildingType type) const;
    // The first building whose Title contains `text` (case-sensitive), or null.
    const BuildingData* GetBuildingWithTitleContains(std::string_view text) const;
};

} // namespace Castle

namespace Raid {

// Raid tuning. The currency and loot-table references join when the raid lands.
// A weighted table of quantities. A drop that is not guaranteed may also give nothing (0), with
// the table's `NothingWeight`.
class LootTableData {
public:
    struct Entry {
        int quantity = 0;
        float weight = 0;
    };
    std::vector<Entry> entries;
    float NothingWeight = 0;

    // One draw with `unit` uniform in [0, 1); nothing (0) for an empty table or no weight.
    int Drop(bool guaranteed, float unit) const;
};

class RaidConfigData {
public:
    // The currency that counts the player's units, and the one a raid steals.
    const Data::CurrencyData* UnitCurrency = nullptr;
    const Data::CurrencyData* StolenCurrency = nullptr;
    // The levels added to the town hall's when a level names no opponent.
    LootTableData MatchmakingLevel;
    int UnitToCoin = 0;
    int UnitForRv = 0;
    int MinUnitForRaid = 0;
    std::vector<float> rvMultipliers;
    const std::vector<float>& RvMultipliers() const { return rvMultipliers; }
};

// The raid in progress; one for the whole run, bound once the remote configuration is ready.
class RaidInfo {
public:
    int OpponentLevel = 0;
    int TotalBuildings = 0;
    int TotalBuildingsDestroyed = 0;
    int SpentUnit = 0;
    int AdditionalUnits = 0;
    float StolenCurrency = 0;
    float RewardedStolenCurrency = 0;
    float RaidProgress = 0;
    std::optional<Data::PlayerProfileInfo> OpponentProfile;

    Qor::Event<>& OnStolenCurrencyChanged() { return m_OnStolenCurrencyChanged; }
    Qor::Event<>& OnSpentUnitChanged() { return m_OnSpentUnitChanged; }

    void ChangeStolenCurrency(float delta);
    void SetStolenCurrency(int value);
    void ChangeSpentUnit(int delta);
    // One more building down; the progress is the share of the raid's buildings that are down
    // (0 while the raid counts none, never a division by zero).
    void BuildingDestroyed();

    // The counters and amounts to 0; the opponent stays.
    void Reset();
    // No opponent profile, opponent level 0.
    void ResetOpponentData();
    void SetOpponentProfile(Data::PlayerProfileInfo profile) { OpponentProfile = std::move(profile); }

private:
    Qor::Event<> m_OnStolenCurrencyChanged;
    Qor::Event<> m_OnSpentUnitChanged;
};

} // namespace Raid
