#pragma once
// Composes the game scope: the unit pools, the run record, the level world and builder, the
// sixteen flow states and the machine; one frame after the scope is built the machine enters
// GameLoadedState.
#include "framework/di/Installer.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/log/Log.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameScope.h"

#include <functional>
#include <memory>

namespace Game {

class GameInstaller final : public Corvane::InjectionFramework::Installer {
public:
    using GuyPoolMaker = std::function<std::unique_ptr<Crowd::IGuyPoolManager>()>;
    // The crowd subsystem's pools; without a maker the scope binds none.
    static void SetGuyPoolMaker(GuyPoolMaker maker);

    // Set before the installer wakes (the scene's references; a template names the level
    // world's root under "_gameManager").
    void SetGameManager(GameManager* gameManager) { _gameManager = gameManager; }
    platform::Handle<GameManager>& GameManagerRef() { return _gameManager; }
    void SetLevelManager(ILevelManager* levelManager) { _levelManager = levelManager; }

protected:
    void Setup() override;
    void PreDestroy() override;
    void PostSetup() override;

private:
    void ReRootScene();
    template <class T> void BindSceneService(const char* what) {
        if (HasBinding<T>()) return;
        if (T* found = GetObject().template GetComponentInChildren<T>(true))
            BindObject(*found);
        else
            platform::log::Warningf("GameInstaller: the game scene has no {}", what);
    }
    platform::Routine EnterFirstState();

    platform::Handle<GameManager> _gameManager;
    ILevelManager* _levelManager = nullptr; // a component of the level run, which lands later
    std::unique_ptr<Crowd::IGuyPoolManager> m_GuyPool;
    bool m_CheatsShown = false;
};

} // namespace Game
