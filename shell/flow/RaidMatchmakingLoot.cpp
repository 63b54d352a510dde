/*
 * Rolls the raid tuning's matchmaking table once per call, giving 0 without injected tuning.
 */
#include "shell/flow/RaidMatchmakingLoot.h"

#include "platform/core/Random.h"

namespace Game::Flow {

int RaidMatchmakingLoot::DrawMatchmakingLevel() {
    return _raidConfigData ? _raidConfigData->MatchmakingLevel.Drop(false, platform::Random::Value()) : 0;
}

} // namespace Game::Flow
