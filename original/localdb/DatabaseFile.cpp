/*
 * Puts a checked working copy of a packaged database in place and manages the connection to it.
 * CopyToPersistent decides whether the present copy stays, and CopyFromPackage reads the packaged
 * bytes, writes them to a temporary file, checks that file and commits it over the target.
 * ProblemWith is the common test for the old copy and the new one. Neither copy method closes
 * `connection`, so copying belongs before Open.
 */
#include "original/localdb/DatabaseFile.h"

#include "original/localdb/SchemaCheck.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <system_error>

namespace Original {

// The special members are defined here because the header merely forward-declares
// SQLite::Database, and destroying the unique_ptr needs the complete type.
DBInfo::DBInfo() = default;
DBInfo::DBInfo(std::string name, std::filesystem::path packaged, std::filesystem::path working,
               std::span<const LocalDBSchema::Table> expected)
    : streamingPath(std::move(packaged)), persistentPath(std::move(working)), filename(std::move(name)),
      tables(expected) {}
DBInfo::DBInfo(DBInfo&&) noexcept = default;
DBInfo& DBInfo::operator=(DBInfo&&) noexcept = default;
DBInfo::~DBInfo() = default;

std::optional<std::string> DBInfo::ProblemWith(const std::filesystem::path& file,
                                               std::span<const LocalDBSchema::Table> expected) {
    try {
        // Read-only mode does not create a missing file; the constructor throws instead, and the
        // catch below turns that into the reported problem.
        SQLite::Database db(file, SQLite::OPEN_READONLY);
        SQLite::Statement check(db, "PRAGMA quick_check");
        if (!check.executeStep()) return std::string("the integrity check gave no answer");
        // A sound database answers with the single row "ok"; otherwise the first problem row is
        // enough to reject the file.
        if (const std::string verdict = check.getColumn(0).getString(); verdict != "ok")
            return "the integrity check failed: " + verdict;
        return LocalDBSchema::MissingPart(db, expected);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

bool DBInfo::CopyToPersistent(bool replaceExisting) {
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(persistentPath, error);
    if (!exists) {
        platform::log::Info(filename + " was not in persistentPath, copy now!");
        return CopyFromPackage(false);
    }
    // Damage is tested before the replacement request, because a damaged copy must not count as a
    // fallback: if copying fails here, the result is false.
    if (std::optional<std::string> problem = ProblemWith(persistentPath, tables)) {
        platform::log::Errorf("{}: the working copy {} is damaged ({}); it is replaced from {}", filename,
                              persistentPath.string(), *problem, streamingPath.string());
        return CopyFromPackage(false);
    }
    if (replaceExisting) {
        platform::log::Info(filename + ": a new app version replaces the working copy in " +
                            persistentPath.string());
        // The old copy has just passed the check, so a failed replacement still reports success
        // and leaves it in use.
        return CopyFromPackage(true);
    }
    platform::log::Info(filename + ": db was found in " + persistentPath.string());
    return true;
}

// `soundCopyInPlace` is the answer for each failure path, since the target is not touched before
// the commit at the end.
bool DBInfo::CopyFromPackage(bool soundCopyInPlace) {
    platform::storage::RemoveLeftoverTemps(persistentPath);
    std::error_code error;
    std::optional<std::string> bytes = platform::storage::ReadFile(streamingPath, error);
    platform::log::Info(filename + " db loaded");
    if (!bytes || bytes->empty()) {
        platform::log::Error(filename + ": Could not load DataBase from " + streamingPath.string() +
                             (error ? " (" + error.message() + ")" : std::string()));
        return soundCopyInPlace;
    }
    platform::log::Info(filename + ": bytes:" + std::to_string(bytes->size()));
    std::optional<std::filesystem::path> temp = platform::storage::WriteTemp(persistentPath, *bytes);
    if (!temp) {
        platform::log::Error(filename + ": Copy Fail with Exception: the copy could not be written next to " +
                             persistentPath.string());
        return soundCopyInPlace;
    }
    // The check runs on the temporary file, so a bad package is discarded while the target still
    // has its former content.
    if (std::optional<std::string> problem = ProblemWith(*temp, tables)) {
        std::filesystem::remove(*temp, error);
        platform::log::Errorf("{}: Copy Fail with Exception: the packaged database {} is damaged ({})",
                              filename, streamingPath.string(), *problem);
        return soundCopyInPlace;
    }
    if (!platform::storage::CommitTemp(*temp, persistentPath)) {
        platform::log::Error(filename + ": Copy Fail with Exception: the copy could not replace " +
                             persistentPath.string());
        return soundCopyInPlace;
    }
    // Set after the commit, so a failed attempt does not mark the database as new.
    isNew = true;
    platform::log::Info(filename + ": copied from " + streamingPath.string() + " to " +
                        persistentPath.string());
    return true;
}

bool DBInfo::Open() {
    Close();
    try {
        // Without the create flag a missing file throws. The assignment then does not happen, and
        // `connection` stays null after the Close above.
        connection = std::make_unique<SQLite::Database>(persistentPath, SQLite::OPEN_READWRITE);
        return true;
    } catch (const std::exception& e) {
        platform::log::Errorf("{}: could not open {}: {}", filename, persistentPath.string(), e.what());
        return false;
    }
}

void DBInfo::Close() {
    connection.reset();
}

} // namespace Original
