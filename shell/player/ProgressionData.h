#pragma once
// The original game's progression data assets: unit stat curves by upgrade level, difficulty
// multipliers by level, the upgrade price step and the level-end video multipliers. Their values
// are content (content/data/Progression/).
#include <vector>

// value(x) = baseValue × coeff^x.
struct IncrementalProgressionData {
    float baseValue = 0;
    float coeff = 1;

    // In single precision; callers truncate where they need whole numbers.
    float GetValue(float x) const;
};

// Unit stats indexed by upgrade level.
class CharacterStatData {
public:
    IncrementalProgressionData AttackPower;
    IncrementalProgressionData RaidAttackPower;
    IncrementalProgressionData Health;
};

class DifficultyProgressionData {
public:
    // Never empty (the asset reader refuses an empty list).
    std::vector<float> DifficultyMultipliers;

    // The entry at level mod the list's length; 1 (and an error logged) for an empty list.
    float GetDifficultyMultiplier(int level) const;
};

// The price step of unit upgrades: level n costs floor(CostIncrement × n).
class UpgradeProgressionData {
public:
    float CostIncrement = 0;

    int GetCost(int level) const;
};

// The bonus wheel's multipliers: the first list in the original game, the second in the newer
// meta.
class LevelEndMultipliers {
public:
    std::vector<float> OriginalGameRewardMultipliers = {2, 3, 5, 3, 2};
    std::vector<float> RewardMultipliers = {2, 3, 5, 3, 2};
};
