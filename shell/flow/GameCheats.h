#pragma once
// The game scope's debug entries: win or lose the level, raise castle buildings. They are shown
// once the game scope has entered its first flow state, when the run offers cheats at all.
#include "framework/di/InjectDescriptor.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/PlayerModel.h"

#include <string_view>

namespace Game {

class GameplayCheats final : public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(GameplayCheats, d) {
        d.Field(&GameplayCheats::_gameFsm);
        d.Field(&GameplayCheats::_remoteConfigManager);
    }

public:
    void WinLevel();
    void LooseLevel();
    void Register();

private:
    Flow::GameFSM* _gameFsm = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
};

class BuildingsCheats final : public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BuildingsCheats, d) {
        d.Field(&BuildingsCheats::_playerModel);
        d.Field(&BuildingsCheats::_buildingConfigData);
    }

public:
    void TownhallLevelUp() { LevelUp("townhall"); }
    void CoinGenLevelUp() { LevelUp("coin-mine"); }
    void DefenseLevelUp() { LevelUp("defense"); }
    void GemGenLevelUp() { LevelUp("gem-mine"); }
    void Register();

private:
    void LevelUp(std::string_view title);

    PlayerModel* _playerModel = nullptr;
    Castle::BuildingConfigData* _buildingConfigData = nullptr;
};

// Debug builds show the game scope's entries; release builds make them but show them only to a
// developer (DeveloperMode).
bool ShowsGameCheats();

} // namespace Game
