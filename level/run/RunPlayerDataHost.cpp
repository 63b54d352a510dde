#include "level/run/RunPlayerDataHost.h"

#include "level/run/QvGameManager.h"

namespace Level {

namespace {
bool g_SelfPlaying = false;
}

void RunPlayerDataHost::Install() {
    // The default answers stand behind this host; install it once, over the default only.
    static const RunPlayerDataHost host(QvPlayerDataHost::Get());
    QvPlayerDataHost::Install(&host);
}

void RunPlayerDataHost::SetSelfPlaying(bool on) {
    g_SelfPlaying = on;
}

bool RunPlayerDataHost::SelfPlayingOn() {
    return g_SelfPlaying;
}

bool RunPlayerDataHost::IsSurvival() const {
    return QvGameManager::isSurvival;
}

float RunPlayerDataHost::SurvivalDifficultyIncrease() const {
    return m_Fallback.SurvivalDifficultyIncrease();
}

bool RunPlayerDataHost::SurvivalEnabled() const {
    return m_Fallback.SurvivalEnabled();
}

std::shared_ptr<const GameGlobalsRemote> RunPlayerDataHost::Remote() const {
    return m_Fallback.Remote();
}

} // namespace Level
