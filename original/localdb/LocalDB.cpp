/*
 * Sets up two SQLite files and answers the game's queries from them. Awake makes one component the
 * shared instance and runs SetupDB, which fills both DBInfo records, sees to the working copies in
 * the data folder and opens them. Each query then names its file and hands a lambda to Guarded,
 * which supplies the connection and turns a missing one or an exception into the given fallback.
 */
#include "original/localdb/LocalDB.h"

#include "original/localdb/BotLeaderboard.h"
#include "original/localdb/LocalizationTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PackagedAssets.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"

#include <SQLiteCpp/Database.h>

#include <cstdlib>
#include <exception>

#ifndef ORDWYN_LOCALDB_BUILD_DIR
#define ORDWYN_LOCALDB_BUILD_DIR ""
#endif

namespace Original {

namespace {

constexpr std::string_view kPackagedFolder = "db";

// Runs a read query; a failure is logged and answers `fallback`.
template <class F, class T> T Guarded(std::string_view what, const DBInfo& file, F query, T fallback) {
    if (!file.connection) {
        platform::log::Errorf("LocalDB: {} needs {}, which is not open", what, file.filename);
        return fallback;
    }
    // SQLiteCpp reports errors as SQLite::Exception, which derives from std::exception and so ends
    // here.
    try {
        return query(*file.connection);
    } catch (const std::exception& e) {
        platform::log::Errorf("LocalDB: {} failed on {}: {}", what, file.filename, e.what());
        return fallback;
    }
}

} // namespace

void LocalDB::Awake() {
    // A second instance switches its object off and returns before SetupDB, so the files are not
    // opened twice.
    if (s_instance.Get() && s_instance.Get() != this) {
        GetObject().SetActive(false);
        return;
    }
    s_instance = this;
    SetupDB();
}

void LocalDB::OnDestroy() {
    // A duplicate being destroyed must leave the handle to the live instance in place.
    if (s_instance.Get() == this) s_instance.Reset();
}

std::filesystem::path LocalDB::PackagedFolder() {
    if (s_PackagedFolder) return *s_PackagedFolder;
    const std::string asset = std::string(kPackagedFolder) + "/" + std::string(playerDBFileName);
    // The player file stands for the whole folder: the local-data file is not looked for here, so
    // the two must be packaged together.
    if (platform::storage::PackagedAssets::Exists(asset))
        return platform::storage::PackagedAssets::Root() / kPackagedFolder;
    return std::filesystem::path(ORDWYN_LOCALDB_BUILD_DIR);
}

std::string LocalDB::DeviceLocale() {
    const char* value = nullptr;
    // POSIX gives LC_ALL precedence over LC_MESSAGES and LANG. A variable set to empty text counts
    // as unset and the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            value = v;
            break;
        }
    std::string locale = value ? value : "";
    // Cutting off encoding and modifier has to precede the test for C, since C.UTF-8 becomes C and
    // yields en. A value such as de_DE@euro becomes de_DE here and de-DE below.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
    for (char& c : locale)
        if (c == '_') c = '-';
    return locale;
}

void LocalDB::SetupDB() {
    const std::filesystem::path packaged = PackagedFolder();
    const std::filesystem::path data = platform::storage::DataFolder::Path();
    auto describe = [&](std::string_view name, std::span<const LocalDBSchema::Table> tables) {
        DBInfo info(std::string(name), packaged / name, data / name, tables);
        platform::log::Info("persistentPath:" + info.persistentPath.string());
        return info;
    };
    playerDB = describe(playerDBFileName, LocalDBSchema::kPlayerDBTables);
    localDB = describe(localDBFileName, LocalDBSchema::kLocalDBTables);

    const std::string running = GetEngine().App().version;
    // The running version is the default, so a first start with no stored value does not count as
    // a version change.
    const std::string last = platform::storage::PlayerPrefs::GetString(kLastAppVersionKey, running);
    platform::log::Info("Last version:" + last + " this version:" + running);

    // The version plays no part in this copy: a forced one would discard the scores that
    // IncrementFakeScores has written.
    if (playerDB.CopyToPersistent(false))
        playerDB.Open();
    else
        platform::log::Error(std::string(playerDBFileName) +
                             ": no usable database; the classic leaderboard stays empty");

    const bool newVersion = last != running;
    if (localDB.CopyToPersistent(newVersion)) {
        // A replacement that failed keeps the old copy and the old version, so the next start
        // tries again.
        if (!newVersion || localDB.isNew)
            platform::storage::PlayerPrefs::SetString(kLastAppVersionKey, running);
        localDB.Open();
    } else {
        platform::log::Error(std::string(localDBFileName) +
                             ": no usable database; the survival leaderboard stays empty");
    }
}

