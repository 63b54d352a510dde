#pragma once
// What the original game's player data and cohorts read from parts of the game built above this
// layer: the run loop's survival flag, the creatives panel's override entries, the survival
// record and the run loop's remote tuning. The game scope installs its own; until then a
// default answers: no survival run, no overrides, the survival record's defaults and the
// publisher's GameGlobalsRemote record.
#include "shell/monetization/GameGlobalsRemote.h"

#include <memory>

// One creatives-panel entry as the player data reads it.
struct QvOverride {
    bool changed = false;
    int index = 0;
};

class IQvPlayerDataHost {
public:
    virtual ~IQvPlayerDataHost() = default;
    virtual bool IsSurvival() const = 0;
    virtual QvOverride AttackOverride() const = 0;
    virtual QvOverride DefenseOverride() const = 0;
    virtual QvOverride AddedGuysOverride() const = 0;
    // The self-playing entry's `changed`.
    virtual bool SelfPlaying() const = 0;
    // The survival record's `difficultyIncrease` (0.05) and `enabled` (true).
    virtual float SurvivalDifficultyIncrease() const = 0;
    virtual bool SurvivalEnabled() const = 0;
    // Read at each use, so a record delivered later is seen.
    virtual std::shared_ptr<const GameGlobalsRemote> Remote() const = 0;
};

namespace QvPlayerDataHost {
// The host in use.
const IQvPlayerDataHost& Get();
// Installs `host` (not owned; it must outlive its installation); null restores the default.
void Install(const IQvPlayerDataHost* host);
} // namespace QvPlayerDataHost
