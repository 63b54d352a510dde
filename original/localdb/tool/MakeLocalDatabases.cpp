// Writes the two local database files from their seeds under content/db and the text tables
// under content/localization, for the build:
//
//   ordwyn_make_localdb <content folder> <output folder>
//
// Each file is written beside its target, checked (tables and columns the game reads, bot ids
// consecutive from 1, enough zero-score bots), then renamed over the target, so a failed run
// leaves the previous file in place. Exits non-zero with a message naming the file on failure.
#include "original/localdb/LocalDBSchema.h"
#include "original/localdb/SchemaCheck.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Original::LocalDBSchema;

namespace {

// The least a bot table must hold: its total rows, and how many of those have a score of 0.
struct BotRule {
    const char* table;
    int minRows;
    int minZeroRows;
};

// What it takes to build and check one file: the seed script's name, the schema it must match, its
// bot rules, and whether the translations go in as well.
struct DatabasePlan {
    std::string_view file;
    const char* seed;
    std::span<const Table> tables;
    std::vector<BotRule> bots;
    bool translations;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// key -> column -> text, from every <language>.json that names a translation column.
using Translations = std::map<std::string, std::map<std::string, std::string>>;

// Merges the language files into one map, so a key found in only some of them still gets an entry.
// A bad file throws with its path in the message.
Translations ReadTranslations(const fs::path& folder) {
    Translations out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // The order of directory_iterator is unspecified; sorting makes runs over the same files
    // handle them, and report the first bad one, in the same order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The file name without its extension is the language code, so "zh-Hans.json" is looked up
        // as "zh-Hans". The description column is refused because it is not a language.
        const std::optional<std::string_view> column = ColumnForLanguage(file.stem().string());
        if (!column || *column == "description")
            throw std::runtime_error(file.string() + ": no column for this language");
        const nlohmann::json table = nlohmann::json::parse(ReadText(file));
        if (!table.is_object()) throw std::runtime_error(file.string() + ": not an object of key to text");
        for (const auto& [key, text] : table.items()) {
            if (!text.is_string())
                throw std::runtime_error(file.string() + ": the text of '" + key + "' is no string");
            out[key][std::string(*column)] = text.get<std::string>();
        }
    }
    return out;
}

// Prepares one INSERT and reuses it for each key. Both the statement text and the bindings walk
// kLanguageColumns in the same order, with ?1 for the key and the columns from ?2 on, so the two
// loops must stay in step.
void InsertTranslations(SQLite::Database& db, const Translations& translations) {
    std::string sql = "INSERT INTO Localization (\"key\"";
    std::string values = ") VALUES (?1";
    int index = 2;
    for (const LanguageColumn& c : kLanguageColumns) {
        sql += ", " + std::string(c.column);
        values += ", ?" + std::to_string(index++);
    }
    SQLite::Statement insert(db, sql + ", used_num" + values + ", 1)");
    for (const auto& [key, texts] : translations) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        insert.reset();
        insert.clearBindings();
        insert.bind(1, key);
        index = 2;
        for (const LanguageColumn& c : kLanguageColumns) {
            auto found = texts.find(std::string(c.column));
            // A language without this key stores an empty string, not NULL.
            insert.bind(index++, found == texts.end() ? std::string() : found->second);
        }
        insert.exec();
    }
}

void CheckBots(SQLite::Database& db, const BotRule& rule) {
    const std::string table = rule.table;
    // The table name comes from the rule, as a name cannot be bound. In SQLite score = 0 yields 1
    // or 0, so the sum counts the rows with score 0.
    SQLite::Statement stats(db, "SELECT COUNT(*), MIN(id), MAX(id), SUM(score = 0) FROM " + table);
    stats.executeStep();
    const int rows = stats.getColumn(0).getInt();
    if (rows < rule.minRows)
        throw std::runtime_error(table + " holds " + std::to_string(rows) + " bots, fewer than " +
                                 std::to_string(rule.minRows));
    // With distinct ids, a smallest id of 1 and a largest equal to the row count leave no gap:
    // 1000 rows must run from 1 to 1000.
    if (stats.getColumn(1).getInt() != 1 || stats.getColumn(2).getInt() != rows)
        throw std::runtime_error(table + ": bot ids are not consecutive from 1");
    if (stats.getColumn(3).getInt() < rule.minZeroRows)
        throw std::runtime_error(table + " needs at least " + std::to_string(rule.minZeroRows) +
                                 " bots with score 0 below any player");
}

void Write(const DatabasePlan& plan, const fs::path& content, const fs::path& outFolder) {
    const fs::path target = outFolder / plan.file;
    fs::path temp = target;
    temp += ".tmp";
    // A leftover from an interrupted run would otherwise be opened with its old tables still in
    // it.
    fs::remove(temp);
    {
        // The inner block closes the database before the rename below, since an open file cannot
        // be renamed on every platform.
        SQLite::Database db(temp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Seed and translations go in together, and an exception before the commit rolls both
        // back. The seed must not begin a transaction itself, because SQLite does not nest them.
        SQLite::Transaction transaction(db);
        db.exec(ReadText(content / "db" / plan.seed));
        if (plan.translations) InsertTranslations(db, ReadTranslations(content / "localization"));
        transaction.commit();
        if (std::optional<std::string> missing = MissingPart(db, plan.tables))
            throw std::runtime_error(*missing);
        for (const BotRule& rule : plan.bots)
            CheckBots(db, rule);
    }
    fs::rename(temp, target);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ordwyn_make_localdb <content folder> <output folder>\n";
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path out = argv[2];
    const std::vector<DatabasePlan> files = {
        {playerDBFileName, "PlayerDB.sql", kPlayerDBTables, {{"Player", 1000, 50}}, false},
        {localDBFileName, "LocalDB.sql", kLocalDBTables, {{"SurvivalPlayer", 500, 3}}, true},
    };
    try {
        fs::create_directories(out);
    } catch (const std::exception& e) {
        std::cerr << "ordwyn_make_localdb: " << e.what() << "\n";
        return 1;
    }
    for (const DatabasePlan& plan : files) {
        try {
            Write(plan, content, out);
        } catch (const std::exception& e) {
            std::cerr << "ordwyn_make_localdb: " << plan.file << ": " << e.what() << "\n";
            // Unwinding has already closed the database here. This overload reports through the
            // error code instead of throwing, so a failed removal still ends in exit code 1.
            std::error_code ignored;
            fs::remove(out / (std::string(plan.file) + ".tmp"), ignored);
            return 1;
        }
    }
    return 0;
}
