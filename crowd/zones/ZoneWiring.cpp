/*
 * Fills the final zone's hooks with small functions that forward to the level, run, theme and
 * sound singletons. None of them captures anything: each looks its target up when called, so the
 * wiring can be done before those objects exist and follows a replaced instance. Where an instance
 * is checked and absent, the hook returns null or an empty list, or does nothing. Hooks not
 * assigned here keep what they held.
 */
#include "crowd/zones/ZoneWiring.h"

#include "crowd/zones/ZoneWorld.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/run/QvGameManager.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/SoundManager.h"

namespace Crowd {

void WireZoneWorldToLevelRun(ZoneWorld& world) {
    world.goodGuys = [] {
        LevelManager* level = LevelManager::instance;
        return level ? std::span<IGuyController* const>(level->goodGuys) : std::span<IGuyController* const>{};
    };
    world.addBadGuy = [](platform::Vec3 p) -> IGuyController* {
        LevelManager* level = LevelManager::instance;
        return level ? level->AddBadGuy(p.x, p.y, p.z) : nullptr;
    };
    // Only lists the unit; unlike the hook above, it creates none.
    world.listBadGuy = [](IGuyController& guy) {
        if (LevelManager* level = LevelManager::instance) level->badGuys.push_back(&guy);
    };
    world.finalBattleStarts = [] {
        if (QvGameManager* run = QvGameManager::Instance()) run->FinalBattleStarts();
    };
    world.preserveOriginalGame = [] { return QvGameManager::PreserveOriginalGame(); };
    world.isSurvival = [] { return QvGameManager::isSurvival; };
    world.theme = [] { return ThemeManager::theme; };
    world.sectionParent = []() -> platform::Object* {
        WorldObject* nodes = WorldObject::Instance();
        return nodes ? &nodes->SectionParent() : nullptr;
    };
    world.soundOn = [] { return AudioSwitches::Get().SoundOn(); };
    world.playWinMusic = [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayWinMusic();
    };
}

} // namespace Crowd
