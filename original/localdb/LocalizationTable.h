#pragma once
// Reads and writes of the `Localization` table of the local-data file.
#include "original/localdb/LocalDBRecords.h"

#include <optional>
#include <string_view>

namespace SQLite {
class Database;
}

namespace Original::LocalizationTable {

// The first row whose key equals `key`, or nothing. Throws SQLite::Exception on a failure.
std::optional<Db::Localization> Get(SQLite::Database& db, std::string_view key);

// Writes one translation: a missing key first gets a row of empty texts with used_num 1. The
// language code picks the column from a fixed list ("en", "zh-Hans", ..., "description"); an
// unknown code writes nothing and is logged. True when the value was written.
bool Update(SQLite::Database& db, std::string_view key, std::string_view language, std::string_view value);

} // namespace Original::LocalizationTable
