/*
 * Looks up and edits rows of the Localization table over a connection that the caller owns. Get
 * copies one whole row into a record. Update first makes sure the key has a row, then sets a
 * single column of it through Sql::ExecuteNonQuery. The two differ on failure: Get lets the SQLite
 * exception through, while Update logs it and returns false.
 */
#include "original/localdb/LocalizationTable.h"

#include "original/localdb/LocalDBSchema.h"
#include "original/localdb/SqlRun.h"
#include "platform/log/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>
#include <utility>

namespace Original::LocalizationTable {

namespace {

// The column name is quoted because KEY is a keyword in SQL.
constexpr std::string_view kSelect = "SELECT * FROM Localization WHERE \"key\" = ?1 LIMIT 1";
constexpr std::string_view kExists = "SELECT COUNT(*) FROM Localization WHERE \"key\" = ?1";
// The texts start as empty strings rather than NULL. The columns and the values pair up by
// position, so a new column needs an entry in both lists.
constexpr std::string_view kInsert =
    "INSERT INTO Localization (\"key\", en, zhHans, zhHant, fr, de, it, ja, ko, pt, ru, es, sv, id, "
    "description, "
    "used_num) VALUES (?1, '', '', '', '', '', '', '', '', '', '', '', '', '', '', 1)";

std::string Text(SQLite::Statement& row, const char* column) {
    return row.getColumn(column).getString();
}

} // namespace

// The record owns copies of its texts, so it stays valid after the statement is gone.
std::optional<Db::Localization> Get(SQLite::Database& db, std::string_view key) {
    SQLite::Statement query(db, std::string(kSelect));
    query.bind(1, std::string(key));
    if (!query.executeStep()) return std::nullopt;
    Db::Localization l;
    l.key = Text(query, "key");
    std::pair<std::string*, const char*> columns[] = {{&l.en, "en"},         {&l.zhHans, "zhHans"},
                                                      {&l.zhHant, "zhHant"}, {&l.fr, "fr"},
                                                      {&l.de, "de"},         {&l.it, "it"},
                                                      {&l.ja, "ja"},         {&l.ko, "ko"},
                                                      {&l.pt, "pt"},         {&l.ru, "ru"},
                                                      {&l.es, "es"},         {&l.sv, "sv"},
                                                      {&l.id, "id"},         {&l.description, "description"}};
    for (auto& [field, column] : columns)
        *field = Text(query, column);
    l.used_num = query.getColumn("used_num").getInt();
    return l;
}

bool Update(SQLite::Database& db, std::string_view key, std::string_view language, std::string_view value) {
    // The column name is the only text that reaches the statement, and it comes from the list.
    const std::optional<std::string_view> column = LocalDBSchema::ColumnForLanguage(language);
    if (!column) {
        platform::log::Errorf("MySQL error: no Localization column for the language code '{}'", language);
        return false;
    }
    // Preparing and stepping the count can throw, and ExecuteNonQuery covers only the statements
    // it runs itself, hence the separate catch.
    try {
        SQLite::Statement exists(db, std::string(kExists));
        exists.bind(1, std::string(key));
        if (exists.executeStep() && exists.getColumn(0).getInt() == 0)
            if (!Sql::ExecuteNonQuery(&db, kInsert,
                                      [&](SQLite::Statement& s) { s.bind(1, std::string(key)); }))
                return false;
    } catch (const std::exception& e) {
        platform::log::Error(std::string("MySQL error: ") + e.what());
        return false;
    }
    // A column name cannot be a bound parameter in SQL, so it is joined into the text; the value
    // and the key are still bound.
    const std::string update = "UPDATE Localization SET " + std::string(*column) + " = ?1 WHERE \"key\" = ?2";
    return Sql::ExecuteNonQuery(&db, update, [&](SQLite::Statement& s) {
        s.bind(1, std::string(value));
        s.bind(2, std::string(key));
    });
}

} // namespace Original::LocalizationTable
