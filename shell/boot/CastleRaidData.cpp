#include "shell/boot/CastleRaidData.h"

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
