/*
 * Evaluates the progression assets at a given level: an exponential curve, a repeating table and a
 * linear price.
 */
#include "shell/player/ProgressionData.h"

#include "platform/log/Log.h"

#include <cmath>

float IncrementalProgressionData::GetValue(float x) const {
    return baseValue * std::pow(coeff, x);
}

float DifficultyProgressionData::GetDifficultyMultiplier(int level) const {
    // Also keeps the modulo below from dividing by zero.
    if (DifficultyMultipliers.empty()) {
        platform::log::Error("DifficultyProgressionData has no multipliers; using 1");
        return 1;
    }
    auto size = static_cast<int>(DifficultyMultipliers.size());
    // With 4 entries, level 5 reads entry 1; level -1 leaves remainder -1 and becomes 3.
    int i = level % size;
    if (i < 0) i += size; // a negative level wraps like any other
    return DifficultyMultipliers[static_cast<size_t>(i)];
}

int UpgradeProgressionData::GetCost(int level) const {
    // A step of 2.5 at level 3 gives 7.5, so 7.
    return static_cast<int>(std::floor(CostIncrement * static_cast<float>(level)));
}
