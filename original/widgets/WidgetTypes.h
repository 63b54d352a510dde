#pragma once
// The original game's small widgets, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterWidgetTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
