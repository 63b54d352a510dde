#pragma once
// The stand-ins of parts not built yet, for the game scene.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterStandInTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
