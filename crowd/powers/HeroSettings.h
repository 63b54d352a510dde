#pragma once
// The hero that carries a power when heroes are on: its unit template, its pictures on the
// heroes screen and how much stronger than a soldier it is at each power level.
#include <string>

namespace Powers {

struct HeroSettings {
    bool hasHero = true;
    // Resource path of the unit template spawned with the crowd.
    std::string heroTemplate;
    // Sprite names of the card picture, unlocked and locked.
    std::string heroPortraitEnabled;
    std::string heroPortraitDisabled;
    // Resource path of the model the heroes screen previews.
    std::string heroVisualTemplate;
    float heroScale = 0.7f;
    float healthMultiplier = 4;
    float damageMultiplier = 2;
    float healthIncrementPerLevel = 0.1f;
    float damageIncrementPerLevel = 0.1f;

    float HeroHealthMultiplierAtLevel(int level) const {
        return healthMultiplier + healthIncrementPerLevel * static_cast<float>(level);
    }
    float HeroDamageMultiplierAtLevel(int level) const {
        return damageMultiplier + damageIncrementPerLevel * static_cast<float>(level);
    }
};

} // namespace Powers
