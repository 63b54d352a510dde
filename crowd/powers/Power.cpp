/*
 * A battle start turns the enemy list into handles and a whole number of strikes, which the
 * subclasses then spend. Level, health and damage figures are not kept here but worked out from
 * the power's data at each call.
 */
#include "crowd/powers/Power.h"

#include "crowd/powers/PowerData.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/units/GuyController.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Powers {

// Built on the first call and shared by all callers afterwards.
PowerWorld& PowerWorld::Current() {
    static PowerWorld world;
    return world;
}

Power::Power(PowerData& data) : _powerData(&data) {}

// The destructor is pure virtual, yet it needs this body because every subclass destructor calls
// it.
Power::~Power() = default;

int Power::CurrentLevel() const {
    return _powerData->CurrentLevel();
}

const HeroSettings& Power::HeroSettings() const {
    return _powerData->heroSettings;
}

float Power::CurrentHealthMultiplier() const {
    return HeroSettings().HeroHealthMultiplierAtLevel(CurrentLevel());
}

float Power::CurrentDamageMultiplier() const {
    return HeroSettings().HeroDamageMultiplierAtLevel(CurrentLevel());
}

void Power::OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) {
    _enemies.assign(enemies.begin(), enemies.end());
    _enemyCount = static_cast<float>(enemies.size());
    const PowerWorld& world = PowerWorld::Current();
    // In survival the count is scaled by the share, when one is installed, so _enemyCount can be
    // fractional and differ from the size of _enemies.
    if (QvGameManager::isSurvival && world.survivalPowerShare) _enemyCount *= world.survivalPowerShare();
    // Rounding up gives at least one strike for any positive product: 10 enemies at 0.25 make 2.5,
    // so 3 strikes. No enemies make 0.
    _remainingAttacks = static_cast<int>(std::ceil(_powerData->enemiesHitPercentage * _enemyCount));
}

void Power::OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) {
    (void)goodGuy, (void)badGuy;
}

void Power::Tick() {}

void Power::RemoveGuy(Crowd::GuyController& guy) {
    // The list exists only once a power has made it; before that there is nothing to remove.
    if (!_guysWithPower) return;
    auto held = std::ranges::find_if(*_guysWithPower, [&](const GuyHandle& h) { return h.Get() == &guy; });
    if (held != _guysWithPower->end()) _guysWithPower->erase(held);
}

// Handles that no longer resolve to a unit are skipped, so the result holds no null pointers, and
// it may be empty.
std::vector<Crowd::GuyController*> Power::GetEnemiesToTarget(std::span<const GuyHandle> list) {
    std::vector<Crowd::GuyController*> targets;
    for (const GuyHandle& handle : list)
        if (Crowd::GuyController* guy = handle.Get();
            guy && !guy->IsDead() && guy->IsVisible() && !guy->IsFrozen())
            targets.push_back(guy);
    return targets;
}

float Power::Now() {
    return static_cast<float>(platform::Engine::Get().GetTime().TimeSinceStart());
}

} // namespace Powers
