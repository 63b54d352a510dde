#include "app/AutoPlay.h"

#include "level/build/LevelManager.h"
#include "level/course/CoinManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunPlayerDataHost.h"
#include "level/run/RunViews.h"
#include "original/survival/SurvivalGameOverScreen.h"
#include "original/survival/SurvivalScreen.h"
#include "shell/player/QvPlayerData.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace app {

namespace {

// The process's resident and peak resident memory in MB from /proc (0 where unknown).
std::pair<double, double> ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double rss = 0, peak = 0;
    while (status >> key) {
        double kb = 0;
        if (key == "VmRSS:" && status >> kb) rss = kb / 1024;
        if (key == "VmHWM:" && status >> kb) peak = kb / 1024;
    }
    return {rss, peak};
}

bool g_ShotDue = false;
bool g_ShotTaken = false;
double g_ShotAt = 0;
platform::Engine* g_Engine = nullptr;

struct Reporter {
    platform::Engine* engine = nullptr;
    std::optional<int> levelsToPlay;
    bool survival = false;
    bool levelSeen = false;
    bool runEndReported = false;
    int finished = 0;
    double shotAfter = 0;
    platform::Handle<QvGameManager> watched;
    int loadedToken = 0, wonToken = 0, lostToken = 0;
    int levelIndex = 0;
    double startedAt = 0;
    bool reported = true; // nothing to report before the first level loads
    bool pendingLoss = false;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    bool started = false; // the level was played, not only built (a build can follow a build)
    // The newer meta ends a won level with a raid, not the level-completed event: the level is
    // reported as won once the raid has handed it on.
    bool raiding = false;

    void Watch() {
        QvGameManager* run = QvGameManager::Instance();
        if (run && run->state == GameState::game) started = true;
        if (run && run->state == GameState::raiding)
            raiding = true;
        else if (raiding && run)
            RaidEnded();
        if (pendingLoss && run) {
            // A loss is final once no revive offer holds it open, nor the revive's video; a taken
            // revive plays on.
            if (run->state == GameState::game)
                pendingLoss = false;
            else if (!Level::IRunViews::Get().IsShown(Level::RunView::ReviveScreen) && !run->paused)
                Report(false);
        }
        // After the loss's line, so a run's end reads after its last level.
        if (survival && run) WatchSurvival(*run);
        if (run == watched.Get()) return;
        watched = platform::Handle<QvGameManager>(run);
        if (!run) return;
        loadedToken = run->onLevelLoaded.Add([this] { Loaded(); });
        wonToken = run->onLevelCompleted.Add([this] { Report(true); });
        lostToken = run->onGameOver.Add([this] { pendingLoss = !reported; });
        run->onFinalBattleStart.Add([this] {
            if (!levelsToPlay || finished + 1 >= *levelsToPlay) {
                g_ShotDue = !g_ShotTaken;
                g_ShotAt = engine->GetTime().TimeSinceStart() + shotAfter;
            }
        });
    }
    void WatchSurvival(QvGameManager& run) {
        // Into survival from the menu once a level stands, and again after a run has ended.
        const bool inMenu = run.state == GameState::mainMenu || run.state == GameState::upgrade;
        Original::SurvivalScreen* screen = Original::SurvivalScreen::view();
        if (levelSeen && inMenu && !QvGameManager::isSurvival && screen) {
            runEndReported = false;
            screen->EnterFromMenu();
        }
        Original::SurvivalGameOverScreen* over = Original::SurvivalGameOverScreen::view();
        if (over && over->active() && over->RetryShown() && !runEndReported) {
            runEndReported = true;
            std::printf("survival run ended level=%d score=%d best=%d\n", QvPlayerData::survivalLevel(),
                        QvPlayerData::survivalScore, QvPlayerData::bestSurvivalScore());
            std::fflush(stdout);
        }
    }
    void RaidEnded() {
        raiding = false;
        Report(true);
    }
    void Loaded() {
        if (raiding) RaidEnded();
        levelSeen = true;
        // A level built again before it ended (the idle timer's restart) says so: a level that
        // keeps restarting never hides behind the next attempt's clock.
        if (!reported && started) {
            std::printf("level %d restarted seconds=%.1f\n", levelIndex,
                        engine->GetTime().TimeSinceStart() - startedAt);
            std::fflush(stdout);
        }
        levelIndex = QvGameManager::isSurvival ? QvPlayerData::survivalLevel() : QvPlayerData::levelIndex();
        startedAt = engine->GetTime().TimeSinceStart();
        reported = false;
        started = false;
        pendingLoss = false;
    }
    void Report(bool won) {
        if (reported) return;
        reported = true;
        pendingLoss = false;
        int good = 0, bad = 0;
        if (LevelManager* levels = LevelManager::instance) {
            good = static_cast<int>(levels->goodGuys.size());
            bad = static_cast<int>(levels->badGuys.size());
        }
        int coins = 0;
        if (CoinManager* counter = CoinManager::Instance())
            coins = counter->collected + counter->collectedLate;
        std::printf("level %d %s good=%d bad=%d seconds=%.1f coins=%d\n", levelIndex, won ? "won" : "lost",
                    good, bad, engine->GetTime().TimeSinceStart() - startedAt, coins);
        ++finished;
        const bool last = levelsToPlay && finished >= *levelsToPlay;
        if (finished == 1 || last) {
            const auto [rss, peak] = ResidentMegabytes();
            std::printf("memory after level %d: rss %.1f MB peak %.1f MB\n", finished, rss, peak);
        }
        if (last) {
            const double game = engine->GetTime().TimeSinceStart();
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf("played %.1f game seconds in %.2f wall seconds (%.1fx real time)\n", game, wall,
                        wall > 0 ? game / wall : 0.0);
        }
        std::fflush(stdout);
        if (last) engine->Quit();
    }
};

} // namespace

bool TakeAutoPlayShot() {
    if (!g_ShotDue || (g_Engine && g_Engine->GetTime().TimeSinceStart() < g_ShotAt)) return false;
    g_ShotDue = false;
    g_ShotTaken = true;
    return true;
}

void StartAutoPlay(platform::Engine& engine, std::optional<int> levels, double shotAfter, bool survival) {
    g_ShotDue = g_ShotTaken = false;
    g_Engine = &engine;
    Level::RunPlayerDataHost::SetSelfPlaying(true);
    auto reporter = std::make_shared<Reporter>();
    reporter->engine = &engine;
    reporter->levelsToPlay = levels;
    reporter->shotAfter = shotAfter;
    reporter->survival = survival;
    engine.AddSystem(platform::FramePhase::Update, [reporter] { reporter->Watch(); });
}

} // namespace app
