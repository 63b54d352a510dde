#pragma once
// One local database file: the packaged asset, its working copy in the data folder and the open
// connection. A working copy is trusted only once it opens and holds the expected tables; a
// copy is written beside the target, checked, then renamed over it, so a failed or partial copy
// never takes the place of a sound file.
#include "original/localdb/LocalDBSchema.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace SQLite {
class Database;
}

namespace Original {

struct DBInfo {
    DBInfo();
    DBInfo(std::string filename, std::filesystem::path packaged, std::filesystem::path working,
           std::span<const LocalDBSchema::Table> tables);
    DBInfo(DBInfo&&) noexcept;
    DBInfo& operator=(DBInfo&&) noexcept;
    ~DBInfo();

    std::unique_ptr<SQLite::Database> connection;
    // The packaged asset.
    std::filesystem::path streamingPath;
    // The working copy.
    std::filesystem::path persistentPath;
    // The working copy was written from the package during this run.
    bool isNew = false;
    std::string filename;
    std::span<const LocalDBSchema::Table> tables;

    // Leaves a sound working copy in place: a sound one stays unless `replaceExisting`; a
    // damaged or missing one is copied from the package. True when a sound copy is in place
    // afterwards (the old one when a replacement failed).
    bool CopyToPersistent(bool replaceExisting);
    // Opens the working copy for reading and writing; never creates a file. True when open.
    bool Open();
    void Close();

    // Why the file is no usable database holding `tables`, or nothing when it is one.
    static std::optional<std::string> ProblemWith(const std::filesystem::path& file,
                                                  std::span<const LocalDBSchema::Table> tables);

private:
    bool CopyFromPackage(bool soundCopyInPlace);
};

} // namespace Original
