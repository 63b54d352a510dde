#pragma once
// Connects the final zone's hooks to the level run: the builder's unit lists, the run loop,
// the theme, the world nodes and the win music. The crowd camera, the power manager, the
// survival screen and the creatives panel set their own hooks when they exist.
namespace Crowd {

struct ZoneWorld;

void WireZoneWorldToLevelRun(ZoneWorld& world);

} // namespace Crowd
