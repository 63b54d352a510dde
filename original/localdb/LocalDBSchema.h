#pragma once
// The two local database files, their tables and the columns the game reads: shared by the game
// (which checks a working copy against it before trusting it) and the build's generator (which
// checks what it wrote). Header only, so that the generator needs nothing else of the game.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace Original::LocalDBSchema {

inline constexpr std::string_view localDBFileName = "Ordwyn-LocalDB.db";
inline constexpr std::string_view playerDBFileName = "Ordwyn-PlayerDB-001.db";

struct Table {
    std::string_view name;
    std::span<const std::string_view> columns;
};

inline constexpr std::array<std::string_view, 4> kBotColumns = {"id", "username", "country", "score"};

// A translation column and the language code that names it ("zh-Hans" is the column zhHans).
struct LanguageColumn {
    std::string_view code;
    std::string_view column;
};

inline constexpr std::array<LanguageColumn, 14> kLanguageColumns = {{
    {"en", "en"},
    {"zh-Hans", "zhHans"},
    {"zh-Hant", "zhHant"},
    {"fr", "fr"},
    {"de", "de"},
    {"it", "it"},
    {"ja", "ja"},
    {"ko", "ko"},
    {"pt", "pt"},
    {"ru", "ru"},
    {"es", "es"},
    {"sv", "sv"},
    {"id", "id"}, // Indonesian, not an identifier
    {"description", "description"},
}};

// The column a language code writes, or nothing: column names come only from this list.
constexpr std::optional<std::string_view> ColumnForLanguage(std::string_view code) {
    for (const LanguageColumn& c : kLanguageColumns)
        if (c.code == code) return c.column;
    return std::nullopt;
}

inline constexpr std::array<std::string_view, 16> kLocalizationColumns = {
    "key", "en", "zhHans", "zhHant", "fr", "de", "it",          "ja",
    "ko",  "pt", "ru",     "es",     "sv", "id", "description", "used_num"};

inline constexpr std::array<Table, 2> kLocalDBTables = {{
    {"Localization", kLocalizationColumns},
    {"SurvivalPlayer", kBotColumns},
}};
inline constexpr std::array<Table, 1> kPlayerDBTables = {{{"Player", kBotColumns}}};

} // namespace Original::LocalDBSchema
