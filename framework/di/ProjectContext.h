#pragma once
// Owner of the run's container. The first installer that wakes asks it to compose the project
// scope: the template "ProjectInstaller", instantiated once, kept across scene loads, composes
// inside that installer's wake step, before the installer's own Setup.
#include "framework/di/DiContainer.h"
#include "framework/toolbox/TemplateInstantiation.h"

#include <memory>
#include <string_view>

namespace Corvane::InjectionFramework {

class ProjectContext {
public:
    static constexpr std::string_view ProjectInstallerFilename = "ProjectInstaller";

    // Builds a template under `parent` (which it wakes in) and returns its root, or null when
    // no template answers the path. The framework's one template hook, shared with the pools.
    using TemplateInstantiator = Qor::Toolbox::TemplateInstantiation::Instantiator;

    // The current context; made here when no start hook made one.
    static ProjectContext& Instance();
    // The start hook: a new context whose container holds only itself.
    static void ReloadInstance();
    static void SetTemplateInstantiator(TemplateInstantiator instantiator);

    // Composes the project scope on the first call; later calls return at once.
    void TryInit();
    bool IsInitialized() const { return _isInitialized; }
    DiContainer& GetDiContainer() const { return *_diContainer; }
    // Installers keep the container alive for their teardown, even past a reload.
    const std::shared_ptr<DiContainer>& SharedContainer() const { return _diContainer; }

private:
    std::shared_ptr<DiContainer> _diContainer = std::make_shared<DiContainer>();
    bool _isInitialized = false;
};

} // namespace Corvane::InjectionFramework
