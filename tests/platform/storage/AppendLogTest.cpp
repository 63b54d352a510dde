// The append-only lines file: a torn last line is cut off when the file is opened, lines wait in
// memory (in order, a bounded number) while the file cannot be written, and the failure and the
// recovery are each said once.
#include "platform/storage/AppendLog.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <sstream>

using namespace platform::storage;
using platform::log::Level;
using testing_support::LogCapture;

namespace {

class AppendLogTest : public storage_test::TempDirTest {
protected:
    // getline also returns a last line that has no newline, so this cannot show whether the file
    // ends properly; tests that care compare the raw text.
    std::vector<std::string> Lines(const std::filesystem::path& file) const {
        std::istringstream in(ReadRaw(file));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(AppendLogTest, ATornLastLineIsCutOffWhenOpened) {
    struct Case {
        const char* before;
        const char* after; // once one line is appended
        bool warned;
    };
    // A line counts as whole only if it ends in a newline. "a\nb\nc-torn" is cut back to "a\nb\n"
    // before "new" is added, and a file holding nothing but a torn line starts again from empty.
    const Case cases[] = {
        {"", "new\n", false},
        {"a\nb\n", "a\nb\nnew\n", false},
        {"a\nb\nc-torn", "a\nb\nnew\n", true},
        {"only-torn", "new\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        auto file = m_Dir / "log.jsonl";
        WriteRaw(file, c.before);
        LogCapture log;
        {
            AppendLog out("Test lines");
            out.SetFile(file);
            EXPECT_TRUE(out.Append("new", 0));
        }
        EXPECT_EQ(ReadRaw(file), c.after);
        EXPECT_EQ(log.Contains("ended in a line cut short", Level::Warning), c.warned);
    }
}

TEST_F(AppendLogTest, LinesWaitInOrderWhileTheFileCannotBeWrittenAndTheOldestGoBeyondTheBound) {
    auto folder = m_Dir / "blocked";
    // A regular file where a folder is needed makes opening anything beneath it fail, whatever the
    // user's permissions.
    WriteRaw(folder, "a file where the folder should be");
    LogCapture log;
    AppendLog out("Test lines");
    out.SetFile(folder / "log.jsonl");
    const size_t total = AppendLog::kMaxPending + 5;
    for (size_t i = 0; i < total; ++i)
        EXPECT_FALSE(out.Append(std::to_string(i), static_cast<double>(i)));
    EXPECT_EQ(out.Pending(), AppendLog::kMaxPending);
    EXPECT_EQ(out.Dropped(), 5);
    // The loop's clock advances a second per line, yet the failure is reported once and not again
    // for later lines.
    EXPECT_EQ(log.Count(Level::Error), 1);
    EXPECT_TRUE(
        log.Contains("Test lines cannot be written to '" + (folder / "log.jsonl").string(), Level::Error));

    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(out.Flush(static_cast<double>(total)));
    auto lines = Lines(folder / "log.jsonl");
    ASSERT_EQ(lines.size(), AppendLog::kMaxPending);
    // Lines "0" to "4" were dropped to make room, so the oldest one left is "5".
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(total - 1));
    EXPECT_EQ(log.Count(Level::Warning), 1);
    EXPECT_TRUE(log.Contains("5 older line(s) did not fit in memory and are lost", Level::Warning));
}

TEST_F(AppendLogTest, AFailingFileIsRetriedOnlyAfterItsDelay) {
    auto folder = m_Dir / "later";
    AppendLog out("Test lines");
    out.SetFile(folder / "x" / "log.jsonl");
    WriteRaw(folder, "in the way");
    LogCapture log;
    EXPECT_FALSE(out.Append("1", 10.0));
    std::filesystem::remove(folder);
    // The obstacle is gone by now, so only the waiting time can explain the failure. The line is
    // kept, not lost.
    EXPECT_FALSE(out.Append("2", 10.5)) << "before the delay: not tried";
    // One second after the failure the file is tried again. This creates the missing folders and
    // writes the waiting lines before the new one.
    EXPECT_TRUE(out.Append("3", 11.0));
    EXPECT_EQ(Lines(folder / "x" / "log.jsonl"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(AppendLogTest, LinesThatCannotBeWrittenAtAllAreCountedWhenItGoes) {
    // Declared outside the block so that it is still capturing when the log's destructor reports
    // the unwritten lines.
    LogCapture log;
    {
        AppendLog out("Test lines");
        out.SetFile("/proc/no-such-place/log.jsonl");
        out.Append("1", 0);
        out.Append("2", 0);
    }
    EXPECT_TRUE(log.Contains("Test lines: 2 line(s) could not be written", Level::Error));
}

} // namespace
