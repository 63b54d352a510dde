/*
 * Pins down how DataFolder picks, creates and guards the folder for the game's data: a path given
 * to SetPath wins, then XDG_DATA_HOME, then HOME. SetPath is static, so what one test sets would
 * reach the next unless it were cleared. Path() creates the folder on use and still returns it
 * when that fails, while FilePath joins one plain file name to it and refuses the rest. Results
 * are read from the returned paths, the disk and the captured log.
 */
#include "platform/storage/DataFolder.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace platform::storage;
using platform::log::Level;
using storage_test::ScopedEnv;
using testing_support::LogCapture;

namespace {

// Every test points the folder somewhere under its temp folder, and puts it back afterwards;
// nothing here may touch the real home folder.
class DataFolderTest : public storage_test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Only the path is set here; "data" does not exist yet, so tests can watch it being
        // created.
        DataFolder::SetPath(m_Dir / "data");
    }
    void TearDown() override {
        // An empty path drops the override, and the default applies again.
        DataFolder::SetPath({});
        TempDirTest::TearDown();
    }
};

TEST_F(DataFolderTest, DefaultIsUnderXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg-data");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/srv/xdg-data/ordwyn"));
}

TEST_F(DataFolderTest, DefaultFallsBackToHomeWithoutXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/player/.local/share/ordwyn"));
}

TEST_F(DataFolderTest, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
    ScopedEnv home("HOME", "/home/player");
    {
        // Set but empty counts the same as unset.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/player/.local/share/ordwyn"));
    }
    {
        // A relative value would tie the data folder to the working folder, so it is passed over
        // and HOME decides.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/player/.local/share/ordwyn"));
    }
}

TEST_F(DataFolderTest, WithoutSetPathTheDefaultIsUsedAndCreated) {
    ScopedEnv xdg("XDG_DATA_HOME", (m_Dir / "xdg").string());
    // Clears the path from SetUp, which would otherwise hide the default.
    DataFolder::SetPath({});
    EXPECT_EQ(DataFolder::Path(), m_Dir / "xdg" / "ordwyn");
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "xdg" / "ordwyn"));
}

TEST_F(DataFolderTest, SetPathOverridesTheDefaultAndIsCreatedOnFirstUse) {
    ScopedEnv xdg("XDG_DATA_HOME", (m_Dir / "xdg").string());
    DataFolder::SetPath(m_Dir / "custom" / "nested");
    // SetPath touches nothing on disk; Path() below creates both missing levels.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "custom"));
    EXPECT_EQ(DataFolder::Path(), m_Dir / "custom" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "custom" / "nested"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "xdg"));
}

TEST_F(DataFolderTest, ARelativeSetPathIsMadeAbsoluteAtOnce) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir);
    DataFolder::SetPath("relative");
    // Restored before Path() is called, so the result can lie under m_Dir only if SetPath resolved
    // it there and then.
    std::filesystem::current_path(previous);
    // A later change of working folder does not move the data folder.
    EXPECT_EQ(DataFolder::Path(), m_Dir / "relative");
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "relative"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedIsAnError) {
    // A plain file where a parent folder is needed makes creation fail for any user, root
    // included, which removed permissions would not.
    WriteRaw(m_Dir / "file", "in the way");
    auto blocked = m_Dir / "file" / "data";
    DataFolder::SetPath(blocked);
    LogCapture log;
    EXPECT_EQ(DataFolder::Path(), blocked);
    EXPECT_TRUE(log.Contains(blocked.string(), Level::Error));
    // Logged once, not on every use.
    (void)DataFolder::Path();
    (void)DataFolder::FilePath("save");
    EXPECT_EQ(log.Count(Level::Error), 1);
}

TEST_F(DataFolderTest, FilePathJoinsASafeName) {
    LogCapture log;
    // Dots are refused only as the whole names "." and ".."; "..." and "a..b" are ordinary names.
    for (std::string name : {"save.json", "player", "slot 1", "héros.dat", ".hidden", "...", "a..b"}) {
        auto path = DataFolder::FilePath(name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_EQ(*path, m_Dir / "data" / name);
        EXPECT_EQ(path->parent_path(), m_Dir / "data");
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / "data"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderTest, FilePathRefusesNamesThatCouldEscape) {
    // The NUL case needs its length (3 + 1 + 4 = 8): built from a plain C string it would end at
    // "nul", a good name.
    const std::vector<std::string> bad{"",
                                       ".",
                                       "..",
                                       "/etc/passwd",
                                       "/",
                                       "../escape",
                                       "a/../../escape",
                                       "sub/file",
                                       "trailing/",
                                       "..\\escape",
                                       "back\\slash",
                                       std::string("nul\0name", 8),
                                       std::string(256, 'n')};
    for (const auto& name : bad) {
        LogCapture log;
        EXPECT_FALSE(DataFolder::FilePath(name).has_value()) << name;
        EXPECT_EQ(log.Count(Level::Error), 1) << name;
        EXPECT_TRUE(log.Contains("Refused the data file name", Level::Error)) << name;
    }
    // 255 bytes is the longest name accepted; the list above holds one of 256.
    EXPECT_TRUE(DataFolder::FilePath(std::string(255, 'n')).has_value());
}

} // namespace
