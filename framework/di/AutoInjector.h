#pragma once
// Injects (and tells) every component of its own object and the object's descendants when it
// wakes, through the project context's container.
#include "platform/core/Component.h"

namespace Corvane::InjectionFramework {

class AutoInjector : public platform::Component {
public:
    void Awake() override;
};

} // namespace Corvane::InjectionFramework
