/*
 * Checks ComputeGuyStats, which turns a set of inputs into attack and health. Two paths are
 * covered: an upgrade curve that levels off at a cap, and stat curves that take over once level
 * progression is on and the level number is past its start. Each test fills one GuyStatInputs and
 * changes it between calls, so fields set earlier still hold later on.
 */
#include "crowd/units/GuyStats.h"

#include "shell/player/QvGameGlobals.h"

#include <gtest/gtest.h>

namespace {

using Crowd::ComputeGuyStats;
using Crowd::GuyStatInputs;

struct UpgradeCase {
    int level;
    float attack;    // own unit, no boost
    float maxHealth; // base maximum
};

// At level 30 the attack progress is 29 / 58 = 0.5, so the ease gives 1 - 0.125 = 0.875 and attack
// is 1 + 11.5 * 0.875 = 11.0625. Level 59 tells the two caps apart: attack is full while health is
// still one step short. Levels 0 and 200 exercise the clamp at both ends.
TEST(GuyStats, UpgradePathFollowsEaseOutCubicToTheCaps) {
    // p = clamp((level - 1) / (cap - 1)), attack cap 59, defense cap 60.
    const UpgradeCase cases[] = {
        {0, 1.0f, 0.4f},
        {1, 1.0f, 0.4f},
        {30, 1 + 11.5f * (1 - 0.5f * 0.5f * 0.5f),
         0.4f + 4.6f * (1 - (1 - 29.0f / 59) * (1 - 29.0f / 59) * (1 - 29.0f / 59))},
        {59, 12.5f, 0.4f + 4.6f * (1 - (1.0f / 59) * (1.0f / 59) * (1.0f / 59))},
        {60, 12.5f, 5.0f},
        {200, 12.5f, 5.0f},
    };
    for (const UpgradeCase& c : cases) {
        GuyStatInputs in;
        in.attackUpgrade = in.defenseUpgrade = c.level;
        const auto own = ComputeGuyStats(in);
        EXPECT_NEAR(own.attack, c.attack, 1e-4f) << "level " << c.level;
        EXPECT_NEAR(own.maxHealth, c.maxHealth, 1e-4f) << "level " << c.level;
        EXPECT_FLOAT_EQ(own.scaledMaxHealth, own.maxHealth) << "level " << c.level;

        // The upgrade levels stay set, so the enemy follows the same curve and differs only by its
        // boost and health factor.
        in.good = false;
        in.enemyAttackBoost = 1.2f;
        const auto enemy = ComputeGuyStats(in);
        EXPECT_NEAR(enemy.attack, c.attack * 1.2f, 1e-4f) << "level " << c.level;
        EXPECT_NEAR(enemy.scaledMaxHealth, c.maxHealth * QvGameGlobals::badGuyHealth, 1e-4f)
            << "level " << c.level;
    }
}

TEST(GuyStats, OwnAttackTakesTheOwnBoost) {
    GuyStatInputs in;
    in.ownAttackBoost = 1.5f;
    EXPECT_FLOAT_EQ(ComputeGuyStats(in).attack, 1.5f);
}

TEST(GuyStats, LevelProgressionGivesEnemiesAtLeastLevelOne) {
    CharacterStatData curves;
    curves.AttackPower = {2, 1.1f};
    curves.Health = {3, 1.2f};
    GuyStatInputs in;
    in.good = false;
    in.curves = &curves;
    in.progression.levelProgressionEnabled = true;
    in.progression.startLevel = 3;
    in.progression.difficultyMultiplier = 0.5f;

    struct Case {
        int levelNumber;
        int expectedLevel;
    };
    // An enemy's level is the distance past the start: 4 - 3 = 1, 5 - 3 = 2, 13 - 3 = 10.
    for (const Case c : {Case{4, 1}, Case{5, 2}, Case{13, 10}}) {
        in.levelNumber = c.levelNumber;
        const auto s = ComputeGuyStats(in);
        EXPECT_EQ(s.attackLevel, c.expectedLevel) << c.levelNumber;
        EXPECT_EQ(s.defenseLevel, c.expectedLevel) << c.levelNumber;
        EXPECT_FLOAT_EQ(s.attack, curves.AttackPower.GetValue(static_cast<float>(c.expectedLevel)) * 0.5f);
        EXPECT_FLOAT_EQ(s.maxHealth, curves.Health.GetValue(static_cast<float>(c.expectedLevel)));
        // Difficulty scales attack and scaled health but leaves maxHealth as the curve gives it.
        EXPECT_FLOAT_EQ(s.scaledMaxHealth, s.maxHealth * 0.5f);
    }
}

TEST(GuyStats, LevelProgressionStartsOnlyPastItsStartLevel) {
    CharacterStatData curves;
    // The curve yields 50 where the upgrade path yields 1, so the attack value alone shows which
    // path ran.
    curves.AttackPower = {50, 1};
    curves.Health = {50, 1};
    GuyStatInputs in;
    in.curves = &curves;
    in.progression.levelProgressionEnabled = true;
    in.progression.startLevel = 3;
    in.levelNumber = 3; // not past the start: upgrade path
    EXPECT_FLOAT_EQ(ComputeGuyStats(in).attack, 1);
    in.levelNumber = 4;
    in.attackUpgrade = 7; // own units keep their upgrade levels on the curves
    const auto own = ComputeGuyStats(in);
    EXPECT_EQ(own.attackLevel, 7);
    EXPECT_FLOAT_EQ(own.attack, 50);
    EXPECT_FLOAT_EQ(own.scaledMaxHealth, 50);
}

} // namespace
