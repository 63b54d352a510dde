/*
 * Checks replacing a whole file by way of a temp file and a rename, and reading files back within
 * limits. WriteTemp puts the new contents beside the target and CommitTemp moves them over it;
 * WriteFileAtomically has the same result in one call, and the tests use the two halves separately
 * to imitate a crash between them. Temps left by such a crash are recognised by name, so the
 * sweeps must remove those names and spare similar ones. Failures are checked through captured log
 * lines, or through the error code or string that the quieter overloads fill.
 */
#include "platform/storage/AtomicFile.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::storage;
using platform::log::Level;
using testing_support::LogCapture;

namespace {

class AtomicFileTest : public storage_test::TempDirTest {};

TEST_F(AtomicFileTest, WritesExactBytesAndLeavesNoTempFile) {
    LogCapture log;
    static constexpr char kRaw[] = "binary\0data\n\xff\xfe end";
    // The length is given explicitly, less the terminator, because building the string from the
    // pointer alone would stop at the embedded zero after "binary".
    const std::string bytes(kRaw, sizeof kRaw - 1);
    auto file = m_Dir / "out.bin";
    ASSERT_TRUE(WriteFileAtomically(file, bytes));
    EXPECT_EQ(ReadRaw(file), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.bin"});
    EXPECT_EQ(log.Count(Level::Error), 0);
}

TEST_F(AtomicFileTest, ReplacesAnExistingFile) {
    auto file = m_Dir / "out.txt";
    // The old text is longer than the new, so a write in place without truncation would leave its
    // tail behind.
    WriteRaw(file, "old contents, longer than the new");
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadRaw(file), "new");
    // Empty contents are valid: the target becomes an empty file and is not removed.
    ASSERT_TRUE(WriteFileAtomically(file, ""));
    EXPECT_EQ(ReadRaw(file), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, MissingFolderFailsWithTheReasonLogged) {
    LogCapture log;
    auto file = m_Dir / "no-such-folder" / "out.txt";
    EXPECT_FALSE(WriteFileAtomically(file, "x"));
    EXPECT_TRUE(log.Contains(file.string(), Level::Error));
    EXPECT_TRUE(log.Contains("No such file or directory", Level::Error));
    // The missing folder is not created on the way.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTempAndKeepsTheTarget) {
    LogCapture log;
    // A folder in the way: the temp file is written, the rename over a folder fails.
    auto target = m_Dir / "target";
    std::filesystem::create_directory(target);
    WriteRaw(target / "inside.txt", "keep me");
    EXPECT_FALSE(WriteFileAtomically(target, "x"));
    EXPECT_TRUE(log.Contains(target.string(), Level::Error));
    EXPECT_TRUE(log.Contains("Is a directory", Level::Error));
    EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
    EXPECT_EQ(ReadRaw(target / "inside.txt"), "keep me");
}

TEST_F(AtomicFileTest, PathWithNoFileNameIsRefused) {
    LogCapture log;
    // Appending an empty path leaves a trailing separator, so the path has an empty filename even
    // though the folder exists.
    EXPECT_FALSE(WriteFileAtomically(m_Dir / "", "x"));
    EXPECT_TRUE(log.Contains("names no file", Level::Error));
}

TEST_F(AtomicFileTest, CrashBetweenWriteAndRenameLeavesTheOldFile) {
    auto file = m_Dir / "prefs.json";
    WriteRaw(file, "old");
    auto temp = WriteTemp(file, "new");
    ASSERT_TRUE(temp.has_value());
    // The "crash": no commit. The target is the old file; the temp sits next to it.
    EXPECT_EQ(ReadFile(file), std::optional<std::string>("old"));
    // The temp must share the target's folder: a rename cannot cross file systems, and only a
    // rename swaps the contents in one step.
    EXPECT_EQ(temp->parent_path(), m_Dir);
    EXPECT_TRUE(IsTempFileFor(temp->filename().string(), "prefs.json"));
    EXPECT_EQ(ReadRaw(*temp), "new");
    // Committing it later does what the whole write would have done.
    ASSERT_TRUE(CommitTemp(*temp, file));
    EXPECT_EQ(ReadRaw(file), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(AtomicFileTest, EachTempFileHasItsOwnName) {
    auto file = m_Dir / "a.json";
    auto first = WriteTemp(file, "1");
    auto second = WriteTemp(file, "2");
    ASSERT_TRUE(first && second);
    // Two pending writes to one target must not overwrite each other's temp.
    EXPECT_NE(*first, *second);
}

TEST_F(AtomicFileTest, RemoveLeftoverTempsRemovesOnlyThisTargetsTemps) {
    auto file = m_Dir / "prefs.json";
    ASSERT_TRUE(WriteTemp(file, "a"));
    ASSERT_TRUE(WriteTemp(file, "b"));
    ASSERT_TRUE(WriteTemp(m_Dir / "other.json", "c"));
    WriteRaw(file, "keep");
    // Shares the target's name as a prefix but lacks the temp suffix, so a sweep matching on the
    // prefix alone would delete it.
    WriteRaw(m_Dir / "prefs.json.corrupt-20240101T000000Z", "keep");
    EXPECT_EQ(RemoveLeftoverTemps(file), 2);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The numbers in a temp's name cannot be predicted, so it is checked by pattern. The fixed
    // indexes rely on Entries being sorted.
    EXPECT_TRUE(IsTempFileFor(entries[0], "other.json"));
    EXPECT_EQ(entries[1], "prefs.json");
    EXPECT_EQ(entries[2], "prefs.json.corrupt-20240101T000000Z");
    // A folder that does not exist simply has nothing to remove.
    EXPECT_EQ(RemoveLeftoverTemps(m_Dir / "missing-folder" / "x.json"), 0);
}

TEST(AtomicFileNames, TempNamesAreRecognised) {
    // A temp is named after its whole target, then ".tmp-" and two numbers joined by a dash.
    // Missing numbers, a longer target name such as "prefs.jsonx" or an empty target do not match.
    EXPECT_TRUE(IsTempFileFor("prefs.json.tmp-12-0", "prefs.json"));
    EXPECT_FALSE(IsTempFileFor("prefs.json", "prefs.json"));
    EXPECT_FALSE(IsTempFileFor("prefs.json.tmp-", "prefs.json"));
    EXPECT_FALSE(IsTempFileFor("prefs.jsonx.tmp-1-0", "prefs.json"));
    EXPECT_FALSE(IsTempFileFor("other.tmp-1-0", "prefs.json"));
    EXPECT_FALSE(IsTempFileFor(".tmp-1-0", ""));
}

TEST_F(AtomicFileTest, ReadFileOfAMissingFileIsQuiet) {
    LogCapture log;
    EXPECT_FALSE(ReadFile(m_Dir / "missing").has_value());
    // A missing file is an ordinary answer and is not logged; callers who need to tell it from
    // other failures use the overload with an error code.
    EXPECT_TRUE(log.Lines().empty());
    std::error_code error;
    EXPECT_FALSE(ReadFile(m_Dir / "missing", error).has_value());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST_F(AtomicFileTest, ReadFileOfAFolderLogsAnError) {
    LogCapture log;
    EXPECT_FALSE(ReadFile(m_Dir).has_value());
    EXPECT_TRUE(log.Contains(m_Dir.string(), Level::Error));
}

TEST_F(AtomicFileTest, ReadFileReadsLargeFilesWhole) {
    // The size, 307207 bytes, is no multiple of a power-of-two block, so the last read is a
    // partial one. The pattern repeats every 251 bytes, so a block that was skipped or read twice
    // would not match.
    std::string big(300 * 1024 + 7, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 251);
    WriteRaw(m_Dir / "big", big);
    EXPECT_EQ(ReadFile(m_Dir / "big"), std::optional<std::string>(big));
}

} // namespace

namespace {

class AtomicFileReadTest : public storage_test::TempDirTest {};

TEST_F(AtomicFileReadTest, OnlyRegularFilesUpToTheLimitAreRead) {
    // A FIFO with no writer would block an ordinary open for ever; a device may never end.
    auto fifo = m_Dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    auto big = m_Dir / "big";
    WriteRaw(big, std::string(2048, 'x'));
    struct Case {
        std::filesystem::path file;
        size_t limit;
        std::error_code error;
        const char* logged;
    };
    // The last case sets the limit one byte below the file's 2048; the read after the loop allows
    // exactly 2048 and succeeds, so the limit is inclusive.
    const Case cases[] = {
        {fifo, kDefaultReadLimit, make_error_code(ReadProblem::NotARegularFile), "it is a FIFO"},
        {"/dev/zero", kDefaultReadLimit, make_error_code(ReadProblem::NotARegularFile), "a character device"},
        {big, 2047, make_error_code(ReadProblem::TooLarge), "larger than the limit of 2047 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::error_code error;
        EXPECT_FALSE(ReadFile(c.file, error, c.limit));
        EXPECT_EQ(error, c.error);
        // Capturing starts after the first read, so the message has to come from the overload
        // without an error code.
        LogCapture log;
        EXPECT_FALSE(ReadFile(c.file, c.limit));
        EXPECT_TRUE(log.Contains(c.logged, Level::Error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains(c.file.string(), Level::Error));
    }
    EXPECT_EQ(ReadFile(big, 2048), std::optional<std::string>(std::string(2048, 'x')));
}

TEST_F(AtomicFileReadTest, AQuietWriteSaysWhyItFailed) {
    LogCapture log;
    std::string failure;
    EXPECT_FALSE(WriteFileAtomically(m_Dir / "no-such-folder" / "x", "x", failure));
    EXPECT_NE(failure.find("no-such-folder/x"), std::string::npos);
    EXPECT_NE(failure.find("No such file or directory"), std::string::npos);
    // This overload hands the reason to the caller's string, so nothing may reach the log as well.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AtomicFileReadTest, TheFolderSweepRemovesEveryTargetsTempsAndNothingElse) {
    ASSERT_TRUE(WriteTemp(m_Dir / "player", "a"));
    ASSERT_TRUE(WriteTemp(m_Dir / "player.data", "b"));
    // Near misses that must survive: no numbers at all, the second or the first number missing,
    // and a letter after the second.
    for (const char* keep :
         {"player", "league.tmp-", "x.tmp-1-", "x.tmp--1", "x.tmp-1-2z", "analytics.jsonl"})
        WriteRaw(m_Dir / keep, "keep");
    // Given only the folder, the sweep takes the temps of both "player" and "player.data".
    EXPECT_EQ(RemoveLeftoverTempsIn(m_Dir), 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"analytics.jsonl", "league.tmp-", "player", "x.tmp--1",
                                                   "x.tmp-1-", "x.tmp-1-2z"}));
    EXPECT_TRUE(IsTempFileName("preferences.json.tmp-12-0"));
    // Nothing stands before the suffix, so there is no target it could belong to.
    EXPECT_FALSE(IsTempFileName(".tmp-12-0"));
}

} // namespace
