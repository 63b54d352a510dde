#pragma once
// The template name of the original game's analytics front.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterAnalyticsTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
