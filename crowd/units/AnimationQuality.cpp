/*
 * Turns the quality level into the share of animation updates that run, and supplies the unit
 * count and the cheap rotation that animation code relies on.
 */
#include "crowd/units/AnimationQuality.h"

#include "level/build/LevelManager.h"
#include "platform/core/Random.h"

namespace Crowd {

float QualityRate(AnimationQuality quality) {
    switch (quality) {
    case AnimationQuality::High:
        return 1.0f;
    case AnimationQuality::Medium:
        return 0.5f;
    case AnimationQuality::Low:
        return 0.25f;
    }
    // Reached only by a value outside the three levels, which then animates at full rate.
    return 1.0f;
}

bool PassesQualityDraw(float rate) {
    // At full rate no draw is made, so High quality leaves the random sequence alone.
    return rate >= 1.0f || platform::Random::Value() <= rate;
}

int LevelUnitCount() {
    const LevelManager* level = LevelManager::instance;
    return level ? static_cast<int>(level->goodGuys.size() + level->badGuys.size()) : 0;
}

// The axis component carries the sign: axis (0, -1, 0) with 30 degrees turns -30 about y. A zero
// axis passes all three tests and leaves through the x branch as no rotation.
platform::Quat AxisEuler(platform::Vec3 axis, float degrees) {
    const bool onX = axis.y == 0 && axis.z == 0;
    const bool onY = axis.x == 0 && axis.z == 0;
    const bool onZ = axis.x == 0 && axis.y == 0;
    if (onX) return platform::Quat::AngleAxis(axis.x * degrees, {1, 0, 0});
    if (onY) return platform::Quat::AngleAxis(axis.y * degrees, {0, 1, 0});
    if (onZ) return platform::Quat::AngleAxis(axis.z * degrees, {0, 0, 1});
    return platform::Quat::Euler(axis * degrees);
}

} // namespace Crowd
