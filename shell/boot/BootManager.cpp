/*
 * Shows the loading screen while scenes load and picks the castle scene. Setup opens the screen
 * and ties it to the scene loader's progress and completion events. AfterBrindle, which needs the
 * remote configuration to be ready, adds the castle scene for the configured mode and requests
 * activation a frame later. CallNextFrame is the shared delay for such steps and drops them once
 * the engine is gone or the start has failed.
 */
#include "shell/boot/BootManager.h"

#include "framework/toolbox/Lifecycle.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UILayer.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/LoadingScreen.h"
#include "shell/boot/SceneLoader.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/monetization/GameGlobalsRemote.h"

namespace Boot {

std::string_view BootManager::CastleSceneFor(bool preserveOriginalGame) {
    return preserveOriginalGame ? kCastleScene : kCastleSceneMain;
}

// Remembers the frame of the request and compares it when the queue runs. A call requested in
// frame 7 whose queue runs later in frame 7 is queued again, and runs in frame 8. The lambda is
// mutable so that it can move the call into the new entry.
void BootManager::CallNextFrame(std::function<void()> call) {
    int64_t frame = platform::Engine::Get().GetTime().FrameCount();
    Qor::Toolbox::Lifecycle::OnNextFrame.Add([frame, call = std::move(call)]() mutable {
        platform::Engine* engine = platform::Engine::TryGet();
        if (!engine) return;                // the run it was meant for has ended
        if (BootFailure::Message()) return; // the start has failed: nothing more of it runs
        if (engine->GetTime().FrameCount() == frame)
            CallNextFrame(std::move(call)); // added earlier in this very frame: one more
        else
            call();
    });
}

void BootManager::RegisterLoadingScreen() {
    // A layer that already has this screen type means it is registered, so repeated calls add
    // nothing.
    if (!uiFrame || uiFrame->GetLayerByScreenType<LoadingScreen>()) return;
    Corvane::UIFramework::UILayer* layer = uiFrame->GetLayerByName(kLoadingScreenLayer);
    if (!layer) {
        std::vector<Corvane::UIFramework::UILayer*> layers = uiFrame->GetAllLayers();
        if (layers.empty()) return;
        // Without the named layer, the last one in the frame's list takes the screen; with no
        // layers at all, nothing is registered.
        layer = layers.back();
    }
    Corvane::UIFramework::ScreenInfo info;
    info.Template = std::string(kLoadingScreenTemplate);
    info.LoadOnDemand = true;
    info.DestroyOnClose = true;
    uiFrame->AddScreenInfo(layer, info);
}

void BootManager::Setup() {
    if (!_sceneLoader) {
        platform::log::Errorf("BootManager on '{}': no scene loader was injected", GetObject().Path());
        return;
    }
    // A second Setup with the same loader would add the handlers below again.
    if (m_Followed == _sceneLoader) return;
    RegisterLoadingScreen();
    if (uiFrame) loadingScreen = platform::Handle<LoadingScreen>(uiFrame->Open<LoadingScreen>());
    if (!loadingScreen) platform::log::Error("BootManager: the loading screen could not be opened");
    m_Followed = _sceneLoader;
    platform::Handle<BootManager> self(this);
    // The handlers stay with the loader, so they hold a handle and do nothing once the manager or
    // its screen is gone.
    _sceneLoader->OnProgressChanged.Add([self](float progress) {
        if (self && self->loadingScreen) self->loadingScreen->SetProgress(progress);
    });
    _sceneLoader->OnDone.Add([self] {
        if (self && self->uiFrame) self->uiFrame->TryClose<LoadingScreen>();
    });
}

void BootManager::AfterBrindle() {
    if (!_sceneLoader || !_remoteConfigManager) {
        platform::log::Errorf("BootManager on '{}': no scene loader or remote configuration was injected",
                              GetObject().Path());
        return;
    }
    std::shared_ptr<GameGlobalsRemote> globals = _remoteConfigManager->GetConfig<GameGlobalsRemote>();
    // With no such config, the default value in GameGlobalsRemote decides the mode.
    bool preserve = globals ? globals->preserveOriginalGame : GameGlobalsRemote{}.preserveOriginalGame;
    platform::log::Infof("Boot: preserveOriginalGame is {}, adding '{}'", preserve ? "true" : "false",
                         CastleSceneFor(preserve));
    _sceneLoader->AddScene(CastleSceneFor(preserve));
    // The other mode's castle scene is not loaded now, but a start with the other setting needs
    // it: content without it is broken either way.
    std::string_view other = CastleSceneFor(!preserve);
    if (!SceneLoader::SceneExists(other)) SceneLoader::RaiseSceneFailure("scene", other);
    platform::Handle<BootManager> self(this);
    CallNextFrame([self] {
        if (self && self->_sceneLoader) self->_sceneLoader->ActivateScenes();
    });
}

} // namespace Boot
