#pragma once
// The run loop's services in the real game: binds itself as the run loop's IRunServices while it
// lives, and gives the quality governor the level start screen's canvas for its labels.
#include "level/run/RunServices.h"
#include "platform/core/Component.h"

#include <functional>
#include <string_view>

namespace Level {

class GameRunServices final : public platform::Component, public IRunServices {
public:
    void SetHapticsEnabled(bool enabled) override;
    void VibrateLightImpact() override;
    void QualityStartLevel() override;
    void ClearRevives() override;
    void AnalyticsLevelStart() override;
    void AnalyticsSurvivalModeEnd(int maxLevel) override;
    // The creatives panel's level entry, set while the panel lives; unset: no override.
    static inline std::function<QvOverride()> levelEntry;
    QvOverride LevelOverride() const override { return levelEntry ? levelEntry() : QvOverride{}; }

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Level
