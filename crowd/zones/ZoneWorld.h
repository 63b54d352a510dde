#pragma once
// What the final zone needs of the level run and of the modes above the crowd: the builder's
// unit lists, the run loop, the theme, the crowd camera, the power manager, the survival screen
// and the creatives panel's overrides. The crowd's installer wires these; an unset hook is a
// step skipped (no units, no override, preserveOriginalGame on), so a zone runs in tests alone.
#include "level/build/LevelTypes.h"
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

#include <functional>
#include <optional>
#include <span>

namespace platform {
class Object;
}

namespace Crowd {

class GuyController;

struct ZoneWorld {
    // LevelManager::goodGuys.
    std::function<std::span<IGuyController* const>()> goodGuys;
    // LevelManager::AddBadGuy(x, y, z): an enemy of the theme, reset and listed.
    std::function<IGuyController*(platform::Vec3)> addBadGuy;
    // Appends to LevelManager::badGuys (the boss, which the zone takes from the pools itself).
    std::function<void(IGuyController&)> listBadGuy;
    // QvGameManager::instance->FinalBattleStarts().
    std::function<void()> finalBattleStarts;
    // QvGameManager::gameGlobalsRemoteTune()->preserveOriginalGame (on when unset).
    std::function<bool()> preserveOriginalGame;
    std::function<bool()> isSurvival;
    // ThemeManager::theme (Basic when unset).
    std::function<ThemeType()> theme;
    // WorldObject::instance->sectionParentNode; the zone moves itself under it at start.
    std::function<platform::Object*()> sectionParent;
    // CrowdFollow: the end marker of each arming, and the pyramid ending at conquest.
    std::function<void(platform::Object*)> setEndLevelMarker;
    std::function<void()> startPyramidEnding;
    // PowerManager::Instance->BattleInit(zone enemies, enemies asked for).
    std::function<void(std::span<GuyController* const>, int)> powerBattleInit;
    // SurvivalScreen::view->BattleInit(enemies asked for), in survival only.
    std::function<void(int)> survivalBattleInit;
    // The creatives panel: the boss entry's theme index and the army entry's value, each only
    // while its entry is changed.
    std::function<std::optional<int>()> bossOverride;
    std::function<std::optional<float>()> armyOverride;
    // The bridge: SettingsView's sound switch and SoundManager::PlayWinMusic.
    std::function<bool()> soundOn;
    std::function<void()> playWinMusic;

    static ZoneWorld& Current();
};

} // namespace Crowd
