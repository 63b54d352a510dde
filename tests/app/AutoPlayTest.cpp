// Self-play from the command line: levels play to a result and each result is one line.
#include "app/GameStart.h"
#include "tests/app/WholeGameTest.h"

#include <regex>
#include <string>

namespace {

class AutoPlayTest : public app_test::WholeGameTest {};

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
}

} // namespace
