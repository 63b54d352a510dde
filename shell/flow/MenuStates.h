#pragma once
// The tabs of the bottom navigation bar, and the newer meta's level end.
#include "framework/di/DiContainer.h"
#include "framework/signals/SignalHub.h"
#include "platform/core/Routine.h"
#include "shell/boot/LeagueModel.h"
#include "shell/boot/MetaServices.h"
#include "shell/flow/CommandQueue.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/CurrencyData.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Game::Flow {

class MenuShopState final : public FSMState {
public:
    void OnEnter() override;
    void OnExit() override;
};

// The screen's own back button closes it: the tab is left for the main menu.
class MenuHeroesTabState final : public FSMState {
public:
    void OnEnter() override;
    void OnExit() override;

private:
    int m_ClosingToken = -1;
};

// The original game's castle tab: its screen, and the castle itself once the castle scene has
// bound its manager.
class MenuOriginalCastleState final : public FSMState {
    CORVANE_INJECTABLE(MenuOriginalCastleState, d) {
        d.Base<FSMState>();
        d.Field(&MenuOriginalCastleState::_diContainer);
    }

public:
    void OnEnter() override;
    void OnExit() override;

private:
    platform::Routine OpenCastleWhenBound();
    Corvane::InjectionFramework::DiContainer* _diContainer = nullptr;
};

class MenuOriginalGameTabState final : public FSMState {
    CORVANE_INJECTABLE(MenuOriginalGameTabState, d) {
        d.Base<FSMState>();
        d.Field(&MenuOriginalGameTabState::_gameManager);
        d.Field(&MenuOriginalGameTabState::gameInfo);
        d.Field(&MenuOriginalGameTabState::_remoteConfigManager);
        d.Field(&MenuOriginalGameTabState::_runLoop);
        d.Field(&MenuOriginalGameTabState::_originalGame);
    }
    void OnEnter() override;
    void OnExit() override;

private:
    GameManager* _gameManager = nullptr;
    GameInfo* gameInfo = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    IRunLoop* _runLoop = nullptr;
    Original::IOriginalGame* _originalGame = nullptr;
};

class MenuSurvivalState final : public FSMState {
    CORVANE_INJECTABLE(MenuSurvivalState, d) {
        d.Base<FSMState>();
        d.Field(&MenuSurvivalState::_gameManager);
        d.Field(&MenuSurvivalState::_signalHub);
        d.Field(&MenuSurvivalState::_runLoop);
        d.Field(&MenuSurvivalState::_originalGame);
    }
    void OnEnter() override;
    void OnExit() override;
    bool IsSurvivalStarted() const { return _isSurvivalStarted; }

private:
    GameManager* _gameManager = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    IRunLoop* _runLoop = nullptr;
    Original::IOriginalGame* _originalGame = nullptr;
    bool _isSurvivalStarted = false;
};

// The newer meta's home tab: the castle opens once the castle scene has bound its manager.
class MenuZunMetaState final : public FSMState {
    CORVANE_INJECTABLE(MenuZunMetaState, d) {
        d.Base<FSMState>();
        d.Field(&MenuZunMetaState::_diContainer);
        d.Field(&MenuZunMetaState::_gameManager);
    }
    void OnEnter() override;
    void OnExit() override;

    // Kept for the state's lifetime, so a command that is not removable survives to the next
    // opening of the tab.
    Zun::Command::CommandQueue& MetaStateCommandQueue();

private:
    platform::Routine OpenCastleWhenBound();

    Corvane::InjectionFramework::DiContainer* _diContainer = nullptr;
    GameManager* _gameManager = nullptr;
    std::optional<platform::async::CancellationTokenSource> _queueCancellationTokenSource;
    std::unique_ptr<Zun::Command::CommandQueue> _metaStateCommandQueue;
};

// The newer meta's level end, after its raid: stars, league, currency, analytics, then the
// level-finished screen 1.5 s later (even when the state was left meanwhile).
class LevelFinishedStateZun final : public FSMState {
    CORVANE_INJECTABLE(LevelFinishedStateZun, d) {
        d.Base<FSMState>();
        d.Field(&LevelFinishedStateZun::_playerModel);
        d.Field(&LevelFinishedStateZun::_raidInfo);
        d.Field(&LevelFinishedStateZun::_leagueManager);
        d.Field(&LevelFinishedStateZun::_leagueModel);
        d.Field(&LevelFinishedStateZun::_gameInfo);
        d.Field(&LevelFinishedStateZun::_currencyConfigData);
        d.Field(&LevelFinishedStateZun::_powerManager);
        d.Field(&LevelFinishedStateZun::_originalGame);
        d.Field(&LevelFinishedStateZun::_levelManager);
        d.Field(&LevelFinishedStateZun::_ads);
    }
    void OnEnter() override;

    static int Stars(int destroyed, int total) { return std::max(0, destroyed - total + 3); }

private:
    platform::Routine ShowScreenLater();

    PlayerModel* _playerModel = nullptr;
    Raid::RaidInfo* _raidInfo = nullptr;
    League::ILeagueManager* _leagueManager = nullptr;
    League::LeagueModel* _leagueModel = nullptr;
    GameInfo* _gameInfo = nullptr;
    Data::CurrencyConfigData* _currencyConfigData = nullptr;
    Powers::IPowerManager* _powerManager = nullptr;
    Original::IOriginalGame* _originalGame = nullptr;
    ILevelManager* _levelManager = nullptr;
    IFlowAds* _ads = nullptr;
};

} // namespace Game::Flow
