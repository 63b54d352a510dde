#pragma once
// The home scope, navigation bar and home screens, for the scenes' templates.
#include "platform/resources/ComponentRegistry.h"

namespace Home {

void RegisterHomeTypes(platform::resources::ComponentRegistry& registry);

} // namespace Home
