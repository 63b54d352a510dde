#pragma once
// The offers at a level's end, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterOfferTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
