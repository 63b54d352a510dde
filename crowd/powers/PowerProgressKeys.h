#pragma once
// The preference keys of the power system, all integers: the selected power, each power's
// level and each mission type's progress. Keys are plain concatenations, so the level key of a
// power and the progress key of a mission type may not meet (power names are never empty).
#include "crowd/powers/PowerTypes.h"

#include <string>
#include <string_view>

namespace Powers {

struct PowerProgressKeys {
    static constexpr std::string_view PowerType = "PowerType";
    static constexpr std::string_view LevelSuffix = "PowerLevel";
    static constexpr std::string_view MissionPrefix = "Power";

    // Lower-cased power name + "PowerLevel": "fire" keeps its level under "firePowerLevel".
    static std::string Level(std::string_view powerName);
    // "Power" + the type's name: "PowerGrass" ... "PowerCastleBuildingUpgrade".
    static std::string Mission(Missions::MissionType type);
};

} // namespace Powers
