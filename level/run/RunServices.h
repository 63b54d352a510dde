#pragma once
// The parts of the game the run loop starts, stops and reports to that are not in the level
// run's own library: haptics, the quality governor, the revive records, level-start and
// survival-end analytics and the creatives panel's level entry. Each part binds itself when it
// exists; until then a null set does nothing (and answers no override).
#include "shell/player/QvPlayerDataHost.h"

namespace Level {

class IRunServices {
public:
    virtual ~IRunServices() = default;
    // The haptics component on or off, and one light impact.
    virtual void SetHapticsEnabled(bool enabled) = 0;
    virtual void VibrateLightImpact() = 0;
    virtual void QualityStartLevel() = 0;
    // Forgets the recorded death positions (a new level starts).
    virtual void ClearRevives() = 0;
    virtual void AnalyticsLevelStart() = 0;
    virtual void AnalyticsSurvivalModeEnd(int maxLevel) = 0;
    // The creatives panel's level entry.
    virtual QvOverride LevelOverride() const = 0;

    static IRunServices& Get();
    // Not owned; null restores the null set.
    static void Bind(IRunServices* services);
};

} // namespace Level
