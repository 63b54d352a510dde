// The working copies in the data folder: the first start copies both packaged files, later
// starts keep them, a newer app version replaces the local-data file only, a damaged copy is
// replaced with a clear log line, and a missing or damaged package never leaves an empty or
// half-written file behind. Also checks the files the build generated.
#include "original/localdb/BotLeaderboard.h"
#include "original/localdb/LocalDB.h"
#include "original/localdb/MyExtensions.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/original/localdb/BotTables.h"
#include "tests/support/Headless.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace Original;
using localdb_test::Falling;

namespace {

namespace fs = std::filesystem;

// Truncation replaces an existing file whole, so no tail of a sound copy survives under shorter
// damaged bytes. Binary mode keeps the bytes exact, and the stream closes on return, before the
// caller starts a LocalDB on the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file. Tests that care
// about the difference ask fs::exists instead.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LocalDBFilesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The override has to be in place before any Start, because the copy happens while the
        // component is being added.
        LocalDB::SetPackagedFolder(package.Path());
        localdb_test::WritePlayerFile(Packaged(LocalDB::playerDBFileName), Falling(50, 4900, 100));
        // The last argument comes back through Marker as the English text of the row "marker", so
        // a test can tell which package a working copy was made from.
        localdb_test::WriteLocalFile(Packaged(LocalDB::localDBFileName), Falling(20, 1900, 100), "v1");
    }
    void TearDown() override {
        // The override is set through a static call and would outlast this fixture. Clearing it
        // here keeps a later test from reading a folder that belonged to this one.
        LocalDB::SetPackagedFolder(std::nullopt);
        HeadlessTest::TearDown();
    }
    fs::path Packaged(std::string_view name) const { return package.Path() / name; }
    fs::path Working(std::string_view name) const { return DataDir() / name; }
    // Startup is complete when AddComponent returns: tests read connections, flags and log lines
    // straight away without stepping the engine. The reference is good only until Stop.
    LocalDB& Start() { return *Create("LocalDB")->AddComponent<LocalDB>(); }
    // The object goes at once, not at the end of a frame. A test that starts LocalDB twice needs
    // this, because a component that finds another one still registered switches its own object
    // off.
    void Stop(LocalDB& db) { Engine().DestroyImmediate(&db.GetObject()); }
    // A missing row and an empty text both give "", so tests compare the result with a non-empty
    // marker.
    static std::string Marker(LocalDB& db) {
        const std::optional<LocalDB::Localization> row = db.GetLocalizationForKey("marker");
        return row ? row->en : "";
    }
    // Reads through the live connection, so the player file must have opened: after a failed copy
    // the pointer is null and this must not be called.
    static int TopScore(LocalDB& db) {
        return db.playerDB.connection->execAndGet("SELECT MAX(score) FROM Player").getInt();
    }
    // The fallback "(none)" keeps a version that was never stored apart from a stored one.
    std::string StoredVersion() const {
        return platform::storage::PlayerPrefs::GetString(LocalDB::kLastAppVersionKey, "(none)");
    }
    // Matches ".tmp" anywhere in the name, not only as the extension, and looks at the top level
    // of the data folder only.
    bool LeftoversInDataFolder() const {
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
        return false;
    }

    testing_support::TempDir package;
};

TEST_F(LocalDBFilesTest, TheFirstStartCopiesBothFilesAndALaterStartKeepsThem) {
    LocalDB& first = Start();
    EXPECT_EQ(LocalDB::instance(), &first);
    EXPECT_TRUE(first.playerDB.isNew);
    EXPECT_TRUE(first.localDB.isNew);
    EXPECT_EQ(StoredVersion(), Engine().App().version);
    EXPECT_TRUE(
        logs.Contains("Ordwyn-PlayerDB-001.db: copied from " + Packaged(LocalDB::playerDBFileName).string()));
    EXPECT_FALSE(first.GetLeaderboard(100, 300).playerList.empty());
    EXPECT_EQ(Marker(first), "v1");
    // The edit marks the working copy. The packaged file does not hold 123456, so reading it back
    // after the second start proves that the file was kept and not copied again.
    first.playerDB.connection->exec("UPDATE Player SET score = 123456 WHERE id = 1");
    Stop(first);

    LocalDB& again = Start();
    EXPECT_FALSE(again.playerDB.isNew);
    EXPECT_FALSE(again.localDB.isNew);
    EXPECT_EQ(TopScore(again), 123456) << "the bots' growth stays";
    EXPECT_TRUE(
        logs.Contains("Ordwyn-LocalDB.db: db was found in " + Working(LocalDB::localDBFileName).string()));
    EXPECT_FALSE(LeftoversInDataFolder());
}

