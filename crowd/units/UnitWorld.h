#pragma once
// What a unit needs of the level run around it: the builder's lists and debris, the run loop's
// pause and mode, the danger vignette, haptics. The level run is a lower layer that cannot see
// units, so the crowd installs these hooks (InstallCrowd wires them to the level run); each
// hook may be empty, and an empty removal hook hands the unit straight back to its pool.
#include "platform/core/Math.h"
#include "shell/config/RemoteRecords.h"

#include <functional>
#include <optional>

namespace platform {
class Object;
}
class CharacterStatData;

namespace Crowd {

class GuyController;

struct UnitWorld {
    // LevelManager::RemoveGuy: out of both lists and back into the unit pools.
    std::function<void(GuyController&)> removeGuy;
    // Takes an enemy out of LevelManager::badGuys only (water conversion).
    std::function<void(GuyController&)> leaveBadGuys;
    // LevelManager::RegisterBloodSplat.
    std::function<void(platform::Object&)> registerBloodSplat;
    // LevelManager::AddGoodGuy(position, GoodGuy, none).
    std::function<GuyController*(platform::Vec3)> addGoodGuy;
    // The run loop's `paused`.
    std::function<bool()> paused;
    // LevelManager::bossLevel.
    std::function<bool()> bossLevel;
    // DangerScreen::UpdateDanger, in survival after an own unit dies.
    std::function<void()> updateDanger;
    // A light-impact haptic preset.
    std::function<void()> lightHaptic;
    // The units' and the debris' parent nodes (null: the scene root).
    std::function<platform::Object*()> guysParent;
    std::function<platform::Object*()> debrisParent;
    // The run loop's stat curves for level progression, or none.
    std::function<const CharacterStatData*()> statCurves;
    // The remote LevelProgressionSettings record (defaults when empty).
    std::function<LevelProgressionSettings()> levelProgression;
    // PowerManager::EnemyContact: an own unit touched an enemy (the selected power may strike).
    std::function<void(GuyController& own, GuyController& enemy)> enemyContact;
    // The share of an enemy's base maximum health a power's boulder on this object takes, or
    // none for a boulder of the course (which kills).
    std::function<std::optional<float>(const platform::Object& boulder)> boulderDamage;
    // The creatives panel: a faction's size factor (of the regular 0.3) and its colour, each only
    // while its entry is changed.
    std::function<std::optional<float>(bool good)> sizeOverride;
    std::function<std::optional<platform::Color>(bool good)> colorOverride;

    static UnitWorld& Current();
};

} // namespace Crowd
