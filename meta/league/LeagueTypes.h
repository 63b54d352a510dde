#pragma once
// The league's leaderboards and profile widgets, for the scenes' templates.
#include "platform/resources/ComponentRegistry.h"

namespace League {

void RegisterLeagueTypes(platform::resources::ComponentRegistry& registry);

} // namespace League
