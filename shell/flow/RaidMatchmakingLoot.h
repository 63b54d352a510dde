#pragma once
// The matchmaking draw of the raid tuning: one drop of its level table that may give nothing.
#include "framework/di/InjectDescriptor.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/flow/FlowContracts.h"

namespace Game::Flow {

class RaidMatchmakingLoot final : public IMatchmakingLoot, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidMatchmakingLoot, d) {
        d.Implements<IMatchmakingLoot>();
        d.Field(&RaidMatchmakingLoot::_raidConfigData);
    }

public:
    int DrawMatchmakingLevel() override;

private:
    Raid::RaidConfigData* _raidConfigData = nullptr;
};

} // namespace Game::Flow