// Both working files get an edit that their packages lack. After the version change the edited
// text must be gone ("edited" is "v1" again) while the bot score must remain, which shows that
// only one file was replaced.
TEST_F(LocalDBFilesTest, ANewerAppVersionReplacesTheLocalDataFileOnly) {
    LocalDB& first = Start();
    first.playerDB.connection->exec("UPDATE Player SET score = 123456 WHERE id = 1");
    first.localDB.connection->exec("UPDATE Localization SET en = 'edited'");
    Stop(first);

    // The first start stored 0.1.0. Changing the running version alone is enough to trigger the
    // replacement; the packaged files are the same as before.
    Engine().App().version = "9.9.9";
    LocalDB& newer = Start();
    EXPECT_TRUE(logs.Contains("Last version:0.1.0 this version:9.9.9"));
    EXPECT_TRUE(newer.localDB.isNew);
    EXPECT_EQ(Marker(newer), "v1");
    EXPECT_FALSE(newer.playerDB.isNew);
    EXPECT_EQ(TopScore(newer), 123456);
    EXPECT_EQ(StoredVersion(), "9.9.9");
}

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// letters, digits or underscores. The function is a plain pointer, which means the lambdas below
// cannot capture anything; what they need arrives as the path of the sound packaged file.
struct Damage {
    const char* name;
    std::string (*bytes)(const fs::path& sound);
};

// Joins the existing fixture to a parameter, so each kind of damage runs with its own fresh
// package.
class DamagedCopyTest : public LocalDBFilesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCopyTest, IsReplacedFromThePackageWithALogLine) {
    const fs::path working = Working(LocalDB::playerDBFileName);
    // The damaged file is put in place before the first start, so LocalDB finds a working copy and
    // has to judge its content, not just its presence.
    WriteBytes(working, GetParam().bytes(Packaged(LocalDB::playerDBFileName)));
    LocalDB& db = Start();
    EXPECT_TRUE(logs.Contains("Ordwyn-PlayerDB-001.db: the working copy " + working.string() + " is damaged",
                              platform::log::Level::Error));
    EXPECT_TRUE(db.playerDB.isNew);
    // Comparing whole files shows that nothing of the damaged copy is left; the query after it
    // shows that the open connection really reads the new one.
    EXPECT_EQ(ReadBytes(working), ReadBytes(Packaged(LocalDB::playerDBFileName)));
    EXPECT_EQ(db.GetLeaderboard(1, 1).playerList.size(), 9u) << "8 above the player and the one zero bot";
}

