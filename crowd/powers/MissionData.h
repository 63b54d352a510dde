#pragma once
// One unlock mission of a power: what it counts and how much is needed. Progress is counted in
// memory and written to the preferences at each unlock check; the stored value is shared by
// every mission of the same type (one key per type).
#include "crowd/powers/PowerTypes.h"
#include "framework/toolbox/UniqueDataAsset.h"

#include <string>

namespace Missions {

class MissionData final : public Qor::Toolbox::UniqueDataAsset {
public:
    // Editor name and note, not read.
    std::string missionName;
    // Localization key of the description; its text holds "{0}" for the target.
    std::string locKey;
    std::string defaultText;
    // At least 1.
    int valueToReach = 1;
    MissionType missionType = MissionType::Level;
    // Analytics name of the unlock: "power-" + eventName + "-day" and "-level".
    std::string eventName;
    // Progress in memory; may run ahead of the store until the next unlock check.
    int _currentValue = 0;

    std::string PreferenceKey() const;
    // The stored progress (not the in-memory one).
    int CurrentValue() const;
    // In memory and stored.
    void SetCurrentValue(int value);
    bool IsReached() const { return CurrentValue() >= valueToReach; }
    // Stored progress over the target; above 1 past the target.
    float MissionPercent() const;
    // In-memory progress = stored progress.
    void Init() { _currentValue = CurrentValue(); }
    std::string GetMissionDescription() const;
    // Reached or not at once, stored; no analytics.
    void Unlock() { SetCurrentValue(valueToReach); }
    void Lock() { SetCurrentValue(0); }
    void IncrementMissionProgress(int amount) { _currentValue += amount; }
    void SetMissionProgress(int value) { _currentValue = value; }

    // Stores the in-memory progress; true (after the two unlock design events) when this write
    // takes the stored progress across the target.
    bool SaveMissionProgression() { return SaveMissionProgression(CurrentValue()); }
    // The same, judged against `storedBefore`: the check of several missions reads the stored
    // progress once, before any of them writes the key they share, so that each mission that
    // crosses its target is seen to.
    bool SaveMissionProgression(int storedBefore);
};

} // namespace Missions
