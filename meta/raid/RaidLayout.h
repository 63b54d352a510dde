#pragma once
// An opponent castle's layout: where each building stands. Static slots name their kind; random
// slots share out the kinds of buildingDataList, each kind at most once per fill.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"

#include <functional>
#include <vector>

namespace Raid {

class RaidBuildingInfo;
class RaidBuildingManager;

// One place of a layout; the building built there takes its pose, then the slot goes.
class RaidLayoutSlot final : public platform::Component {
public:
    Castle::BuildingType BuildingType = Castle::BuildingType::Townhall;
};

class RaidBuildingSlotListController final : public platform::Component {
public:
    std::vector<platform::Handle<RaidLayoutSlot>> staticSlots;
    std::vector<platform::Handle<RaidLayoutSlot>> randomSlots;
    std::vector<Castle::BuildingType> buildingDataList;
    platform::Handle<platform::Object> TownHallBridge;
};

struct LayoutFill {
    // Each building made, with whether it stood on a static slot.
    std::function<void(RaidBuildingInfo&, bool fromStaticSlot)> onCreated;
    // A uniform index in [0, count); the engine's generator when unset.
    std::function<int(int count)> pick;
};

// Builds the layout's buildings through the manager under `parent`: static slots in order, then
// random slots. Returns how many were built. A kind the configuration lacks, or a random slot
// left without a kind, is logged and skipped.
int FillLayout(RaidBuildingSlotListController& layout, RaidBuildingManager& manager,
               const Castle::BuildingConfigData& config, platform::Object& parent, const LayoutFill& fill);

} // namespace Raid
