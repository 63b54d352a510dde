#pragma once
// The powers with heroes switched off. Earth, wind and fire strike when an own unit touches an
// enemy (a boulder, a gust, a flame on the unit's weapon); ice, lightning and water strike a
// random visible enemy on a timer during a battle (a freeze, a bolt, a conversion after a rain
// cloud at the battle's start). Magnet does nothing in battle: coins and pick-ups react to it.
// Every strike spends the battle's budget.
#include "crowd/powers/StrikingPower.h"

namespace Powers::LegacyPowers {

// The contact powers' shared battle start: the base, then no unit carries an effect.
class ContactPower : public StrikingPower {
public:
    using StrikingPower::StrikingPower;
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;
};

// The timed powers' shared battle start: the base, then the timed strikes run.
class TimedPower : public StrikingPower {
public:
    using StrikingPower::StrikingPower;
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;
};

class PowerEarth final : public ContactPower {
public:
    using ContactPower::ContactPower;
    void OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) override;
};

class PowerWind final : public ContactPower {
public:
    using ContactPower::ContactPower;
    void OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) override;
};

class PowerFire final : public ContactPower {
public:
    static constexpr float RadiusMultiplier = 2;
    static constexpr int Uses = 10;
    using ContactPower::ContactPower;
    void OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) override;
};

class PowerIce final : public TimedPower {
public:
    using TimedPower::TimedPower;
    void Tick() override;
};

class PowerLightning final : public TimedPower {
public:
    // An ordinary enemy dies of it; a boss loses this share of its scaled maximum health.
    static constexpr float Fraction = 0.05f;
    using TimedPower::TimedPower;
    void Tick() override;
};

class PowerWater final : public TimedPower {
public:
    using TimedPower::TimedPower;
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;
    void Tick() override;
};

class PowerMagnet final : public Power {
public:
    using Power::Power;
};

} // namespace Powers::LegacyPowers
