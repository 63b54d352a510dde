// The real game on a broken copy of its content, one row per missing piece: each start ends at
// once with exit status 1 and a message naming what is missing, and never stalls. A second
// copy of the game on a data folder in use says so and exits 1 too.
#include "platform/storage/DataFolderLock.h"
#include "tests/support/Headless.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the game headless with `content` as its content folder; a stall is cut off by `timeout`.
Outcome RunGame(const fs::path& content, const fs::path& data, const std::string& extra = {}) {
    std::string command = "ORDWYN_CONTENT_DIR='" + content.string() +
                          "' timeout 120 '" ORDWYN_GAME_BINARY "' --headless --frames 3000 --data-dir '" +
                          data.string() + "' " + extra + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), got);
    int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The last line the game printed about the failure ("ordwyn: ...").
std::string FailureLine(const std::string& output) {
    std::string found;
    size_t at = 0;
    while ((at = output.find("\nordwyn: ", at)) != std::string::npos) {
        size_t end = output.find('\n', at + 1);
        found = output.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at += 1;
    }
    return found;
}

struct BrokenContent {
    const char* name;
    const char* file;     // under the content copy
    const char* replace;  // written in its place; null: the file is removed
    const char* expected; // a part of the failure line
};

// The boot scene with its installer twice: the second one's bindings clash, an exception.
std::string TwoBootInstallers() {
    std::ifstream in(ORDWYN_SOURCE_DIR "/content/templates/Scenes/Boot.json");
    nlohmann::json boot = nlohmann::json::parse(in);
    boot["components"].push_back(boot["components"][0]);
    return boot.dump();
}

void PrintTo(const BrokenContent& c, std::ostream* out) {
    *out << c.name;
}

const std::string kTwoBootInstallers = TwoBootInstallers();

class BrokenStartTest : public testing::TestWithParam<BrokenContent> {
protected:
    void SetUp() override { fs::copy(ORDWYN_SOURCE_DIR "/content", content, fs::copy_options::recursive); }
    testing_support::TempDir scratch;
    fs::path content = scratch.Path() / "content";
    fs::path data = scratch.Path() / "data";
};

TEST_P(BrokenStartTest, EndsAtOnceNamingWhatIsMissing) {
    const BrokenContent& broken = GetParam();
    fs::remove(content / broken.file);
    if (broken.replace) std::ofstream(content / broken.file) << broken.replace;
    Outcome run = RunGame(content, data);
    EXPECT_EQ(run.status, 1) << run.output;
    std::string line = FailureLine(run.output);
    EXPECT_NE(line.find(broken.expected), std::string::npos) << line << "\n" << run.output;
    EXPECT_EQ(line.find("not reached within"), std::string::npos) << "found by its cause, not by waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenStartTest,
    testing::Values(
        BrokenContent{"PreloadScene", "templates/Scenes/Preload.json", nullptr,
                      "content/templates/Scenes/Preload.json"},
        BrokenContent{"BootScene", "templates/Scenes/Boot.json", nullptr,
                      "content/templates/Scenes/Boot.json"},
        BrokenContent{"GameScene", "templates/Scenes/Game.json", nullptr,
                      "content/templates/Scenes/Game.json"},
        BrokenContent{"CastleScene", "templates/Scenes/CastleScene.json", nullptr,
                      "content/templates/Scenes/CastleScene.json"},
        BrokenContent{"CastleSceneMain", "templates/Scenes/CastleSceneMain.json", nullptr,
                      "content/templates/Scenes/CastleSceneMain.json"},
        BrokenContent{"DamagedGameScene", "templates/Scenes/Game.json", "{\"objects\": [",
                      "'Game' did not load (content/templates/Scenes/Game.json): malformed JSON"},
        BrokenContent{"ExceptionDuringBoot", "templates/Scenes/Boot.json", kTwoBootInstallers.c_str(),
                      "the start failed on an error: [Injection]"},
        BrokenContent{"ProjectInstaller", "templates/ProjectInstaller.json", nullptr,
                      "content/templates/ProjectInstaller.json"},
        BrokenContent{"CurrencyAsset", "data/Currencies/gem.json", nullptr, "Currencies/gem.json"},
        BrokenContent{"UiSettings", "data/UISettings.json", nullptr, "UISettings.json"},
        BrokenContent{"ProductsSettings", "settings/Products.json", nullptr, "settings/Products.json"},
        BrokenContent{"RemoteItemsSettings", "settings/RemoteItems.json", nullptr,
                      "settings/RemoteItems.json"},
        BrokenContent{"NicknamesSettings", "settings/Nicknames.txt", nullptr, "settings/Nicknames.txt"},
        BrokenContent{"PhysicsSettings", "settings/Physics2DSettings.json", nullptr,
                      "settings/Physics2DSettings.json"}),
    [](const testing::TestParamInfo<BrokenContent>& c) { return std::string(c.param.name); });

TEST(BrokenStart, NoContentFolderAtAll) {
    testing_support::TempDir scratch;
    Outcome run = RunGame(scratch.Path() / "no-content", scratch.Path() / "data");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(FailureLine(run.output)
                  .find("the content folder '" + (scratch.Path() / "no-content").string() + "' is missing"),
              std::string::npos)
        << run.output;
}

TEST(BrokenStart, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesIt) {
    testing_support::TempDir scratch;
    const fs::path data = scratch.Path() / "data";
    fs::create_directories(data);
    // This test is the first copy: it holds the folder's lock.
    auto lock = platform::storage::DataFolderLock::Acquire(data);
    ASSERT_EQ(lock.Result(), platform::storage::DataFolderLock::Outcome::Held);
    Outcome run = RunGame(ORDWYN_SOURCE_DIR "/content", data);
    EXPECT_EQ(run.status, 1) << run.output;
    std::string line = FailureLine(run.output);
    EXPECT_NE(line.find("another copy of the game is using the data folder"), std::string::npos)
        << run.output;
    EXPECT_NE(line.find("process " + std::to_string(::getpid())), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(data / "preferences.json")) << "the second copy wrote nothing";
}

} // namespace
