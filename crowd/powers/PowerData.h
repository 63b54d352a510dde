#pragma once
// One power (and the hero that carries it): its kind, texts, battle tuning, level-up prices,
// hero settings and unlock missions. The power's level, which is also its hero's, lives in the
// preferences under the lower-cased name + "PowerLevel" and only moves through the level
// operations here (the heroes screen's level-up).
#include "crowd/powers/HeroSettings.h"
#include "crowd/powers/MissionData.h"
#include "crowd/powers/PowerTypes.h"
#include "framework/toolbox/UniqueDataAsset.h"
#include "platform/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Powers {

class Power;

class PowerData final : public Qor::Toolbox::UniqueDataAsset {
public:
    static constexpr int MinPowerLevel = 1;
    static constexpr std::string_view UpgradePreferenceSuffix = "PowerLevel";

    PowerType powerType = PowerType::none;
    // Internal name, never empty: lower-cased it prefixes the level key; it sorts the cards.
    std::string powerName;
    std::string powerNameLocKey;
    std::string locKey;
    std::string defaultText;
    float powerStrength = 1;
    float coolDown = 0;
    platform::Vec2 rateRange;
    float enemiesHitPercentage = 0;
    int initialCost = 0;
    float upgradeCostAdd = 0;
    float upgradeCostMul = 1;
    int roundToInt = 5;
    HeroSettings heroSettings;
    // The first one is the one shown and counted.
    std::vector<Missions::MissionData*> missionsToUnlock;

    std::string UpgradePreferenceKey() const;
    int CurrentLevel() const;
    // Stored as given.
    void SetCurrentLevel(int level);
    Missions::MissionData* MissionToUnlock() const {
        return missionsToUnlock.empty() ? nullptr : missionsToUnlock.front();
    }
    // A power with missions stays locked until one of them is reached.
    bool IsLocked() const;
    // The price of the next level-up from `level` (the stored level when none is given).
    int CurrentCost(std::optional<int> level = std::nullopt) const;
    // A new instance of this power (the hero class when `heroEnabled`), or none for `none` or
    // while no maker for the classes is installed.
    std::unique_ptr<Power> GetPower(bool heroEnabled);
    // The hero's multipliers at the stored level.
    float CurrentHealthMultiplier() const { return heroSettings.HeroHealthMultiplierAtLevel(CurrentLevel()); }
    float CurrentDamageMultiplier() const { return heroSettings.HeroDamageMultiplierAtLevel(CurrentLevel()); }
    std::string GetPowerName() const;
    std::string GetPowerDescription() const;
    void UnlockPower();
    void LockPower();
    void LevelUp() { IncrementPowerLevel(+1); }
    void LevelDown() { IncrementPowerLevel(-1); }
    // Stored level + n, at least the minimum level.
    void IncrementPowerLevel(int n);
    void ResetPowerLevel() { SetCurrentLevel(MinPowerLevel); }

    // Makes the instance classes of every power type (the legacy and hero powers). Null: no
    // instance, so a level has no current power.
    using PowerMaker = std::function<std::unique_ptr<Power>(PowerData& data, bool heroEnabled)>;
    static void SetPowerMaker(PowerMaker maker);
};

} // namespace Powers
