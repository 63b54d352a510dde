#pragma once
// The digging tutorial, for the tutorial level's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterTutorialTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
