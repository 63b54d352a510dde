#pragma once
// The local database, the bot leaderboard panel and its rows, and the localized label, for
// content.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterLocalDBTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
