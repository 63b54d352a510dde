#pragma once
// The creatives panel, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterCreativesTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
