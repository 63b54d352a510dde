#pragma once
// The level-design check's player: it starts the level from the start screen and digs one planned
// route up it, as a player drags a finger ahead of the crowd. The good route takes the better gate
// of every pair, keeps clear of hazards and goes back for units left behind; the bad route takes
// the worse gate, runs up the middle through whatever stands there and leaves the stragglers, and
// stands still on a level without gates. Both go round
// walls, as no finger digs through them, and neither takes the revive offer. It plays as a player,
// not as self-play (whose enemies are fewer): the level meets it as it meets a player.
#include "platform/core/Engine.h"

namespace app {

enum class DesignRoute { Good, Bad };

// From now on the game is played along `route`, until StopDesignRoute.
void StartDesignRoute(platform::Engine& engine, DesignRoute route);
void StopDesignRoute();

// The own units and the enemies of the final zone when the current level's final battle began;
// both 0 before it has.
struct DesignRouteFinalBattle {
    int crowd = 0;
    int enemies = 0;
};
DesignRouteFinalBattle DesignRouteAtFinalBattle();

} // namespace app
