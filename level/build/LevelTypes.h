#pragma once
// The enumerations whose member names are written into section template paths, exactly as
// declared, and the paths built from them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class StartType { InitialSection1 = 0, InitialSection20 = 1, InitialSection5 = 2, i2x2 = 3 };
// The spelling is the one the final-zone resource paths use.
enum class EndtType {
    FinalBattleZone = 0,
    FinalBattleZoneNoMulti = 1,
    FinalBattleZoneWalls = 2,
    FinalBattleZoneClimbStairs = 3,
    FinalBattleZoneClimbWall = 4
};
enum class ThemeType {
    Basic = 0,
    Desert = 1,
    Viking = 2,
    Snowy = 3,
    Plastic = 4,
    Nice = 5,
    Pointy = 6,
    Golden = 7
};

inline constexpr int kThemeCount = 8;
inline constexpr std::array<StartType, 4> kAllStartTypes = {
    StartType::InitialSection1, StartType::InitialSection20, StartType::InitialSection5, StartType::i2x2};
inline constexpr std::array<EndtType, 5> kAllEndTypes = {
    EndtType::FinalBattleZone, EndtType::FinalBattleZoneNoMulti, EndtType::FinalBattleZoneWalls,
    EndtType::FinalBattleZoneClimbStairs, EndtType::FinalBattleZoneClimbWall};

std::string_view ToString(StartType type);
std::string_view ToString(EndtType type);
std::string_view ToString(ThemeType type);
// Integer values outside an enumeration give nothing.
std::optional<StartType> StartTypeFromInt(int value);

namespace SectionResourcePath {
inline constexpr std::string_view kZoning = "Level/Sections/Zoning/";
std::string Start(ThemeType theme, StartType type);
std::string Final(ThemeType theme, EndtType type);
std::string BadGuy(ThemeType theme);
std::string BadArcherGuy(ThemeType theme);
std::string Bonus(int n);
std::string Physics(int n);
std::string LargeKnights(int n);
std::string Pivot(int n);
std::string Survival(int n);
} // namespace SectionResourcePath
