#pragma once
// A unit's attack and maximum health from the upgrade levels or, past the remote start level,
// from the level-progression curves. Pure: the unit gathers the inputs, tests feed tables.
#include "shell/config/RemoteRecords.h"
#include "shell/player/ProgressionData.h"

namespace Crowd {

struct GuyStatInputs {
    bool good = true;
    int attackUpgrade = 0;  // the player's attack upgrade level
    int defenseUpgrade = 0; // the player's defense upgrade level
    int levelNumber = 1;    // the level index + 1
    LevelProgressionSettings progression;
    // The run loop's curves; without them level progression falls back to the upgrade path.
    const CharacterStatData* curves = nullptr;
    float enemyAttackBoost = 1; // QvPlayerData::upgradeBoost
    float ownAttackBoost = 1;   // QvPlayerData::GetBoost()
};

struct GuyStats {
    int attackLevel = 0;
    int defenseLevel = 0;
    float attack = 1;
    float maxHealth = 0.4f;
    float scaledMaxHealth = 0.4f;
};

GuyStats ComputeGuyStats(const GuyStatInputs& in);

} // namespace Crowd
