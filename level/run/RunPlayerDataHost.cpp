/*
 * Answers player-data queries from the run loop's survival flag and from values set at run time,
 * and passes the rest to the host that was current at the first Install.
 */
#include "level/run/RunPlayerDataHost.h"

#include "level/run/QvGameManager.h"

namespace Level {

namespace {
bool g_SelfPlaying = false;
std::function<RunPlayerDataHost::SurvivalTune()> g_SurvivalTune;
} // namespace

void RunPlayerDataHost::Install() {
    // The default answers stand behind this host; install it once, over the default only.
    static const RunPlayerDataHost host(QvPlayerDataHost::Get());
    // The static above is built only once, so a repeated call installs the same object with the
    // same fallback.
    QvPlayerDataHost::Install(&host);
}

void RunPlayerDataHost::SetSelfPlaying(bool on) {
    g_SelfPlaying = on;
}

bool RunPlayerDataHost::SelfPlayingOn() {
    return g_SelfPlaying;
}

void RunPlayerDataHost::SetSurvivalTune(std::function<SurvivalTune()> tune) {
    g_SurvivalTune = std::move(tune);
}

bool RunPlayerDataHost::IsSurvival() const {
    return QvGameManager::isSurvival;
}

float RunPlayerDataHost::SurvivalDifficultyIncrease() const {
    // The function is called at each read, so its current values count; an empty one hands the
    // question to the fallback.
    return g_SurvivalTune ? g_SurvivalTune().difficultyIncrease : m_Fallback.SurvivalDifficultyIncrease();
}

bool RunPlayerDataHost::SurvivalEnabled() const {
    return g_SurvivalTune ? g_SurvivalTune().enabled : m_Fallback.SurvivalEnabled();
}

std::shared_ptr<const GameGlobalsRemote> RunPlayerDataHost::Remote() const {
    return m_Fallback.Remote();
}

} // namespace Level
