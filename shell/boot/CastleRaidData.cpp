#include "shell/boot/CastleRaidData.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Castle {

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

void RaidInfo::ResetOpponentData() {
    OpponentProfile.reset();
    OpponentLevel = 0;
}

} // namespace Raid
