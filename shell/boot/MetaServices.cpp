/*
 * Keeps one replaceable maker for the raid building manager. Creating a manager falls back to a
 * do-nothing one when no maker is set or the maker returns null, so callers get an object either
 * way.
 */
#include "shell/boot/MetaServices.h"

#include "framework/di/InjectDescriptor.h"

namespace {

// Before the raid lands there are no opponent buildings to clear.
class NoRaidBuildings final : public Raid::IRaidBuildingManager,
                              public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(NoRaidBuildings, d) { d.Implements<Raid::IRaidBuildingManager>(); }

public:
    void ClearBuildings() override {}
};

MetaServices::RaidBuildingManagerMaker& RaidMaker() {
    // Built on first use, so a maker can be set even from another file's static initialisation.
    static MetaServices::RaidBuildingManagerMaker maker;
    return maker;
}

} // namespace

void MetaServices::SetRaidBuildingManagerMaker(RaidBuildingManagerMaker maker) {
    RaidMaker() = std::move(maker);
}

std::unique_ptr<Raid::IRaidBuildingManager> MetaServices::CreateRaidBuildingManager() {
    if (RaidMaker())
        if (auto made = RaidMaker()()) return made;
    return std::make_unique<NoRaidBuildings>();
}

void MetaServices::Reset() {
    RaidMaker() = nullptr;
}
