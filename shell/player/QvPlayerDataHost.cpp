/*
 * Keeps one process-wide pointer to the installed host and hands out a reference to it, or to a
 * constant fallback while the pointer is null, so a caller of Get needs no null check.
 */
#include "shell/player/QvPlayerDataHost.h"

#include "shell/monetization/Brindle.h"

namespace {

class DefaultHost final : public IQvPlayerDataHost {
public:
    bool IsSurvival() const override { return false; }
    QvOverride AttackOverride() const override { return {}; }
    QvOverride DefenseOverride() const override { return {}; }
    QvOverride AddedGuysOverride() const override { return {}; }
    bool SelfPlaying() const override { return false; }
    float SurvivalDifficultyIncrease() const override { return 0.05f; }
    bool SurvivalEnabled() const override { return true; }
    std::shared_ptr<const GameGlobalsRemote> Remote() const override {
        return Brindle::GetItemOrDefault<GameGlobalsRemote>();
    }
};

const DefaultHost kDefault;
const IQvPlayerDataHost* g_Installed = nullptr;

} // namespace

namespace QvPlayerDataHost {

const IQvPlayerDataHost& Get() {
    // Chosen afresh on each call, so a reference kept from before an Install still names the
    // earlier host.
    return g_Installed ? *g_Installed : kDefault;
}

void Install(const IQvPlayerDataHost* host) {
    g_Installed = host;
}

} // namespace QvPlayerDataHost
