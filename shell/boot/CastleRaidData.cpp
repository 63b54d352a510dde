#include "shell/boot/CastleRaidData.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Castle {

const std::string* BuildingData::GetBuildingTierAtLevel(int level) const {
    if (tiers.empty()) return nullptr;
    const int tier = TierInterval > 0 ? std::max(0, level - 1) / TierInterval : 0;
    return &tiers[static_cast<size_t>(std::min(tier, static_cast<int>(tiers.size()) - 1))];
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
    float pick = std::clamp(unit, 0.0f, 1.0f) * total;
    for (const Entry& e : entries) {
        const float w = std::max(0.0f, e.weight);
        if (pick < w) return e.quantity;
        pick -= w;
    }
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
    RaidProgress = TotalBuildings > 0
                       ? static_cast<float>(TotalBuildingsDestroyed) / static_cast<float>(TotalBuildings)
                       : 0.0f;
}

void RaidInfo::ResetOpponentData() {
    OpponentProfile.reset();
    OpponentLevel = 0;
}

} // namespace Raid
