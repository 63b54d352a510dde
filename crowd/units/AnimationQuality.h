#pragma once
// How much of the procedural animation runs: limbs, facing and the bow arm skip clock updates
// at random by the quality rate, and at Low quality big crowds drop to cheaper paths.
#include "platform/core/Math.h"
#include "shell/quality/QualityLevel.h"

namespace Crowd {

using AnimationQuality = QualityLevel;

struct AnimationSettings {
    // The level in force: the quality governor's, High until one applies a level. Tests may set
    // it directly.
    static inline AnimationQuality& current = QualityInForce::level;
    // At Low quality, limbs swing on their own above this many units and facing stops above
    // the second count.
    static constexpr int kLowLimbUnitLimit = 120;
    static constexpr int kLowFacingUnitLimit = 180;
};

// High 1, Medium 0.5, Low 0.25.
float QualityRate(AnimationQuality quality);
// An update driven by the clock runs unless a uniform draw in [0, 1] exceeds the rate.
bool PassesQualityDraw(float rate);
// The units in the level builder's two lists (0 without a level).
int LevelUnitCount();

// The Euler rotation of axis × degrees; a single turn (not three) for the usual axis-aligned
// axes, since every limb of every unit calls it each frame.
platform::Quat AxisEuler(platform::Vec3 axis, float degrees);

} // namespace Crowd
