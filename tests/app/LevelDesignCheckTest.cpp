// The level-design check: each of the first twenty catalogue levels is played from a fresh save
// along a planned good route (better gates, clear of hazards) and a bad one (worse gates, through
// the middle; standing still where there is no gate). The good route must win; the bad one must
// lose or bring a smaller crowd to the final battle. One line per level shows both results.
#include "app/AutoPlay.h"
#include "app/DesignRoute.h"
#include "app/GameStart.h"
#include "level/run/RunPlayerDataHost.h"
#include "platform/core/Random.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct RouteResult {
    bool finished = false;
    bool won = false;
    int left = 0;     // own units at the end
    int atFinal = 0;  // own units when the final battle began
    int enemies = 0;  // the final zone's enemies
    std::string line; // the result line, or what was printed without one
};

class LevelDesignCheck : public app_test::WholeGameTest, public testing::WithParamInterface<int> {
protected:
    RouteResult Play(int level, app::DesignRoute route) {
        platform::Random::LockSeed(20261227 + level);
        QvPlayerData::set_levelIndex(level);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 1;
        RouteResult result;
        testing::internal::CaptureStdout();
        if (!app::StartGame(Engine(), options)) {
            result.line = "no start: " + testing::internal::GetCapturedStdout();
            return result;
        }
        // Self-play only reports the result: the route plays, as a player would.
        Level::RunPlayerDataHost::SetSelfPlaying(false);
        app::StartDesignRoute(Engine(), route);
        // Four minutes of game time: a level takes about one.
        for (int frame = 0; frame < 60 * 240 && !Engine().QuitRequested(); ++frame)
            Step();
        result.atFinal = app::DesignRouteAtFinalBattle().crowd;
        result.enemies = app::DesignRouteAtFinalBattle().enemies;
        app::StopDesignRoute();
        const std::string out = testing::internal::GetCapturedStdout();
        static const std::regex line(R"(level \d+ (won|lost) good=(\d+) bad=\d+ seconds=[\d.]+[^\n]*)");
        std::smatch m;
        if (std::regex_search(out, m, line)) {
            result.finished = true;
            result.won = m[1] == "won";
            result.left = std::stoi(m[2]);
            result.line = m[0];
        } else {
            result.line = "no result in four minutes";
        }
        return result;
    }
};

TEST_P(LevelDesignCheck, TheGoodRouteWinsAndTheBadOneBringsLess) {
    const int level = GetParam();
    const RouteResult good = Play(level, app::DesignRoute::Good);
    TearDown();
    SetUp();
    const RouteResult bad = Play(level, app::DesignRoute::Bad);
    auto describe = [](const RouteResult& r) {
        char text[112];
        std::snprintf(text, sizeof text, "%-4s %3d against %3d at the final battle, %3d left",
                      !r.finished ? "none"
                      : r.won     ? "won"
                                  : "lost",
                      r.atFinal, r.enemies, r.left);
        return std::string(text);
    };
    std::printf("design check level %2d | good route: %s | bad route: %s\n", level + 1,
                describe(good).c_str(), describe(bad).c_str());
    std::fflush(stdout);
    EXPECT_TRUE(good.won) << "level " << level + 1 << " good route: " << good.line;
    // The first level is the digging lesson: its lane is open, so standing still gets through.
    if (level == 0) return;
    EXPECT_TRUE(!bad.won || bad.atFinal < good.atFinal)
        << "level " << level + 1 << ": the bad route won with as large a crowd at the final battle ("
        << bad.atFinal << " against " << good.atFinal << ")";
}

INSTANTIATE_TEST_SUITE_P(FirstTwentyLevels, LevelDesignCheck, testing::Range(0, 20),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param + 1);
                         });

} // namespace