// The kinds fail at different depths. Garbage has no SQLite header. The 1500-byte cut keeps the
// header but loses later content. SQLite accepts an empty file as a database without tables, and
// the last kind is a well-formed database with only a two-column Player table, so for these two
// opening the file is not enough and the tables must be checked.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedCopyTest,
    ::testing::Values(Damage{"Garbage", [](const fs::path&) { return std::string(4096, '\x5a'); }},
                      Damage{"Truncated",
                             [](const fs::path& sound) { return ReadBytes(sound).substr(0, 1500); }},
                      Damage{"Empty", [](const fs::path&) { return std::string(); }},
                      Damage{"WithoutTheTable",
                             [](const fs::path&) {
                                 testing_support::TempDir dir;
                                 const fs::path other = dir.Path() / "other.db";
                                 {
                                     // The inner block closes the connection before the bytes are
                                     // read, so the copy is taken from a finished file that
                                     // nothing holds open.
                                     SQLite::Database db(other, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                                     db.exec("CREATE TABLE Player (id INTEGER PRIMARY KEY, score INTEGER)");
                                 }
                                 return ReadBytes(other);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return param.param.name; });

TEST_F(LocalDBFilesTest, AMissingPackageLeavesNoFileAndEveryQueryAnswersEmpty) {
    // Only the player package is removed. The local-data file must still be copied and answer, as
    // the marker check at the end confirms.
    fs::remove(Packaged(LocalDB::playerDBFileName));
    LocalDB& db = Start();
    EXPECT_EQ(db.playerDB.connection, nullptr);
    // Opening a missing path with SQLite's create flag would leave an empty database here, and a
    // later start would then find a file where there should be none.
    EXPECT_FALSE(fs::exists(Working(LocalDB::playerDBFileName))) << "no empty database in its place";
    EXPECT_TRUE(
        logs.Contains("Ordwyn-PlayerDB-001.db: Could not load DataBase from", platform::log::Level::Error));
    EXPECT_FALSE(logs.Contains("Ordwyn-PlayerDB-001.db: copied from"))
        << "a failure is not reported as a copy";
    // With a null connection each query has its own empty answer: an empty list, kUnknownPlace,
    // and for the score update simply a return. The update has no check after it because finishing
    // without an exception is the result.
    EXPECT_TRUE(db.GetLeaderboard(1, 10).playerList.empty());
    EXPECT_EQ(db.GetLeaderboardPlace(10), LocalDB::kUnknownPlace);
    db.IncrementFakeScores(1);
    EXPECT_EQ(Marker(db), "v1") << "the other file is unaffected";
}

TEST_F(LocalDBFilesTest, AFailedReplacementKeepsTheOldCopyAndTheOldVersionUntilOneSucceeds) {
    // This first round leaves a sound "v1" working copy and the stored version 0.1.0, the state
    // that the failed replacement must preserve.
    Stop(Start());
    const fs::path local = Packaged(LocalDB::localDBFileName);
    // Keeping just the first 2000 bytes makes the package unusable, and the new version number
    // makes the next start try to copy it.
    WriteBytes(local, ReadBytes(local).substr(0, 2000));
    Engine().App().version = "9.9.9";
    LocalDB& failed = Start();
    EXPECT_TRUE(logs.Contains("Ordwyn-LocalDB.db: Copy Fail with Exception", platform::log::Level::Error));
    EXPECT_EQ(Marker(failed), "v1") << "the old copy still answers";
    // The stored version must not move on after a failure. The next start compares it with 9.9.9
    // again and retries; had 9.9.9 been saved here, the repaired package would look already
    // installed and "v2" would not arrive.
    EXPECT_EQ(StoredVersion(), "0.1.0");
    EXPECT_FALSE(LeftoversInDataFolder());
    Stop(failed);

    localdb_test::WriteLocalFile(local, Falling(20, 1900, 100), "v2");
    LocalDB& fixed = Start();
    EXPECT_EQ(Marker(fixed), "v2");
    EXPECT_EQ(StoredVersion(), "9.9.9");
}

// The first component keeps the instance slot. The second one turns its object off before opening
// anything, so two connections never compete for the same working file.
TEST_F(LocalDBFilesTest, ASecondLocalDBSwitchesItsObjectOff) {
    LocalDB& first = Start();
    LocalDB& second = Start();
    EXPECT_EQ(LocalDB::instance(), &first);
    EXPECT_FALSE(second.GetObject().ActiveSelf());
    EXPECT_EQ(second.playerDB.connection, nullptr);
}

TEST_F(LocalDBFilesTest, ClearPersistentDeletesBothWorkingCopies) {
    LocalDB& db = Start();
    // The component stays alive after its files are deleted, and a later query must answer with an
    // empty list instead of failing.
    db.ClearPersistent();
    EXPECT_FALSE(fs::exists(Working(LocalDB::playerDBFileName)));
    EXPECT_FALSE(fs::exists(Working(LocalDB::localDBFileName)));
    EXPECT_TRUE(db.GetLeaderboard(1, 2).playerList.empty());
}

// The files the build wrote: the schema the game checks, and bots below any player's score.
TEST(GeneratedFilesTest, HoldTheTablesAndTheBotsEveryWindowNeeds) {
    // The folder is a macro supplied by the build, so this test reads the real generated files and
    // not the small tables the fixture above writes.
    const fs::path folder = ORDWYN_LOCALDB_BUILD_DIR;
    const fs::path player = folder / LocalDB::playerDBFileName;
    const fs::path local = folder / LocalDB::localDBFileName;
    EXPECT_EQ(DBInfo::ProblemWith(player, LocalDBSchema::kPlayerDBTables), std::nullopt);
    EXPECT_EQ(DBInfo::ProblemWith(local, LocalDBSchema::kLocalDBTables), std::nullopt);

    testing_support::LogCapture logs;
    // Read-only, so that checking the build's output cannot change it.
    SQLite::Database classic(player, SQLite::OPEN_READONLY);
    EXPECT_GE(classic.execAndGet("SELECT COUNT(*) FROM Player WHERE score = 0").getInt(), 50);
    // The list must reach exactly three entries past fromIndex: a fromIndex of 8 asks for 11
    // entries. The scores run from 0 to 900000 to try both ends of the table, where a shortage of
    // bots would give a shorter list.
    for (int score : {0, 1, 500, 20000, 900000}) {
        const Db::LeaderboardData window = BotLeaderboard::ClassicWindow(classic, score, score + 40);
        EXPECT_EQ(window.playerList.size(), static_cast<size_t>(window.fromIndex) + 3) << score;
    }
    SQLite::Database survival(local, SQLite::OPEN_READONLY);
    const Db::LeaderboardData run = BotLeaderboard::SurvivalWindow(survival, 0, 350, {});
    EXPECT_EQ(run.playerList.size(), static_cast<size_t>(run.fromIndex) + 3) << "a game over starts from 0";
    // KEY is an SQL keyword, so the column name is put in double quotes; single quotes mark the
    // text value.
    EXPECT_EQ(survival.execAndGet("SELECT en FROM Localization WHERE \"key\" = 'level-x'").getString(),
              "LEVEL {0}");
}

TEST(MyExtensionsTest, RanksAndScoresGroupThousandsWithCommas) {
    // A rank carries a trailing space, and rank 0 leaves only that space, while a score of 0 is
    // still printed as "0".
    EXPECT_EQ(MyExtensions::ToRank(1234), "1,234 ");
    EXPECT_EQ(MyExtensions::ToRank(0), " ");
    EXPECT_EQ(MyExtensions::ToScore(0), "0");
    EXPECT_EQ(MyExtensions::ToScore(999), "999");
    EXPECT_EQ(MyExtensions::ToScore(1234567), "1,234,567");
    EXPECT_EQ(MyExtensions::ToScore(-1500), "-1,500");
    // The lowest 64-bit value has no positive counterpart, so formatting by negating first would
    // overflow. It is written as a subtraction because the literal 9223372036854775808 does not
    // fit a signed 64-bit type.
    EXPECT_EQ(MyExtensions::ToScore(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
}

} // namespace
