#pragma once
// The powers with heroes switched on: the level's hero (LevelManager's CurrentHero) strikes,
// all but fire on a timer, with a budget per battle of the hero's damage multiplier rounded
// down, which grows with the power level bought on the heroes screen. Fire lights one flame on
// the hero at each battle start; magnet does nothing in battle. A dead hero strikes no more.
#include "crowd/powers/StrikingPower.h"

namespace Powers::HeroPowers {

class PowerHero : public StrikingPower {
public:
    using StrikingPower::StrikingPower;
    // The level's hero, or none.
    static Crowd::GuyController* CurrentHero();

protected:
    // The hero when it lives.
    static Crowd::GuyController* LivingHero();
};

// The timed heroes' shared parts: the battle start gives the budget, and a strike is due only
// while the hero lives.
class TimedHeroPower : public PowerHero {
public:
    using PowerHero::PowerHero;
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;
    void Tick() override;

protected:
    // The strike itself on the picked enemy.
    virtual void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) = 0;
    // The water hero passes over enemies already converting.
    virtual bool SkipsConverting() const { return false; }
    // The budget: the damage multiplier rounded down.
    void StartBudget();
};

class PowerEarthHero final : public TimedHeroPower {
public:
    using TimedHeroPower::TimedHeroPower;

protected:
    void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) override;
};

class PowerWindHero final : public TimedHeroPower {
public:
    using TimedHeroPower::TimedHeroPower;

protected:
    void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) override;
};

class PowerFireHero final : public PowerHero {
public:
    static constexpr float RadiusMultiplier = 3;
    using PowerHero::PowerHero;
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;
};

class PowerIceHero final : public TimedHeroPower {
public:
    using TimedHeroPower::TimedHeroPower;

protected:
    void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) override;
};

class PowerLightningHero final : public TimedHeroPower {
public:
    using TimedHeroPower::TimedHeroPower;
    // The first strike of every battle waits one cooldown.
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;

protected:
    void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) override;
};

class PowerWaterHero final : public TimedHeroPower {
public:
    using TimedHeroPower::TimedHeroPower;
    // The rain while the hero lives, then the timed conversions.
    void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies) override;

protected:
    void Strike(Crowd::GuyController& hero, Crowd::GuyController& target) override;
    bool SkipsConverting() const override { return true; }
};

class PowerMagnetHero final : public PowerHero {
public:
    using PowerHero::PowerHero;
};

} // namespace Powers::HeroPowers
