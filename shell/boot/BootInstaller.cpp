/*
 * Wires up the boot scene and passes control on through callbacks. Setup binds the scene loader
 * and the camera, starts the loader's routine and subscribes to the publisher SDK, whose signal
 * initialises the remote configuration. PostSetup sets up the boot manager and waits for that
 * configuration, then activates the config installer and, a frame later, calls the manager's
 * AfterBrindle. PreDestroy takes back the listener and the subscriptions still open.
 */
#include "shell/boot/BootInstaller.h"

#include "framework/ui/UIFrame.h"
#include "framework/util/RoutineRunner.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "shell/boot/BootManager.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/monetization/Brindle.h"

namespace Boot {

void BootInstaller::Setup() {
    _loader = std::make_shared<SceneLoader>(_sceneToActivate);
    // Only while this installer lives: a boot scene gone before the next frame loads nothing.
    BootManager::CallNextFrame([self = platform::Handle<BootInstaller>(this)] {
        if (self) self->_loader->AddScenes(self->_scenesToLoad);
    });
    BindObject(*_loader);
    if (platform::Object* cameraObject = _defaultCamera.Get()) {
        auto* camera = cameraObject->GetComponent<platform::render::Camera>();
        if (!camera) camera = cameraObject->AddComponent<platform::render::Camera>();
        BindObject(*camera, CameraId);
    } else {
        platform::log::Errorf("BootInstaller on '{}': '_defaultCamera' is not set", GetObject().Path());
    }
    GetBinding<Qor::RoutineRunner>().StartRoutine(SceneLoader::Run(_loader));
    // Comes after the camera component was found or added and bound, so the binding exists
    // although its object is now inactive.
    if (platform::Object* cameraObject = _defaultCamera.Get()) cameraObject->SetActive(false);

    m_LowMemoryListener = GetEngine().AddLowMemoryListener([] {
        // Nothing to release or collect here: the assets stay in memory for the whole run.
        platform::log::Error(kLowMemoryMessage);
    });
    // Tells PreDestroy that Setup got this far and that the listener id is a real one.
    m_Subscribed = true;
    auto& remoteConfig = GetBinding<Project::RemoteConfigManager>();
    // The callback holds the configuration by reference; the token lets PreDestroy drop it.
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([&remoteConfig] {
        platform::log::Info("Boot: publisher SDK ready, initialising the remote configuration");
        remoteConfig.Initialize();
    });
}

void BootInstaller::PostSetup() {
    if (BootManager* manager = bootManager.Get())
        manager->Setup();
    else
        platform::log::Errorf("BootInstaller on '{}': 'bootManager' is not set", GetObject().Path());
    platform::Handle<BootInstaller> self(this);
    m_ReadyToken = GetBinding<Project::RemoteConfigManager>().AddOnReady([self] {
        if (!self) return;
        platform::log::Info("Boot: remote configuration ready");
        // The callback has fired, so PreDestroy has no subscription left to remove.
        self->m_ReadyToken = 0;
        if (platform::Object* config = self->_configInstaller.Get())
            config->SetActive(true);
        else
            platform::log::Errorf("BootInstaller on '{}': '_configInstaller' is not set",
                                  self->GetObject().Path());
        // Captures the manager's handle instead of this installer, so the hand-over does not
        // depend on the installer still being there, and is skipped if the manager is gone.
        BootManager::CallNextFrame([manager = self->bootManager] {
            if (BootManager* m = manager.Get()) m->AfterBrindle();
        });
    });
}

void BootInstaller::PreDestroy() {
    if (!m_Subscribed) return;
    GetEngine().RemoveLowMemoryListener(m_LowMemoryListener);
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    // At teardown the configuration may already be unbound, so the binding is checked before it is
    // fetched.
    if (m_ReadyToken && HasBinding<Project::RemoteConfigManager>())
        GetBinding<Project::RemoteConfigManager>().RemoveOnReady(m_ReadyToken);
}

} // namespace Boot
