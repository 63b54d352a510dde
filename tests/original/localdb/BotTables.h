#pragma once
// Small local database fixtures: bot tables of chosen scores (ids 1, 2, ... in the order given)
// and whole database files shaped like the packaged ones.
#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <string>
#include <vector>

namespace localdb_test {

inline void MakeBotTable(SQLite::Database& db, const std::string& table, const std::vector<int>& scores) {
    db.exec("CREATE TABLE " + table +
            " (id INTEGER PRIMARY KEY, username TEXT, country TEXT, score INTEGER)");
    SQLite::Statement insert(db, "INSERT INTO " + table +
                                     " (id, username, country, score) VALUES (?1, ?2, 'SE', ?3)");
    for (size_t i = 0; i < scores.size(); ++i) {
        insert.reset();
        insert.bind(1, static_cast<int>(i + 1));
        insert.bind(2, "bot" + std::to_string(i + 1));
        insert.bind(3, scores[i]);
        insert.exec();
    }
}

inline void MakeLocalizationTable(SQLite::Database& db) {
    db.exec(
        "CREATE TABLE Localization (\"key\" TEXT PRIMARY KEY, en TEXT, zhHans TEXT, zhHant TEXT, fr TEXT, de "
        "TEXT, "
        "it TEXT, ja TEXT, ko TEXT, pt TEXT, ru TEXT, es TEXT, sv TEXT, id TEXT, description TEXT, used_num "
        "INTEGER)");
}

// `count` scores falling by `step` from `top`: top, top - step, ...
inline std::vector<int> Falling(int count, int top, int step) {
    std::vector<int> scores;
    for (int i = 0; i < count; ++i)
        scores.push_back(top - i * step);
    return scores;
}

// A player file holding `scores` in Player.
inline void WritePlayerFile(const std::filesystem::path& file, const std::vector<int>& scores) {
    std::filesystem::remove(file);
    SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    MakeBotTable(db, "Player", scores);
}

// A local-data file holding `scores` in SurvivalPlayer and one translation row (`marker` in en).
inline void WriteLocalFile(const std::filesystem::path& file, const std::vector<int>& scores,
                           const std::string& marker) {
    std::filesystem::remove(file);
    SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    MakeBotTable(db, "SurvivalPlayer", scores);
    MakeLocalizationTable(db);
    SQLite::Statement insert(db, "INSERT INTO Localization (\"key\", en, used_num) VALUES ('marker', ?1, 1)");
    insert.bind(1, marker);
    insert.exec();
}

} // namespace localdb_test
