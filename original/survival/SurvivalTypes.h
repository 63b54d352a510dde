#pragma once
// Survival mode's menu, boosts and level ends, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterSurvivalTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
