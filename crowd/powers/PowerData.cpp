/*
 * Works out a power's level, price and lock state and creates its instances. The level is not
 * cached: each read goes to the preferences, so a stored change shows at once in the price and the
 * hero multipliers. Locking and unlocking act on the first mission, and instances come from the
 * maker function handed to SetPowerMaker.
 */
#include "crowd/powers/PowerData.h"

#include "crowd/powers/Power.h"
#include "crowd/powers/PowerProgressKeys.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Powers {

using platform::storage::PlayerPrefs;

namespace {
PowerData::PowerMaker& Maker() {
    static PowerData::PowerMaker maker;
    return maker;
}
} // namespace

void PowerData::SetPowerMaker(PowerMaker maker) {
    Maker() = std::move(maker);
}

std::string PowerData::UpgradePreferenceKey() const {
    return PowerProgressKeys::Level(powerName);
}

int PowerData::CurrentLevel() const {
    return PlayerPrefs::GetInt(UpgradePreferenceKey(), MinPowerLevel);
}

void PowerData::SetCurrentLevel(int level) {
    PlayerPrefs::SetInt(UpgradePreferenceKey(), level);
}

// Without a first mission the power is open; otherwise any reached mission in the list opens it,
// not just the first.
bool PowerData::IsLocked() const {
    if (!MissionToUnlock()) return false;
    for (const Missions::MissionData* mission : missionsToUnlock)
        if (mission && mission->IsReached()) return false;
    return true;
}

int PowerData::CurrentCost(std::optional<int> level) const {
    const float l = static_cast<float>(level.value_or(CurrentLevel()));
    const float initial = static_cast<float>(initialCost);
    // At level 1 this is initialCost. With initialCost 100, upgradeCostAdd 9 and upgradeCostMul
    // 1.5, level 3 gives 100 + 18 + 125 = 243, which a roundToInt of 5 turns into 245.
    float c = initial + upgradeCostAdd * (l - 1) + (initial * std::pow(upgradeCostMul, l - 1.0f) - initial);
    if (roundToInt > 1) {
        const float step = static_cast<float>(roundToInt);
        c = step * std::nearbyint(c / step); // the default rounding mode: halves to the even neighbour
    }
    // A steep curve at a high level leaves the int range (or reaches infinity): the dearest price.
    if (std::isnan(c)) return 0;
    // INT_MAX becomes 2147483648 as a float, so the comparison must include equality: casting that
    // value to int would be undefined.
    if (c >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (c <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(c);
}

std::unique_ptr<Power> PowerData::GetPower(bool heroEnabled) {
    // Calling an empty std::function throws, so the maker is tested first.
    if (powerType == PowerType::none || !Maker()) return nullptr;
    return Maker()(*this, heroEnabled);
}

std::string PowerData::GetPowerName() const {
    return platform::services::Localization::Get().Translate(powerNameLocKey);
}

std::string PowerData::GetPowerDescription() const {
    return platform::services::Localization::Get().Translate(locKey);
}

void PowerData::UnlockPower() {
    if (Missions::MissionData* mission = MissionToUnlock()) mission->Unlock();
}

void PowerData::LockPower() {
    if (Missions::MissionData* mission = MissionToUnlock()) mission->Lock();
}

void PowerData::IncrementPowerLevel(int n) {
    // Widened so that adding to a level near INT_MAX cannot overflow before the clamp; level 1
    // with n = -1 gives 0 and stays at 1.
    const long long level = static_cast<long long>(CurrentLevel()) + n;
    SetCurrentLevel(level <= 0 ? MinPowerLevel : static_cast<int>(std::min<long long>(level, INT_MAX)));
}

} // namespace Powers
