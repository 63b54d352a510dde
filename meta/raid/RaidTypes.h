#pragma once
// Raids on other castles, for the raid scenes' templates.
#include "platform/resources/ComponentRegistry.h"

namespace Raid {

void RegisterRaidTypes(platform::resources::ComponentRegistry& registry);

} // namespace Raid
