#pragma once
// Self-play from the command line: the game plays itself and, for each finished level, prints
//   level <index> <won|lost> good=<own units left> bad=<enemies left> seconds=<game seconds>
// then quits after the number of levels asked for. The memory in use follows the first and the
// last level, and the last line says how many game seconds were played in how many wall seconds.
#include "platform/core/Engine.h"

#include <optional>

namespace app {

// `shotAfter`: game seconds from the last level's final battle start to the screenshot.
// `survival`: self-play enters survival from the menu (again after each run's end), prints the
// survival level as the level, and a line with the level and the score at each run's end:
//   survival run ended level=<survival level> score=<soldiers saved> best=<best score>
void StartAutoPlay(platform::Engine& engine, std::optional<int> levels, double shotAfter = 0,
                   bool survival = false);

// True once, in the first frame `shotAfter` game seconds after the last level's final battle
// starts: the moment to capture a level in play when a screenshot is asked for.
bool TakeAutoPlayShot();

} // namespace app
