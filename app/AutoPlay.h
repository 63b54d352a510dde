#pragma once
// Self-play from the command line: the game plays itself and, for each finished level, prints
//   level <index> <won|lost> good=<own units left> bad=<enemies left> seconds=<game seconds>
// then quits after the number of levels asked for.
#include "platform/core/Engine.h"

#include <optional>

namespace app {

void StartAutoPlay(platform::Engine& engine, std::optional<int> levels);

} // namespace app
