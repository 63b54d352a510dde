#pragma once
// What the power manager needs of the modes above the crowd: the survival screen's power and
// power level, and the creatives panel's power entry. Those parts set the hooks; an unset hook
// is a step skipped (the stored power, an unscaled budget, no override). The remote
// PowerSettings come from the run loop unless a test sets its own.
#include "crowd/powers/PowerTypes.h"
#include "shell/config/RemoteRecords.h"

#include <functional>
#include <optional>

namespace Powers {

struct PowerWorld {
    // SurvivalScreen.view.power: the power of the survival run, read while in survival.
    std::function<PowerType()> survivalPower;
    // SurvivalScreen.view.powerLevel ÷ powerLimit: scales a battle's enemy count in survival.
    std::function<float()> survivalPowerShare;
    // AdminSettingsView.view.powerButton's index, only while that entry is changed.
    std::function<std::optional<int>()> powerOverride;

    // The remote record the catalogues follow; unset: QvGameManager::PowerSettings.
    std::function<PowerSettings()> powerSettings;

    static PowerWorld& Current();
};

} // namespace Powers
