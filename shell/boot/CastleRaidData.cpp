/*
 * Reads whole-number building figures from progression curves, picks buildings and tiers from
 * their lists, draws from weighted loot tables and keeps the running raid's counters. Whole
 * numbers taken from curves go through TruncToInt, so an extreme level cannot overflow the cast.
 * The methods that change a raid amount write the field first and raise its event afterwards, so a
 * listener reads the new value.
 */
#include "shell/boot/CastleRaidData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace Castle {

int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    // The limits are tested before the cast because converting an out-of-range floating value to
    // int is undefined. Double holds both int limits exactly, while a float would round 2147483647
    // up to 2147483648.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

CurrencyGenInfo CurrencyGenModifierData::GetCurrencyGenInfo(int level) const {
    const auto x = static_cast<float>(level);
    return {TruncToInt(minCurrency.GetValue(x)), TruncToInt(minShowCurrency.GetValue(x)),
            TruncToInt(maxCurrency.GetValue(x)), TruncToInt(value.GetValue(x)),
            productionRatePerHour.GetValue(x),   TruncToInt(capacity.GetValue(x))};
}

CurrencyConverterInfo CurrencyConverterModifierData::GetCurrencyInfo(int level) const {
    return {TruncToInt(originValue.GetValue(static_cast<float>(level))),
            TruncToInt(destinationValue.GetValue(static_cast<float>(level - 1)))};
}

const std::string& BuildingData::GetBuildingTierAtLevel(int level) const {
    static const std::string kNone;
    if (tiers.empty()) return kNone;
    const int last = static_cast<int>(tiers.size()) - 1;
    // With an interval of 5 and 3 tiers, level 5 gives 4 / 5 = 0, level 6 gives 1, and level 40
    // gives 7, clamped to 2. The lower clamp covers levels below 1.
    const int index = TierInterval <= 0 ? 0 : std::clamp((level - 1) / TierInterval, 0, last);
    return tiers[static_cast<size_t>(index)];
}

const BuildingData* BuildingConfigData::GetBuildingByType(BuildingType type) const {
    platform::log::Infof("Castle.BuildingConfigData: {} buildings", buildings.size());
    for (const BuildingData* building : buildings)
        if (building && building->Type == type) return building;
    return nullptr;
}

const BuildingData* BuildingConfigData::GetBuildingWithTitleContains(std::string_view text) const {
    for (const BuildingData* building : buildings)
        if (building && building->Title.find(text) != std::string::npos) return building;
    return nullptr;
}

} // namespace Castle

namespace Raid {

int LootTableData::Drop(bool guaranteed, float unit) const {
    float total = guaranteed ? 0 : std::max(0.0f, NothingWeight);
    for (const Entry& e : entries)
        total += std::max(0.0f, e.weight);
    if (total <= 0) return 0;
    // Weights 1 and 3 with a NothingWeight of 1 total 5. A unit of 0.5 picks 2.5, which passes the
    // first entry and lands in the second; 0.9 picks 4.5, outlasts both and gives nothing.
    float pick = std::clamp(unit, 0.0f, 1.0f) * total;
    for (const Entry& e : entries) {
        const float w = std::max(0.0f, e.weight);
        if (pick < w) return e.quantity;
        pick -= w;
    }
    // A guaranteed draw gets here only when a unit of 1 or rounding leaves the pick past the last
    // weight.
    return guaranteed && !entries.empty() ? entries.back().quantity : 0;
}

void RaidInfo::Reset() {
    StolenCurrency = 0;
    SpentUnit = 0;
    TotalBuildings = 0;
    RaidProgress = 0;
    AdditionalUnits = 0;
    TotalBuildingsDestroyed = 0;
    RewardedStolenCurrency = 0;
}

void RaidInfo::ChangeStolenCurrency(float delta) {
    StolenCurrency += delta;
    m_OnStolenCurrencyChanged.Raise();
}

void RaidInfo::SetStolenCurrency(int value) {
    StolenCurrency = static_cast<float>(value);
    m_OnStolenCurrencyChanged.Raise();
}

void RaidInfo::ChangeSpentUnit(int delta) {
    SpentUnit += delta;
    m_OnSpentUnitChanged.Raise();
}

void RaidInfo::BuildingDestroyed() {
    TotalBuildingsDestroyed += 1;
    // The casts avoid integer division, which would stay at 0 until the last building: 2 of 4 down
    // gives 0.5. TotalBuildings has to be set before the first building falls.
    RaidProgress = TotalBuildings > 0
                       ? static_cast<float>(TotalBuildingsDestroyed) / static_cast<float>(TotalBuildings)
                       : 0.0f;
}

void RaidInfo::ResetOpponentData() {
    OpponentProfile.reset();
    OpponentLevel = 0;
}

} // namespace Raid
