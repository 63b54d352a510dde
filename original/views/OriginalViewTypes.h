#pragma once
// Template names and field readers of the original game's settings view and safe-area panel.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterOriginalViewTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
