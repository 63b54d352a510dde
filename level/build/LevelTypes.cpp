/*
 * Turns the level enumerations into the text of template paths, and checks an integer before it
 * becomes a start type. Themed paths go through one helper that joins root, theme name and leaf;
 * numbered ones append a plain decimal to a fixed prefix. Nothing here keeps state or checks that
 * a template exists at the path.
 */
#include "level/build/LevelTypes.h"

#include <string>

std::string_view ToString(StartType type) {
    switch (type) {
    case StartType::InitialSection1:
        return "InitialSection1";
    case StartType::InitialSection20:
        return "InitialSection20";
    case StartType::InitialSection5:
        return "InitialSection5";
    case StartType::i2x2:
        return "i2x2";
    }
    // Reached only by a value cast from outside the enumeration; the fallback is InitialSection20,
    // not the zero enumerator.
    return "InitialSection20";
}

std::string_view ToString(EndtType type) {
    switch (type) {
    case EndtType::FinalBattleZone:
        return "FinalBattleZone";
    case EndtType::FinalBattleZoneNoMulti:
        return "FinalBattleZoneNoMulti";
    case EndtType::FinalBattleZoneWalls:
        return "FinalBattleZoneWalls";
    case EndtType::FinalBattleZoneClimbStairs:
        return "FinalBattleZoneClimbStairs";
    case EndtType::FinalBattleZoneClimbWall:
        return "FinalBattleZoneClimbWall";
    }
    return "FinalBattleZone";
}

std::string_view ToString(ThemeType type) {
    switch (type) {
    case ThemeType::Basic:
        return "Basic";
    case ThemeType::Desert:
        return "Desert";
    case ThemeType::Viking:
        return "Viking";
    case ThemeType::Snowy:
        return "Snowy";
    case ThemeType::Plastic:
        return "Plastic";
    case ThemeType::Nice:
        return "Nice";
    case ThemeType::Pointy:
        return "Pointy";
    case ThemeType::Golden:
        return "Golden";
    }
    return "Basic";
}

std::optional<StartType> StartTypeFromInt(int value) {
    // The cast relies on the enumerators running from 0 without gaps, in step with kAllStartTypes:
    // with four entries, 3 gives i2x2 while 4 and -1 give none.
    if (value < 0 || value >= static_cast<int>(kAllStartTypes.size())) return std::nullopt;
    return static_cast<StartType>(value);
}

namespace SectionResourcePath {
namespace {
// Desert with leaf "BadGuy" gives "Level/Sections/Zoning/Desert/BadGuy"; kZoning already ends in a
// slash, so only the theme needs one added.
std::string Zoning(ThemeType theme, std::string_view leaf) {
    std::string out(kZoning);
    out += ToString(theme);
    out += '/';
    out += leaf;
    return out;
}
} // namespace

std::string Start(ThemeType theme, StartType type) {
    return Zoning(theme, ToString(type));
}
std::string Final(ThemeType theme, EndtType type) {
    return Zoning(theme, ToString(type));
}
std::string BadGuy(ThemeType theme) {
    return Zoning(theme, "BadGuy");
}
std::string BadArcherGuy(ThemeType theme) {
    return Zoning(theme, "BadArcherGuy");
}
// The number is neither padded nor range-checked: 7 gives "Level/Sections/Bonus/Bonus7".
std::string Bonus(int n) {
    return "Level/Sections/Bonus/Bonus" + std::to_string(n);
}
std::string Physics(int n) {
    return "Level/Sections/Physics/ph" + std::to_string(n);
}
std::string LargeKnights(int n) {
    return "Level/Sections/LargeKnights/lkn" + std::to_string(n);
}
std::string Pivot(int n) {
    return "Level/Sections/Pivot/PivotSection" + std::to_string(n);
}
std::string Survival(int n) {
    return "Level/Sections/Survival/SU" + std::to_string(n);
}
} // namespace SectionResourcePath
