/*
 * Converts power and mission types to names and from integers, with a fallback for values out of
 * range.
 */
#include "crowd/powers/PowerTypes.h"

namespace Powers {

std::string_view ToString(PowerType type) {
    // A negative value becomes a huge size_t, so one comparison covers both ends.
    const auto i = static_cast<size_t>(type);
    return i < kPowerTypeNames.size() ? kPowerTypeNames[i] : "none";
}

PowerType PowerTypeFromInt(int value) {
    if (value < 0 || value >= static_cast<int>(kPowerTypeNames.size())) return PowerType::none;
    return static_cast<PowerType>(value);
}

} // namespace Powers

namespace Missions {

std::string_view ToString(MissionType type) {
    const auto i = static_cast<size_t>(type);
    return i < kMissionTypeNames.size() ? kMissionTypeNames[i] : "";
}

std::optional<MissionType> MissionTypeFromInt(int value) {
    // Zero is Grass, so an invalid number needs an empty optional.
    if (value < 0 || value >= static_cast<int>(kMissionTypeNames.size())) return std::nullopt;
    return static_cast<MissionType>(value);
}

} // namespace Missions
