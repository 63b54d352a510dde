#pragma once
// What the original game's player data reads of the running game: the run loop's survival flag
// and the self-play switch (the creatives panel's entry, also set by the command line). The
// creatives panel's upgrade overrides and the survival record keep their defaults until that
// panel exists.
#include "shell/player/QvPlayerDataHost.h"

#include <functional>

namespace Level {

class RunPlayerDataHost final : public IQvPlayerDataHost {
public:
    // Installs the one host of the process.
    static void Install();
    static void SetSelfPlaying(bool on);
    static bool SelfPlayingOn();
    // The survival screen's record, while that screen exists: survival offered, its difficulty step.
    struct SurvivalTune {
        bool enabled = true;
        float difficultyIncrease = 0.05f;
    };
    static void SetSurvivalTune(std::function<SurvivalTune()> tune);

    bool IsSurvival() const override;
    QvOverride AttackOverride() const override { return {}; }
    QvOverride DefenseOverride() const override { return {}; }
    QvOverride AddedGuysOverride() const override { return {}; }
    bool SelfPlaying() const override { return SelfPlayingOn(); }
    float SurvivalDifficultyIncrease() const override;
    bool SurvivalEnabled() const override;
    std::shared_ptr<const GameGlobalsRemote> Remote() const override;

private:
    explicit RunPlayerDataHost(const IQvPlayerDataHost& fallback) : m_Fallback(fallback) {}
    const IQvPlayerDataHost& m_Fallback;
};

} // namespace Level
