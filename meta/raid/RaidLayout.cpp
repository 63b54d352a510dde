/*
 * Fills a layout with buildings in two passes: static slots first with their own kind, then random
 * slots with kinds drawn from a shrinking pool. Both passes share one build step, which looks up
 * the kind's data and leaves creation to the manager.
 */
#include "meta/raid/RaidLayout.h"

#include "meta/raid/RaidBuildingManager.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

namespace Raid {

int FillLayout(RaidBuildingSlotListController& layout, RaidBuildingManager& manager,
               const Castle::BuildingConfigData& config, platform::Object& parent, const LayoutFill& fill) {
    int built = 0;
    auto build = [&](RaidLayoutSlot& slot, Castle::BuildingType kind, bool fromStatic) {
        const Castle::BuildingData* data = config.GetBuildingByType(kind);
        if (!data) {
            // Name the kind looked up: a random slot's own kind says nothing.
            platform::log::Errorf("Raid layout '{}': the building list has no kind {} for slot '{}'",
                                  layout.GetObject().Path(), static_cast<int>(kind), slot.GetObject().Path());
            return;
        }
        // Only a building that was really made is counted and reported.
        if (RaidBuildingInfo* info = manager.CreateBuilding(slot, *data, parent)) {
            ++built;
            if (fill.onCreated) fill.onCreated(*info, fromStatic);
        }
    };
    // Slots are read first: creating a building destroys its slot.
    std::vector<RaidLayoutSlot*> statics, randoms;
    for (const auto& slot : layout.staticSlots)
        if (RaidLayoutSlot* s = slot.Get()) statics.push_back(s);
    for (const auto& slot : layout.randomSlots)
        if (RaidLayoutSlot* s = slot.Get()) randoms.push_back(s);

    for (RaidLayoutSlot* slot : statics)
        build(*slot, slot->BuildingType, true);
    // Drawing from a copy leaves the layout's own list whole.
    std::vector<Castle::BuildingType> kinds = layout.buildingDataList;
    for (RaidLayoutSlot* slot : randoms) {
        if (kinds.empty()) {
            platform::log::Errorf("Raid layout '{}': more random slots than kinds to share out",
                                  layout.GetObject().Path());
            // No later slot could find a kind either, so the message is logged once and the rest
            // stay unbuilt.
            break;
        }
        const int count = static_cast<int>(kinds.size());
        int index = fill.pick ? fill.pick(count) : platform::Random::Range(0, count);
        // A pick outside the range is pulled back in: with 3 kinds, an answer of 3 becomes 2.
        index = std::clamp(index, 0, count - 1);
        const Castle::BuildingType kind = kinds[static_cast<size_t>(index)];
        // The kind leaves the pool before building, so it is used up even if creation fails.
        kinds.erase(kinds.begin() + index);
        build(*slot, kind, false);
    }
    return built;
}

} // namespace Raid
