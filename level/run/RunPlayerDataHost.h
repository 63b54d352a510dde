#pragma once
// What the original game's player data reads of the running game: the run loop's survival flag
// and the self-play switch (the creatives panel's entry, or the command line), and the creatives
// panel's upgrade overrides, which the panel sets while it lives.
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

    // The creatives panel's entries; unset: no override.
    struct Entries {
        std::function<QvOverride()> attack, defense, addedGuys;
        std::function<bool()> selfPlaying;
    };
    static inline Entries entries;

    bool IsSurvival() const override;
    QvOverride AttackOverride() const override { return Read(entries.attack); }
    QvOverride DefenseOverride() const override { return Read(entries.defense); }
    QvOverride AddedGuysOverride() const override { return Read(entries.addedGuys); }
    bool SelfPlaying() const override {
        return SelfPlayingOn() || (entries.selfPlaying && entries.selfPlaying());
    }
    float SurvivalDifficultyIncrease() const override;
    bool SurvivalEnabled() const override;
    std::shared_ptr<const GameGlobalsRemote> Remote() const override;

private:
    static QvOverride Read(const std::function<QvOverride()>& entry) {
        return entry ? entry() : QvOverride{};
    }
    explicit RunPlayerDataHost(const IQvPlayerDataHost& fallback) : m_Fallback(fallback) {}
    const IQvPlayerDataHost& m_Fallback;
};

} // namespace Level
