/*
 * Checks how PackagedAssets finds its root and reads, tests for and copies the read-only files
 * under it. The root is static state: SetRoot wins over ORDWYN_CONTENT_DIR, which wins over the
 * content folder in the source tree. Asset paths are judged as text before use, so a refused path
 * gives an error even from Exists, while a path that is merely missing is an error only when read
 * or copied. The fixture builds a small root in the temp folder and clears the setting afterwards.
 */
#include "platform/storage/PackagedAssets.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace platform::storage;
using platform::log::Level;
using storage_test::ScopedEnv;
using testing_support::LogCapture;

namespace {

class PackagedAssetsTest : public storage_test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(m_Dir / "content" / "data");
        WriteRaw(m_Dir / "content" / "data" / "units.json", R"({"units": []})");
        // The length is given because the first byte is zero; as a C string the blob would be
        // empty.
        WriteRaw(m_Dir / "content" / "blob.bin", std::string("\0\x01\xff", 3));
        // Sits one level above the root, so "../secret.txt" names a real file and its refusal
        // cannot be mistaken for a missing asset.
        WriteRaw(m_Dir / "secret.txt", "outside the root");
        PackagedAssets::SetRoot(m_Dir / "content");
    }
    void TearDown() override {
        PackagedAssets::SetRoot({});
        TempDirTest::TearDown();
    }
};

TEST_F(PackagedAssetsTest, DefaultRootIsTheRepoContentFolder) {
    // Unset, so that the environment of the machine running the tests cannot decide the result.
    ScopedEnv env("ORDWYN_CONTENT_DIR", std::nullopt);
    PackagedAssets::SetRoot({});
    EXPECT_EQ(PackagedAssets::Root(), std::filesystem::path(ORDWYN_SOURCE_DIR "/content"));
    EXPECT_TRUE(std::filesystem::is_directory(PackagedAssets::Root()));
}

TEST_F(PackagedAssetsTest, TheEnvironmentVariableOverridesTheDefaultAndSetRootOverridesBoth) {
    ScopedEnv env("ORDWYN_CONTENT_DIR", (m_Dir / "from-env").string());
    // The root from SetUp has to go first, or the variable is never looked at.
    PackagedAssets::SetRoot({});
    // The folder was never created: Root() reports the choice without requiring it to exist.
    EXPECT_EQ(PackagedAssets::Root(), m_Dir / "from-env");
    PackagedAssets::SetRoot(m_Dir / "content");
    EXPECT_EQ(PackagedAssets::Root(), m_Dir / "content");
    {
        ScopedEnv empty("ORDWYN_CONTENT_DIR", "");
        PackagedAssets::SetRoot({});
        EXPECT_EQ(PackagedAssets::Root(), std::filesystem::path(ORDWYN_SOURCE_DIR "/content"));
    }
}

TEST_F(PackagedAssetsTest, ReadsAssetsByRelativePath) {
    LogCapture log;
    EXPECT_TRUE(PackagedAssets::Exists("data/units.json"));
    EXPECT_TRUE(PackagedAssets::Exists("./data/units.json"));
    // Exists means a file that can be read, so a folder does not count.
    EXPECT_FALSE(PackagedAssets::Exists("data"));
    EXPECT_FALSE(PackagedAssets::Exists("data/missing.json"));
    EXPECT_EQ(PackagedAssets::ReadText("data/units.json"), std::optional<std::string>(R"({"units": []})"));
    EXPECT_EQ(PackagedAssets::ReadBytes("blob.bin"),
              (std::optional<std::vector<std::uint8_t>>({0x00, 0x01, 0xff})));
    // Asking Exists about a missing asset is a normal question and logs nothing.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PackagedAssetsTest, AMissingAssetIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_FALSE(PackagedAssets::ReadText("data/missing.json").has_value());
    EXPECT_TRUE(log.Contains("data/missing.json", Level::Error));
    // A folder fails like a missing file and adds the second error.
    EXPECT_FALSE(PackagedAssets::ReadBytes("data").has_value());
    EXPECT_EQ(log.Count(Level::Error), 2);
}

TEST_F(PackagedAssetsTest, CopyToWritesAWorkingCopyAtomically) {
    auto destination = m_Dir / "out" / "units.json";
    std::filesystem::create_directory(m_Dir / "out");
    // An older file at the destination shows that the copy replaces it.
    WriteRaw(destination, "stale");
    ASSERT_TRUE(PackagedAssets::CopyTo("data/units.json", destination));
    EXPECT_EQ(ReadRaw(destination), R"({"units": []})");
    // Nothing but the finished copy remains, so no temporary file was left beside it.
    EXPECT_EQ(Entries(m_Dir / "out"), std::vector<std::string>{"units.json"});

    LogCapture log;
    EXPECT_FALSE(PackagedAssets::CopyTo("data/missing.json", m_Dir / "out" / "missing.json"));
    EXPECT_TRUE(log.Contains("data/missing.json", Level::Error));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "out" / "missing.json"));
    EXPECT_FALSE(PackagedAssets::CopyTo("../secret.txt", m_Dir / "out" / "secret.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "out" / "secret.txt"));
}

TEST_F(PackagedAssetsTest, RefusesPathsThatEscapeTheRoot) {
    const std::string secret = (m_Dir / "secret.txt").string();
    // Any ".." part is refused, even in "data/../units.json", which would stay inside the root.
    // The NUL case is 15 + 1 + 4 = 20 bytes long; code that stopped at the NUL would open the real
    // data/units.json.
    const std::vector<std::string> bad{"",
                                       secret,
                                       "/etc/passwd",
                                       "..",
                                       "../secret.txt",
                                       "data/../../secret.txt",
                                       "data/..",
                                       "data/../units.json",
                                       "..\\secret.txt",
                                       "data\\units.json",
                                       std::string("data/units.json\0.png", 20),
                                       "file://" + secret,
                                       "file:///etc/passwd",
                                       "jar:file:///app.apk!/assets/data/units.json"};
    for (const auto& path : bad) {
        LogCapture log;
        EXPECT_FALSE(PackagedAssets::Exists(path)) << path;
        EXPECT_FALSE(PackagedAssets::ReadText(path).has_value()) << path;
        EXPECT_FALSE(PackagedAssets::ReadBytes(path).has_value()) << path;
        // One error from each of the three calls.
        EXPECT_EQ(log.Count(Level::Error), 3) << path;
        EXPECT_TRUE(log.Contains("Refused the asset path", Level::Error)) << path;
    }
}

// Needs no fixture: ProblemWithPath looks at the text alone, so none of these files has to exist.
// No value means no problem.
TEST(PackagedAssetsPaths, NamesThatOnlyLookOddAreFine) {
    for (const char* path :
         {"a", "data/units.json", "...", "a..b/c", "dir/.hidden", "./x", "a//b", "héros/😀.png"})
        EXPECT_FALSE(PackagedAssets::ProblemWithPath(path).has_value()) << path;
}

} // namespace
