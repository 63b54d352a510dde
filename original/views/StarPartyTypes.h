#pragma once
// The star burst and its stars, for content.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterStarPartyTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
