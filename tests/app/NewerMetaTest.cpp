// The newer meta played whole, headless: self-play goes from level to level through the raid,
// the level-finished screen and the home tab, and the game shuts down cleanly from any of them
// (the castle's screens let go of the castle scope's objects before that scope is torn down).
#include "app/GameStart.h"
#include "framework/di/ProjectContext.h"
#include "platform/core/Random.h"
#include "shell/boot/MetaServices.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

class NewerMetaTest : public app_test::WholeGameTest {
protected:
    app::Options NewerMeta(int levels) {
        const std::filesystem::path config = DataDir() / "newer_meta.json";
        std::ofstream(config)
            << R"({"Enabled": true, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}})";
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = levels;
        options.configFile = config.string();
        return options;
    }
};

TEST_F(NewerMetaTest, SelfPlayGoesOnThroughThreeLevelsEachWithItsResultLine) {
    platform::Random::LockSeed(1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app::StartGame(Engine(), NewerMeta(3)));
    for (int frame = 0; frame < 60 * 360 && !Engine().QuitRequested(); ++frame)
        Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine().QuitRequested()) << "three levels did not finish in six minutes\n" << out;
    std::vector<int> levels;
    std::istringstream lines(out);
    const std::regex result(R"(^level (\d+) (won|lost) good=\d+ bad=\d+ seconds=\d+\.\d coins=\d+$)");
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_match(line, m, result)) levels.push_back(std::stoi(m[1]));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2})) << out;
    EXPECT_TRUE(logs.Contains("GameFSM: LevelFinishedStateZun -> CheckChestOpenState")) << out;
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

// Quitting from the home tab with the castle open: every scene is disabled before any scope is
// torn down, so the castle's HUD, markers and onboarding pointer and the upgrade buttons drop
// their listeners on the castle's managers and the player model while those still stand.
TEST_F(NewerMetaTest, QuittingFromTheHomeTabWithTheCastleOpenFreesNothingTwice) {
    platform::Random::LockSeed(1);
    QvPlayerData::set_levelIndex(3);
    app::Options options = NewerMeta(1);
    options.autoplay = false;
    options.levels.reset();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    ASSERT_TRUE(StepUntil(
        [&] {
            return container.Has<Game::Flow::GameFSM>() &&
                   dynamic_cast<Game::Flow::MenuZunMetaState*>(
                       container.Get<Game::Flow::GameFSM>().CurrentState());
        },
        30))
        << "the home tab did not open";
    StepSeconds(2); // the castle opens once its scene has composed
    EXPECT_TRUE(container.Has<Castle::ICastleManager>()) << "the castle scene did not compose";
    TearDown(); // under the sanitizer a listener removed from a freed model ends the program here
    SUCCEED();
}

} // namespace
