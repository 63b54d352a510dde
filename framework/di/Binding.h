#pragma once
// Lists scene components that the installer of this scene binds under `Id` (empty: unnamed),
// so that they can be looked up, not only injected.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace Corvane::InjectionFramework {

class Binding : public platform::Component {
public:
    std::string Id;
    std::vector<platform::Handle<platform::Component>> Components;
};

} // namespace Corvane::InjectionFramework
