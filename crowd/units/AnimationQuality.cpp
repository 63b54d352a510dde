#include "crowd/units/AnimationQuality.h"

#include "level/build/LevelManager.h"
#include "platform/core/Random.h"

namespace Crowd {

float QualityRate(AnimationQuality quality) {
    switch (quality) {
    case AnimationQuality::High: return 1.0f;
    case AnimationQuality::Medium: return 0.5f;
    case AnimationQuality::Low: return 0.25f;
    }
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

} // namespace Crowd
