#pragma once
// The boot scene's installer, the first installer of the run (the project scope composes inside
// its wake step). It starts the scene loader, binds it and the boot camera ("DefaultCamera"),
// initialises the remote configuration once the publisher SDK is ready, opens the loading screen
// and, when the configuration is ready, activates the configuration installer and hands over to
// the boot manager (castle scene, then activation of every held scene).
#include "framework/di/Installer.h"
#include "platform/core/Handle.h"
#include "shell/boot/SceneLoader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Boot {

class BootManager;

class BootInstaller final : public Corvane::InjectionFramework::Installer {
public:
    using SceneLoader = Boot::SceneLoader;
    static constexpr std::string_view CameraId = "DefaultCamera";
    static constexpr std::string_view kLowMemoryMessage = "[MEMORY] !!! Low memory, trying to clear some !!!";

    // The boot camera's object; given a camera when it carries none.
    platform::Handle<platform::Object> _defaultCamera;
    platform::Handle<BootManager> bootManager;
    std::vector<std::string> _scenesToLoad;
    std::string _sceneToActivate;
    // The inactive object carrying the ConfigInstaller.
    platform::Handle<platform::Object> _configInstaller;

    const std::shared_ptr<SceneLoader>& Loader() const { return _loader; }

protected:
    void Setup() override;
    void PostSetup() override;
    void PreDestroy() override;

private:
    std::shared_ptr<SceneLoader> _loader;
    int m_LowMemoryListener = 0;
    int m_InitToken = 0;
    int m_ReadyToken = 0;
    bool m_Subscribed = false;
};

} // namespace Boot
