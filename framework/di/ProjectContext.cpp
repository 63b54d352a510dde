#include "framework/di/ProjectContext.h"

#include "framework/log/GameLog.h"
#include "platform/core/Engine.h"

#include <string>

namespace Corvane::InjectionFramework {

using Corvane::Utility::LogWrapper::GameLog;

namespace {
std::unique_ptr<ProjectContext>& Current() {
    static std::unique_ptr<ProjectContext> current;
    return current;
}
} // namespace

ProjectContext& ProjectContext::Instance() {
    if (!Current()) ReloadInstance();
    return *Current();
}

void ProjectContext::ReloadInstance() {
    Current() = std::make_unique<ProjectContext>();
}

void ProjectContext::SetTemplateInstantiator(TemplateInstantiator instantiator) {
    Qor::Toolbox::TemplateInstantiation::Set(std::move(instantiator));
}

void ProjectContext::TryInit() {
    if (_isInitialized) return;
    _isInitialized = true;
    platform::Engine& engine = platform::Engine::Get();
    // The holder sits in the scene kept across loads, so the instance wakes there and its
    // installer skips the scene walk.
    platform::Object* holder = engine.CreateObject("ProjectContext");
    if (holder->Parent()) holder->SetParent(nullptr, false); // made while a scene builds: lift it out
    engine.Scenes().DontDestroyOnLoad(*holder);
    platform::Object* instance =
        Qor::Toolbox::TemplateInstantiation::Instantiate(ProjectInstallerFilename, holder);
    if (!instance) {
        engine.DestroyImmediate(holder);
        GameLog::Log("Injection", std::string(ProjectInstallerFilename) + " not found in Resources");
        return;
    }
    instance->SetParent(nullptr, false);
    engine.Scenes().DontDestroyOnLoad(*instance);
    engine.Destroy(holder);
}

} // namespace Corvane::InjectionFramework
