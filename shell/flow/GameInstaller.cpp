/*
 * Builds the game scope in a fixed order: the scene's objects are gathered under the installer,
 * then the world and level services are bound, then the states, the machine and the cheats are
 * made. Services already bound are kept, so a scope above can replace them. The flow does not
 * start in Setup; a routine begun in PostSetup enters the first state a frame later. A missing
 * scene component is logged and the setup goes on.
 */
#include "shell/flow/GameInstaller.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/services/DebugOptions.h"
#include "shell/flow/BrindleFlowAds.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameCheats.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameScope.h"
#include "shell/flow/MenuStates.h"
#include "shell/flow/RaidMatchmakingLoot.h"
#include "shell/flow/UIFrameFlowScreens.h"

namespace Game {

namespace {
// Created on first use, so a maker can be set before any installer exists; all installers share
// it.
GameInstaller::GuyPoolMaker& PoolMaker() {
    static GameInstaller::GuyPoolMaker maker;
    return maker;
}
} // namespace

void GameInstaller::SetGuyPoolMaker(GuyPoolMaker maker) {
    PoolMaker() = std::move(maker);
}

// Puts every other root under the installer, so that the child searches in Setup reach components
// anywhere in the scene.
void GameInstaller::ReRootScene() {
    platform::Object& self = GetObject();
    for (platform::Object* root : self.GetScene().RootObjects())
        if (root != &self) root->SetParent(&self, true);
}

void GameInstaller::Setup() {
    using namespace Flow;
    ReRootScene();
    if (PoolMaker()) {
        // The installer owns the pool and binds only a reference, so the pool has to live as long
        // as the scope's users.
        m_GuyPool = PoolMaker()();
        if (m_GuyPool) BindObject(*m_GuyPool);
    }
    FromNew<GameInfo>();
    if (GameManager* world = _gameManager.Get())
        BindObject(*world);
    else
        platform::log::Error("GameInstaller: no GameManager is set on the game scene");
    // A level manager set beforehand wins; the search is only the fallback.
    if (!_levelManager) _levelManager = GetObject().GetComponentInChildren<ILevelManager>(true);
    if (_levelManager)
        BindObject(*_levelManager);
    else
        platform::log::Error("GameInstaller: no LevelManager is set on the game scene");
    // The level run's scene components serve the flow unless a scope above bound others.
    BindSceneService<IRunLoop>("run loop");
    BindSceneService<Original::IOriginalGame>("original game");
    BindSceneService<Powers::IPowerManager>("power manager");

    // The game's own screens and ads services unless a scope above bound others (tests do).
    if (!HasBinding<IFlowScreens>()) FromNew<UIFrameFlowScreens>();
    if (!HasBinding<IFlowAds>()) FromNew<BrindleFlowAds>();
    if (!HasBinding<IMatchmakingLoot>()) FromNew<RaidMatchmakingLoot>();

    // A state that a GoTo names has to be made here: GameFSM files just the states injected into
    // it and throws std::out_of_range for others.
    FromNew<GameLoadedState>();
    FromNew<GamePlayState>();
    FromNew<LevelFinishedStateZun>();
    FromNew<RestartLevelState>();
    FromNew<MatchmakingState>();
    FromNew<MainMenuState>();
    FromNew<MenuShopState>();
    FromNew<MenuZunMetaState>();
    FromNew<MenuOriginalCastleState>();
    FromNew<MenuOriginalGameTabState>();
    FromNew<MenuHeroesTabState>();
    FromNew<MenuSurvivalState>();
    FromNew<CheckChestOpenState>();
    FromNew<RaidState>();
    FromNew<SurvivalGameplayState>();
    FromNew<OpenChestState>();
    FromNew<GameFSM>().SetRoutineHost(this);
    FromNew<GameplayCheats>();
    FromNew<BuildingsCheats>();
}

void GameInstaller::PostSetup() {
    StartRoutine(EnterFirstState());
}

platform::Routine GameInstaller::EnterFirstState() {
    co_await platform::WaitForNextFrame{};
    // GameLoadedState moves on inside its OnEnter, so the machine is already in a later state when
    // this returns.
    GetBinding<Flow::GameFSM>().ChangeState<Flow::GameLoadedState>();
    if (ShowsGameCheats()) {
        GetBinding<GameplayCheats>().Register();
        GetBinding<BuildingsCheats>().Register();
        m_CheatsShown = true;
    }
}

// If the scope ends before the routine has registered the cheats, the flag is still false and
// there is nothing to remove.
void GameInstaller::PreDestroy() {
    // The entries call into this scope's objects.
    if (!m_CheatsShown) return;
    if (auto* options = GetEngine().FindService<platform::services::DebugOptions>()) {
        options->RemoveCategory("Gameplay");
        options->RemoveCategory("Buildings");
    }
}

} // namespace Game
