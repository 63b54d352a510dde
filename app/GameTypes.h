#pragma once
// Every component and data asset type the game's content may name, registered once at start-up
// (the game and the content check share this one list).
#include "platform/resources/ComponentRegistry.h"

namespace app {

void RegisterGameTypes(platform::resources::ComponentRegistry& registry);

} // namespace app
