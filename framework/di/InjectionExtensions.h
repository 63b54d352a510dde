#pragma once
// Shortcuts on the project context's container.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Corvane::InjectionFramework {

struct InjectionExtensions {
    // Inject(component, true).
    static void Inject(platform::Component& component);
    // Every component of the object and its descendants, each told.
    static void Inject(platform::Object& object);
};

} // namespace Corvane::InjectionFramework
