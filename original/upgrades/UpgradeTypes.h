#pragma once
// The unit upgrade screen's component types, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterUpgradeTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
