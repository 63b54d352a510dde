/*
 * Builds preference keys by joining fixed text with a power's name or a mission type's name.
 */
#include "crowd/powers/PowerProgressKeys.h"

#include <cctype>

namespace Powers {

std::string PowerProgressKeys::Level(std::string_view powerName) {
    std::string key;
    key.reserve(powerName.size() + LevelSuffix.size());
    // The unsigned char cast matters: std::tolower is undefined for negative values.
    for (char c : powerName)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += LevelSuffix;
    return key;
}

std::string PowerProgressKeys::Mission(Missions::MissionType type) {
    return std::string(MissionPrefix) + std::string(Missions::ToString(type));
}

} // namespace Powers
