#pragma once
// Whether an open database holds the expected tables and columns. Header only: the build's
// generator checks what it wrote with the same test the game applies to a working copy.
#include "original/localdb/LocalDBSchema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace Original::LocalDBSchema {

// The first missing table or column, or nothing. Throws SQLite::Exception when the file is no
// database at all.
inline std::optional<std::string> MissingPart(SQLite::Database& db, std::span<const Table> expected) {
    for (const Table& table : expected) {
        SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?1)");
        info.bind(1, std::string(table.name));
        std::set<std::string, std::less<>> columns;
        while (info.executeStep())
            columns.insert(info.getColumn(0).getString());
        if (columns.empty()) return "no table " + std::string(table.name);
        for (std::string_view column : table.columns)
            if (!columns.contains(column))
                return "table " + std::string(table.name) + " has no column " + std::string(column);
    }
    return std::nullopt;
}

} // namespace Original::LocalDBSchema
