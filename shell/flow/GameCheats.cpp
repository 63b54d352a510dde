/*
 * Adds debug buttons that force a level's result or upgrade a castle building. The button
 * callbacks capture the cheat objects, so the entries have to be removed before those objects are
 * destroyed, which GameInstaller does for both categories.
 */
#include "shell/flow/GameCheats.h"

#include "platform/services/DebugOptions.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/MenuStates.h"

namespace Game {

bool ShowsGameCheats() {
    return DeveloperMode::Enabled();
}

void GameplayCheats::WinLevel() {
    // The original mode ends a level through the run loop; the other mode has its own end state,
    // which pays out the rewards on entry.
    if (Flow::FlowConfig::PreserveOriginalGame(_remoteConfigManager)) {
        if (IRunLoop* runLoop = IRunLoop::Instance()) runLoop->LevelCompleted();
    } else if (_gameFsm) {
        _gameFsm->ChangeState<Flow::LevelFinishedStateZun>();
    }
}

void GameplayCheats::LooseLevel() {
    if (IRunLoop* runLoop = IRunLoop::Instance()) runLoop->GameOver();
}

void GameplayCheats::Register() {
    auto& options = platform::services::DebugOptions::Instance();
    options.AddButton("Gameplay", "WinLevel", [this] { WinLevel(); });
    options.AddButton("Gameplay", "LooseLevel", [this] { LooseLevel(); });
}

// Finds the building by a fragment of its title, such as "gem-mine"; no match changes nothing.
void BuildingsCheats::LevelUp(std::string_view title) {
    if (!_buildingConfigData || !_playerModel) return;
    if (const Castle::BuildingData* building = _buildingConfigData->GetBuildingWithTitleContains(title))
        _playerModel->UpgradeBuilding(*building);
}

void BuildingsCheats::Register() {
    auto& options = platform::services::DebugOptions::Instance();
    options.AddButton("Buildings", "TownhallLevelUp", [this] { TownhallLevelUp(); });
    options.AddButton("Buildings", "CoinGenLevelUp", [this] { CoinGenLevelUp(); });
    options.AddButton("Buildings", "DefenseLevelUp", [this] { DefenseLevelUp(); });
    options.AddButton("Buildings", "GemGenLevelUp", [this] { GemGenLevelUp(); });
}

} // namespace Game
