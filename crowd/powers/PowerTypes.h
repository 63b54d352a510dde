#pragma once
// What a power is and what an unlock mission counts. The enumerators' values are stored in the
// preferences ("PowerType") and their names form keys and analytics words.
#include <array>
#include <optional>
#include <string_view>

namespace Powers {

enum class PowerType {
    none = 0,
    earth = 1,
    wind = 2,
    fire = 3,
    ice = 4,
    lightning = 5,
    water = 6,
    magnet = 7
};

inline constexpr std::array<std::string_view, 8> kPowerTypeNames{"none", "earth",     "wind",  "fire",
                                                                 "ice",  "lightning", "water", "magnet"};

std::string_view ToString(PowerType type);
// The type of a stored or override value; none for anything out of range.
PowerType PowerTypeFromInt(int value);

} // namespace Powers

namespace Missions {

enum class MissionType {
    Grass = 0,
    Level = 1,
    Days = 2,
    Drowned = 3,
    Snowy = 4,
    Bosses = 5,
    Bonus = 6,
    UnitAttackUpgrade = 7,
    UnitDefenseUpgrade = 8,
    CastleBuildingUpgrade = 9,
};

inline constexpr std::array<std::string_view, 10> kMissionTypeNames{"Grass",
                                                                    "Level",
                                                                    "Days",
                                                                    "Drowned",
                                                                    "Snowy",
                                                                    "Bosses",
                                                                    "Bonus",
                                                                    "UnitAttackUpgrade",
                                                                    "UnitDefenseUpgrade",
                                                                    "CastleBuildingUpgrade"};

std::string_view ToString(MissionType type);
// The type of a value passed through the lower layers' contract; none when out of range.
std::optional<MissionType> MissionTypeFromInt(int value);

} // namespace Missions
