/*
 * Each state is an FSMState whose private pointers are filled by injection and refer to objects it
 * does not own. One object of each class serves the whole game scope and is entered again on later
 * visits, so anything kept from one visit has to be reset by hand. GameFSM drives them through
 * OnEnter and OnExit, and they move on through GoTo, with FlowConfig supplying the remote values
 * they branch on.
 */
#pragma once
// The states of the road through a level: loading, the main menu, matchmaking, play, the level
// end, the chest room, the restart, the stand-alone raid and survival play.
#include "framework/signals/SignalHub.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/MetaServices.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameScope.h"
#include "shell/player/PlayerModel.h"

namespace Game::Flow {

// Reads of the remote records the states branch on; defaults before the configuration is ready.
struct FlowConfig {
    // The mode switch through the manager, which honours the local override.
    static bool PreserveOriginalGame(Project::RemoteConfigManager* manager);
    // The menu compares with level >= this value, so 5 means the castle is unlocked from level 5
    // on.
    static int CastleUnlockLevel(Project::RemoteConfigManager* manager);
    // The run loop's static accessors: the publisher's records, without the override.
    static bool FacadePreserveOriginalGame();
    // Gates hiding the banner as well as showing it: while it is false, the menu and play states
    // leave the ads service alone.
    static bool ShowBanner();
};

// A pass-through: its OnEnter always changes state, so it is no longer current when the call that
// entered it returns.
class GameLoadedState final : public FSMState {
public:
    void OnEnter() override;
};

// Often current only briefly, since opening a bar or falling back to the play tab can enter a
// tab's state before OnEnter ends.
class MainMenuState final : public FSMState {
    CORVANE_INJECTABLE(MainMenuState, d) {
        d.Base<FSMState>();
        d.Field(&MainMenuState::_remoteConfigManager);
        d.Field(&MainMenuState::_signalHub);
        d.Field(&MainMenuState::_runLoop);
        d.Field(&MainMenuState::_originalGame);
        d.Field(&MainMenuState::_ads);
    }
    void OnEnter() override;

private:
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    IRunLoop* _runLoop = nullptr;
    Original::IOriginalGame* _originalGame = nullptr;
    // May be null, in which case the banner is left alone.
    IFlowAds* _ads = nullptr;
};

// Prepares the opponent and then either enters play at once or waits for the matchmaking screen to
// close.
class MatchmakingState final : public FSMState {
    CORVANE_INJECTABLE(MatchmakingState, d) {
        d.Base<FSMState>();
        d.Field(&MatchmakingState::_playerProfileData);
        d.Field(&MatchmakingState::_raidInfo);
        d.Field(&MatchmakingState::_playerModel);
        d.Field(&MatchmakingState::_buildingConfigData);
        d.Field(&MatchmakingState::_levelManager);
        d.Field(&MatchmakingState::_remoteConfigManager);
        d.Field(&MatchmakingState::_loot);
    }
    void OnEnter() override;
    void OnExit() override;

private:
    // Has to run before any GoTo in OnEnter, because that call enters play before it returns.
    void PrepareOpponent();

    Data::PlayerProfileData* _playerProfileData = nullptr;
    Raid::RaidInfo* _raidInfo = nullptr;
    PlayerModel* _playerModel = nullptr;
    Castle::BuildingConfigData* _buildingConfigData = nullptr;
    ILevelManager* _levelManager = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    // May be null: the draw then counts as 0 and the fallback level rests on the town hall alone.
    IMatchmakingLoot* _loot = nullptr;
    // -1 means that no handler is registered; OnExit takes 0 and above as a live token.
    int m_ClosingToken = -1;
};

// Has no OnExit, so the level world stays open when play is left, until a later state closes it.
class GamePlayState final : public FSMState {
    CORVANE_INJECTABLE(GamePlayState, d) {
        d.Base<FSMState>();
        d.Field(&GamePlayState::_gameManager);
        d.Field(&GamePlayState::_raidInfo);
        d.Field(&GamePlayState::_runLoop);
        d.Field(&GamePlayState::_ads);
    }
    void OnEnter() override;

private:
    GameManager* _gameManager = nullptr;
    Raid::RaidInfo* _raidInfo = nullptr;
    IRunLoop* _runLoop = nullptr;
    IFlowAds* _ads = nullptr;
};

// Only chooses the way on: to the chest room when the original game allows it, otherwise to the
// main menu.
class CheckChestOpenState final : public FSMState {
    CORVANE_INJECTABLE(CheckChestOpenState, d) {
        d.Base<FSMState>();
        d.Field(&CheckChestOpenState::_originalGame);
    }
    void OnEnter() override;

private:
    Original::IOriginalGame* _originalGame = nullptr;
};

// Borrows the level world for the chest room, opening it on entry and closing it on exit.
class OpenChestState final : public FSMState {
    CORVANE_INJECTABLE(OpenChestState, d) {
        d.Base<FSMState>();
        d.Field(&OpenChestState::_gameManager);
        d.Field(&OpenChestState::_originalGame);
    }
    void OnEnter() override;
    void OnExit() override;

private:
    GameManager* _gameManager = nullptr;
    Original::IOriginalGame* _originalGame = nullptr;
};

// In the original mode a restart leads through the main menu; otherwise it clears the buildings
// and goes straight back into play.
class RestartLevelState final : public FSMState {
    CORVANE_INJECTABLE(RestartLevelState, d) {
        d.Base<FSMState>();
        d.Field(&RestartLevelState::_buildingManager);
        d.Field(&RestartLevelState::_remoteConfigManager);
    }
    void OnEnter() override;

private:
    // May be null: the restart then goes on without clearing.
    Raid::IRaidBuildingManager* _buildingManager = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
};

// Treats the level world the opposite way to the chest room: closed on entry, opened again on
// exit.
class RaidState final : public FSMState {
    CORVANE_INJECTABLE(RaidState, d) {
        d.Base<FSMState>();
        d.Field(&RaidState::_gameManager);
    }

public:
    void OnEnter() override;
    void OnExit() override;

private:
    GameManager* _gameManager = nullptr;
};

// Sets survival on the run loop itself, so it does not depend on the survival tab having done so
// first.
class SurvivalGameplayState final : public FSMState {
    CORVANE_INJECTABLE(SurvivalGameplayState, d) {
        d.Base<FSMState>();
        d.Field(&SurvivalGameplayState::_gameManager);
        d.Field(&SurvivalGameplayState::_runLoop);
        d.Field(&SurvivalGameplayState::_ads);
    }
    void OnEnter() override;

private:
    GameManager* _gameManager = nullptr;
    IRunLoop* _runLoop = nullptr;
    IFlowAds* _ads = nullptr;
};

} // namespace Game::Flow
