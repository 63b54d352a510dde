/*
 * Mission progress lives twice, in _currentValue and in the preferences, and the two meet here.
 * Reads of progress go to the preferences, while saving writes the counter out and reports the
 * moment the target is crossed.
 */
#include "crowd/powers/MissionData.h"

#include "crowd/powers/PowerAnalytics.h"
#include "crowd/powers/PowerProgressKeys.h"
#include "level/hud/HudServices.h"
#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"

#include <string>

namespace Missions {

using platform::storage::PlayerPrefs;

std::string MissionData::PreferenceKey() const {
    return Powers::PowerProgressKeys::Mission(missionType);
}

int MissionData::CurrentValue() const {
    return PlayerPrefs::GetInt(PreferenceKey(), 0);
}

void MissionData::SetCurrentValue(int value) {
    _currentValue = value;
    PlayerPrefs::SetInt(PreferenceKey(), value);
}

// The casts keep the fraction that integer division would drop: 3 of 12 gives 0.25, not 0.
float MissionData::MissionPercent() const {
    return static_cast<float>(CurrentValue()) / static_cast<float>(valueToReach);
}

std::string MissionData::GetMissionDescription() const {
    return Level::Hud::HudServices::Text(locKey, valueToReach);
}

bool MissionData::SaveMissionProgression(int storedBefore) {
    PlayerPrefs::SetInt(PreferenceKey(), _currentValue);
    // Only the crossing counts. With a target of 10, going from a stored 8 to 12 passes, but the
    // next save starts from 12 and returns false, so the events are not sent twice.
    if (storedBefore >= valueToReach || _currentValue < valueToReach) return false;
    Powers::IPowerAnalytics& analytics = Powers::IPowerAnalytics::Get();
    std::optional<int> day = analytics.InstallDay();
    analytics.DesignEvent("power-" + eventName + "-day",
                          day ? std::optional<double>(*day) : std::optional<double>());
    analytics.DesignEvent("power-" + eventName + "-level", QvPlayerData::levelNumber());
    return true;
}

} // namespace Missions