LocalDB::LeaderboardData LocalDB::GetLeaderboard(int myScore, int myNewScore) {
    return Guarded(
        "the classic leaderboard", playerDB,
        [&](SQLite::Database& db) { return BotLeaderboard::ClassicWindow(db, myScore, myNewScore); },
        LeaderboardData{});
}

LocalDB::LeaderboardData LocalDB::GetSurvivalLeaderboard(int myScore, int myNewScore) {
    return Guarded(
        "the survival leaderboard", localDB,
        [&](SQLite::Database& db) {
            const int best = QvPlayerData::bestSurvivalScore();
            const BotLeaderboard::OwnRow own{best == 0 ? 1000000 : best, QvPlayerData::username(),
                                             DeviceLocale()};
            return BotLeaderboard::SurvivalWindow(db, myScore, myNewScore, own);
        },
        LeaderboardData{});
}

int LocalDB::GetLeaderboardPlace(int myScore) {
    return Guarded(
        "the leaderboard place", playerDB,
        [&](SQLite::Database& db) { return BotLeaderboard::Place(db, myScore); }, kUnknownPlace);
}

void LocalDB::IncrementFakeScores(int days) {
    Guarded(
        "the bots' growth", playerDB,
        [&](SQLite::Database& db) {
            BotLeaderboard::IncrementFakeScores(
                db, days, QvPlayerData::totalCoinsEverCollected(),
                [](int min, int max) { return platform::Random::Range(min, max); });
            // Guarded needs a result of the fallback's type, so the lambda answers true. The value
            // is dropped, and a failure shows only in the log.
            return true;
        },
        false);
}

std::optional<LocalDB::Localization> LocalDB::GetLocalizationForKey(std::string_view key) {
    // Spelling out the fallback's type makes Guarded return an optional; a bare std::nullopt would
    // fix T as std::nullopt_t.
    return Guarded(
        "a translation", localDB, [&](SQLite::Database& db) { return LocalizationTable::Get(db, key); },
        std::optional<Localization>{});
}

bool LocalDB::UpdateLocalization(std::string_view key, std::string_view language, std::string_view value) {
    return Guarded(
        "a translation update", localDB,
        [&](SQLite::Database& db) { return LocalizationTable::Update(db, key, language, value); }, false);
}

void LocalDB::ClearPersistent() {
    for (DBInfo* info : {&localDB, &playerDB}) {
        // The connection is closed first because some platforms refuse to delete an open file.
        info->Close();
        std::error_code error;
        // The path is empty until SetupDB has filled the record. With an error code, remove does
        // not throw, and for a file that does not exist it gives false and no error, so that case
        // logs nothing.
        if (!info->persistentPath.empty() && std::filesystem::remove(info->persistentPath, error))
            platform::log::Info(info->filename + ": working copy deleted");
        else if (error)
            platform::log::Errorf("{}: could not delete {}: {}", info->filename,
                                  info->persistentPath.string(), error.message());
    }
}

// For a best score of 500 this asks for the window of a climb from 480 to 1000.
void LocalDB::SurvivalLeaderboardTest() {
    const int best = QvPlayerData::bestSurvivalScore();
    platform::log::Info("Best survival score:" + std::to_string(best));
    platform::log::Info("My score:" + std::to_string(best - 20));
    platform::log::Info("My new score:" + std::to_string(best + 500));
    platform::log::Info("••• Leaderboard data: " + GetSurvivalLeaderboard(best - 20, best + 500).ToString());
}

} // namespace Original
