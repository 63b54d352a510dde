#pragma once
// The original game's two local database files: the local-data file (translations and the
// survival bots) and the player file (the classic bots). At set-up both are copied out of the
// packaged assets into the data folder when needed and opened; then LocalDB answers the
// leaderboard windows, the player's place, the daily bot growth and translation rows.
//
// The player file is copied once and keeps the bots' growth; the local-data file is copied
// again when the app version differs from the one seen at the previous start
// ("last_app_version"). A damaged or missing working copy is replaced from the package. A
// database failure in a query is logged and answers an empty window (the panel then shows
// that nothing can be listed); nothing is thrown to the caller.
#include "original/localdb/DatabaseFile.h"
#include "original/localdb/LocalDBRecords.h"
#include "original/localdb/LocalDBSchema.h"
#include "original/localdb/SqlRun.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Original {

class LocalDB final : public platform::Component {
public:
    using Player = Db::Player;
    using Localization = Db::Localization;
    using LeaderboardPlace = Db::LeaderboardPlace;
    using LeaderboardData = Db::LeaderboardData;
    using DBInfo = Original::DBInfo;

    static constexpr std::string_view localDBFileName = LocalDBSchema::localDBFileName;
    static constexpr std::string_view playerDBFileName = LocalDBSchema::playerDBFileName;
    static constexpr std::string_view kLastAppVersionKey = "last_app_version";
    // The place answered when the bots cannot be counted.
    static constexpr int kUnknownPlace = 1000001;

    static LocalDB* instance() { return s_instance.Get(); }

    DBInfo localDB;
    DBInfo playerDB;

    void Awake() override;
    void OnDestroy() override;

    void SetupDB();
    // The classic window, with the player's score before and after the level.
    LeaderboardData GetLeaderboard(int myScore, int myNewScore);
    // The survival window, with the player's best survival row among the bots.
    LeaderboardData GetSurvivalLeaderboard(int myScore, int myNewScore);
    // The player's place among the classic bots (for the daily analytics events).
    int GetLeaderboardPlace(int myScore);
    // The daily random growth of the classic bots; `days` since the previous start.
    void IncrementFakeScores(int days);
    std::optional<Localization> GetLocalizationForKey(std::string_view key);
    // A tool operation: writes one translation (see LocalizationTable::Update).
    bool UpdateLocalization(std::string_view key, std::string_view language, std::string_view value);
    static bool ExecuteNonQuery(SQLite::Database* connection, std::string_view statement,
                                const Sql::Binder& bind = {}) {
        return Sql::ExecuteNonQuery(connection, statement, bind);
    }
    // A tool operation: closes both connections and deletes both working copies.
    void ClearPersistent();
    // Diagnostic: logs the survival window around the best survival score.
    void SurvivalLeaderboardTest();

    // The folder of the packaged database files: the content's db/ folder when it holds them
    // (a packaged game), else the build's generated files. Tests point it elsewhere.
    static std::filesystem::path PackagedFolder();
    static void SetPackagedFolder(std::optional<std::filesystem::path> folder) {
        s_PackagedFolder = std::move(folder);
    }
    // The device locale as the survival own row's country ("en-US" from LANG=en_US.UTF-8).
    static std::string DeviceLocale();

private:
    static inline platform::Handle<LocalDB> s_instance;
    static inline std::optional<std::filesystem::path> s_PackagedFolder;
};

} // namespace Original
