#pragma once
// The castle's buildings, screens and villagers, for the castle scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Castle {

void RegisterCastleTypes(platform::resources::ComponentRegistry& registry);

} // namespace Castle
