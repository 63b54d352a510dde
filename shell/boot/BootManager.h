#pragma once
// The boot scene's manager: shows the loading screen while the loader runs, and once the remote
// configuration is ready adds the castle scene of the active mode and, a frame later, lets every
// held scene activate. Its fields are filled by injection (both installers of the boot scene
// inject it; filling twice changes nothing).
#include "framework/di/InjectDescriptor.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

#include "framework/ui/UIFrame.h"
#include "shell/boot/SceneLoader.h"
#include "shell/config/RemoteConfigManager.h"

#include <functional>
#include <string_view>

namespace Boot {

class LoadingScreen;

class BootManager final : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BootManager, d) {
        d.Field(&BootManager::_sceneLoader);
        d.Field(&BootManager::_remoteConfigManager);
        d.Field(&BootManager::uiFrame);
    }

public:
    static constexpr std::string_view kCastleScene = "CastleScene";
    static constexpr std::string_view kCastleSceneMain = "CastleSceneMain";
    // The loading screen joins the frame's top layer here rather than in the UI settings, whose
    // layer plan the framework's own tests build without the shell's screen types.
    static constexpr std::string_view kLoadingScreenTemplate = "UI/Boot/LoadingScreen";
    static constexpr std::string_view kLoadingScreenLayer = "Top";

    // Registers and opens the loading screen and follows the loader; a second call changes nothing.
    void Setup();
    // Adds the castle scene that the resolved mode switch chooses; activation next frame.
    void AfterBrindle();
    // The castle scene for a value of the mode switch.
    static std::string_view CastleSceneFor(bool preserveOriginalGame);
    // Calls `call` in the next frame's next-frame hook. Lifecycle.OnNextFrame alone would call a
    // handler added in a pre-update (where the SDK delivers its callbacks) in that same frame.
    static void CallNextFrame(std::function<void()> call);

    LoadingScreen* GetLoadingScreen() const { return loadingScreen.Get(); }

private:
    void RegisterLoadingScreen();

    SceneLoader* _sceneLoader = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    platform::Handle<LoadingScreen> loadingScreen;
    // The loader whose events this manager follows. Its handlers test that the manager still
    // lives, so they are left in place when the boot scene goes (the loader may outlive it).
    SceneLoader* m_Followed = nullptr;
};

} // namespace Boot
