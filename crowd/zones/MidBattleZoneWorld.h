#pragma once
// What the mid-track zones need of the level run beyond the final zone's hooks (ZoneWorld: the
// own units, the enemy spawn, the survival flag, the power's and the survival screen's battle
// start): the archer spawn and the enemy list. Current() starts wired to the level builder;
// tests replace the hooks. An unset hook is a step skipped.
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

#include <functional>
#include <span>

namespace Crowd {

struct MidBattleZoneWorld {
    // LevelManager::AddBadArcherGuy(x, y, z): an archer of the theme, reset and listed.
    std::function<IGuyController*(platform::Vec3)> addBadArcherGuy;
    // LevelManager::badGuys.
    std::function<std::span<IGuyController* const>()> badGuys;

    // Hooks that reach LevelManager::instance (none while it is unset).
    static MidBattleZoneWorld LevelRun();
    static MidBattleZoneWorld& Current();
};

} // namespace Crowd
