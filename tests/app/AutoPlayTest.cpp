// Self-play from the command line: levels play to a result and each result is one line.
#include "app/GameStart.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <regex>
#include <sstream>
#include <string>

namespace {

class AutoPlayTest : public app_test::WholeGameTest {
protected:
    // One seeded level from a fresh start: its result line, or what was printed without one.
    std::string PlaySeededLevel(bool drawing) {
        platform::Random::LockSeed(20261227);
        QvPlayerData::set_levelIndex(0);
        Engine().Service<platform::render::Renderer>().SetDrawing(drawing);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 1;
        testing::internal::CaptureStdout();
        if (!app::StartGame(Engine(), options)) {
            testing::internal::GetCapturedStdout();
            return "no start";
        }
        for (int frame = 0; frame < 60 * 120 && !Engine().QuitRequested(); ++frame)
            Step();
        std::istringstream out(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(out, line);)
            if (line.starts_with("level ")) return line;
        return "no result";
    }
};

TEST_F(AutoPlayTest, ALevelPlaysToAResultLineAndTheGameQuits) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    for (int frame = 0; frame < 60 * 120 && !Engine().QuitRequested(); ++frame)
        Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine().QuitRequested()) << "no level finished in two minutes of game time";
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(^level 0 (won|lost) good=\d+ bad=\d+ seconds=\d+\.\d)")))
        << out;
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(memory after level 1: rss \d+\.\d MB peak \d+\.\d MB)")))
        << out;
    EXPECT_TRUE(std::regex_search(
        out,
        std::regex(R"(played \d+\.\d game seconds in \d+\.\d\d wall seconds \(\d+\.\dx real time\)\n$)")))
        << out;
}

// Between levels the flow shows the upgrade screen: self-play goes on from it as a player does.
TEST_F(AutoPlayTest, TheNextLevelFollowsPastTheUpgradeScreen) {
    platform::Random::LockSeed(3);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    for (int frame = 0; frame < 60 * 240 && !Engine().QuitRequested(); ++frame)
        Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine().QuitRequested()) << "two levels did not finish in four minutes of game time\n"
                                          << out;
    int results = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, std::regex(R"(^level \d+ (won|lost) )"))) ++results;
    EXPECT_EQ(results, 2) << out;
}

// Headless runs draw nothing; what is played must not depend on it, frame for frame.
TEST_F(AutoPlayTest, ASeededLevelPlaysTheSameWhetherDrawnOrNot) {
    const std::string drawn = PlaySeededLevel(true);
    ASSERT_TRUE(drawn.starts_with("level 0 ")) << drawn;
    TearDown();
    SetUp();
    EXPECT_EQ(PlaySeededLevel(false), drawn);
}

} // namespace

// With --survival self-play enters survival from the menu, takes a boost and plays survival
// levels, one line each under its survival level; a lost run ends with its score and another
// run starts.
TEST_F(AutoPlayTest, SurvivalLevelsPlayToResultLinesAndARunEndsWithItsScore) {
    platform::Random::LockSeed(5);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.survival = true;
    options.levels = 3;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    for (int frame = 0; frame < 60 * 360 && !Engine().QuitRequested(); ++frame)
        Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine().QuitRequested()) << "three survival levels did not finish in six minutes\n" << out;
    int results = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line,
                              std::regex(R"(^level [1-9]\d* (won|lost) good=\d+ bad=\d+ seconds=\d+\.\d)")))
            ++results;
    EXPECT_EQ(results, 3) << out;
    // A lost level with no charge or revive left ends the run; three won levels end none.
    if (std::regex_search(out, std::regex(R"(^level \d+ lost)", std::regex::multiline))) {
        EXPECT_TRUE(std::regex_search(out, std::regex(R"(survival run ended level=\d+ score=\d+ best=\d+)")))
            << out;
    }
    EXPECT_TRUE(logs.Contains("Survival: a run starts at survival level 1")) << out;
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}
