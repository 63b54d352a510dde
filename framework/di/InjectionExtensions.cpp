/*
 * Forwards to the current project context's container, fetched on each call; this does not run
 * TryInit, so project bindings may still be absent.
 */
#include "framework/di/InjectionExtensions.h"

#include "framework/di/ProjectContext.h"

namespace Corvane::InjectionFramework {

void InjectionExtensions::Inject(platform::Component& component) {
    ProjectContext::Instance().GetDiContainer().Inject(component, true);
}

void InjectionExtensions::Inject(platform::Object& object) {
    ProjectContext::Instance().GetDiContainer().InjectAllComponentsOn(object);
}

} // namespace Corvane::InjectionFramework
