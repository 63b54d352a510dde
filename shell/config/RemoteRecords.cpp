/*
 * Maps level database names to enum values and back through one table, so both directions agree.
 */
#include "shell/config/RemoteRecords.h"

#include <array>
#include <utility>

namespace {

using Name = LevelDatabaseSettings::LevelDatabaseName;

constexpr std::array<std::pair<std::string_view, Name>, 5> kDatabaseNames{{
    {"Default", Name::Default},
    {"DefaultEasierOnboarding", Name::DefaultEasierOnboarding},
    {"QorStandardLevels", Name::QorStandardLevels},
    {"QorRandomOnly", Name::QorRandomOnly},
    {"FixedChurn", Name::FixedChurn},
}};

} // namespace

LevelDatabaseSettings::LevelDatabaseName LevelDatabaseSettings::ParsedDatabaseName() const {
    // Matching is exact and case-sensitive: "FixedChurn" gives FixedChurn, while "fixedchurn"
    // matches no row and falls through to Default.
    for (const auto& [text, value] : kDatabaseNames)
        if (text == databaseName) return value;
    return LevelDatabaseName::Default;
}

std::string_view LevelDatabaseSettings::Name(LevelDatabaseName name) {
    for (const auto& [text, value] : kDatabaseNames)
        if (value == name) return text;
    return "Default";
}
