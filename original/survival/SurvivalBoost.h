#pragma once
// A survival boost: what kind, which variant and how much it adds, and what its button shows.
// The remote record tunes when survival unlocks and from which survival level each kind enters
// the bag.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Original {

enum class SurvivalBoostType {
    attack = 0,
    defense = 1,
    army = 2,
    knight = 3,
    power = 4,
    revive = 5,
    shield = 6,
    gems = 7
};

inline constexpr int kSurvivalBoostTypeCount = 8;

std::string_view ToString(SurvivalBoostType type);

struct SurvivalBoost {
    SurvivalBoostType type = SurvivalBoostType::attack;
    // 1 or 2 for attack and defense; the power type's number for power; 1 to 4 for gems; else 1.
    int index = 0;
    int step = 1;
    // The look of the button: the big picture and the small icon are colours in this build.
    platform::Color illustration{1, 1, 1, 1};
    platform::Color icon{1, 1, 1, 1};
    std::string heading;
    // The upgrade arrow's look; 0 hides it.
    int upgrade = 0;

    SurvivalBoost() = default;
    SurvivalBoost(SurvivalBoostType t, int i) : type(t), index(i) {}
};

// SurvivalScreen::SurvivalManagerRemote; fetched by type from the publisher facade.
struct SurvivalManagerRemote {
    static constexpr std::string_view kRemoteKey = "SurvivalScreen.SurvivalManagerRemote";

    bool enabled = true;
    int unlocksAtLevel = 30;
    int reviveBoostFromLevel = 3;
    int attack2BoostFromLevel = 5;
    int shieldBoostFromLevel = 5;
    int armyBoostFromLevel = 5;
    int defence2BoostFromLevel = 5;
    int knightBoostFromLevel = 7;
    int powerBoostFromLevel = 10;
    float difficultyIncrease = 0.05f;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SurvivalManagerRemote, enabled, unlocksAtLevel,
                                                reviveBoostFromLevel, attack2BoostFromLevel,
                                                shieldBoostFromLevel, armyBoostFromLevel,
                                                defence2BoostFromLevel, knightBoostFromLevel,
                                                powerBoostFromLevel, difficultyIncrease)
};

} // namespace Original
