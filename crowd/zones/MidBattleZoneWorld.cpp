/*
 * Supplies the default hooks, which look up the level on each call, so they may be set before a
 * level exists; without one they give null or an empty list.
 */
#include "crowd/zones/MidBattleZoneWorld.h"

#include "level/build/LevelManager.h"

namespace Crowd {

MidBattleZoneWorld MidBattleZoneWorld::LevelRun() {
    MidBattleZoneWorld world;
    world.addBadArcherGuy = [](platform::Vec3 p) -> IGuyController* {
        LevelManager* level = LevelManager::instance;
        return level ? level->AddBadArcherGuy(p.x, p.y, p.z) : nullptr;
    };
    // The span views the level's own list, so don't hold it while units are being added.
    world.badGuys = [] {
        LevelManager* level = LevelManager::instance;
        return level ? std::span<IGuyController* const>(level->badGuys) : std::span<IGuyController* const>{};
    };
    return world;
}

MidBattleZoneWorld& MidBattleZoneWorld::Current() {
    static MidBattleZoneWorld world = LevelRun();
    return world;
}

} // namespace Crowd
