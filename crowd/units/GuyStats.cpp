/*
 * Turns upgrade levels or the level number into attack and health, keeping no state between calls.
 * Past the start level, and with curves at hand, both sides read the curves; otherwise both start
 * from the player's upgrade levels, eased between global limits, and enemies then get their own
 * factors.
 */
#include "crowd/units/GuyStats.h"

#include "framework/util/QvLerp.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>

namespace Crowd {

namespace {
// Level 1 gives 0 and the cap gives 1: level 6 of 11 is 5 / 10 = 0.5. A cap of 1 or less would
// divide by zero or worse, so it counts as complete.
float Progress(int level, int cap) {
    if (cap <= 1) return 1;
    return std::clamp(static_cast<float>(level - 1) / static_cast<float>(cap - 1), 0.0f, 1.0f);
}
} // namespace

GuyStats ComputeGuyStats(const GuyStatInputs& in) {
    GuyStats s;
    const bool progression =
        in.progression.levelProgressionEnabled && in.curves && in.levelNumber > in.progression.startLevel;
    if (progression) {
        if (in.good) {
            s.attackLevel = in.attackUpgrade;
            s.defenseLevel = in.defenseUpgrade;
        } else {
            // Enemies count from the start level: level 13 with start 10 gives 3.
            s.attackLevel = s.defenseLevel = std::max(1, in.levelNumber - in.progression.startLevel);
        }
        s.attack = in.curves->AttackPower.GetValue(static_cast<float>(s.attackLevel));
        s.maxHealth = s.scaledMaxHealth = in.curves->Health.GetValue(static_cast<float>(s.defenseLevel));
        if (!in.good) {
            s.attack *= in.progression.difficultyMultiplier;
            // For enemies only the scaled maximum takes the multiplier; maxHealth keeps the plain
            // curve value.
            s.scaledMaxHealth *= in.progression.difficultyMultiplier;
        }
        return s;
    }
    s.attackLevel = in.attackUpgrade;
    s.defenseLevel = in.defenseUpgrade;
    const float pa = Progress(s.attackLevel, QvGameGlobals::upgradeMaxAttack);
    const float pd = Progress(s.defenseLevel, QvGameGlobals::upgradeMaxDefense);
    s.attack = QvLerp::EaseOutCubic(QvGameGlobals::minAttack, QvGameGlobals::maxAttack, pa, 1);
    s.maxHealth = s.scaledMaxHealth =
        QvLerp::EaseOutCubic(QvGameGlobals::minHealth, QvGameGlobals::maxHealth, pd, 1);
    if (in.good) {
        s.attack *= in.ownAttackBoost;
    } else {
        s.scaledMaxHealth = s.maxHealth * QvGameGlobals::badGuyHealth;
        s.attack *= in.enemyAttackBoost;
    }
    return s;
}

} // namespace Crowd
