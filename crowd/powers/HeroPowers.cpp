/*
 * Turns a battle start and the ticks after it into strikes by the level's hero. OnPowerEnabled
 * hands the enemies to the base and sets the budget; Tick then needs a living hero and a due
 * target before it calls the subclass's Strike. Fire stays outside this path and acts once, at the
 * start.
 */
#include "crowd/powers/HeroPowers.h"

#include "crowd/powers/LegacyPowers.h"
#include "crowd/powers/PowerData.h"
#include "crowd/units/GuyController.h"
#include "level/build/LevelManager.h"

#include <cmath>
#include <utility>

namespace Powers::HeroPowers {

using Crowd::GuyController;

GuyController* PowerHero::CurrentHero() {
    const LevelManager* level = LevelManager::instance;
    // No level, no hero and a hero of another type all give null.
    return level ? dynamic_cast<GuyController*>(level->CurrentHero) : nullptr;
}

GuyController* PowerHero::LivingHero() {
    GuyController* hero = CurrentHero();
    return hero && !hero->IsDead() ? hero : nullptr;
}

void TimedHeroPower::StartBudget() {
    _tickActive = true;
    // A multiplier of 2.3 gives a budget of 2, and one below 1 gives none.
    _remainingAttacks = static_cast<int>(std::floor(CurrentDamageMultiplier()));
}

void TimedHeroPower::OnPowerEnabled(std::vector<GuyController*> enemies) {
    // The list is moved into the base, so it must not be read afterwards.
    Power::OnPowerEnabled(std::move(enemies));
    StartBudget();
}

void TimedHeroPower::Tick() {
    if (!_tickActive) return;
    GuyController* hero = LivingHero();
    if (!hero) return;
    if (GuyController* target = DueTarget(SkipsConverting())) Strike(*hero, *target);
}

void PowerEarthHero::Strike(GuyController& hero, GuyController& target) {
    RollBoulder(hero, target);
}

void PowerWindHero::Strike(GuyController& hero, GuyController& target) {
    BlowGust(hero, target);
}

void PowerFireHero::OnPowerEnabled(std::vector<GuyController*> enemies) {
    Power::OnPowerEnabled(std::move(enemies));
    GuyController* hero = LivingHero();
    if (!hero) return;
    const float m = CurrentDamageMultiplier();
    // A multiplier of 2.3 is passed both as 2 and as the full 2.3.
    LightFlame(*hero, RadiusMultiplier, static_cast<int>(std::floor(m)), m);
}

void PowerIceHero::Strike(GuyController& hero, GuyController& target) {
    (void)hero;
    target.Freeze();
    target.DidFreeze();
}

void PowerLightningHero::OnPowerEnabled(std::vector<GuyController*> enemies) {
    TimedHeroPower::OnPowerEnabled(std::move(enemies));
    // Set after the base call, so that this start time is the one that stands.
    _nextTick = Now() + _powerData->coolDown;
}

void PowerLightningHero::Strike(GuyController& hero, GuyController& target) {
    (void)hero;
    StrikeLightning(target, CurrentDamageMultiplier() * LegacyPowers::PowerLightning::Fraction);
}

void PowerWaterHero::OnPowerEnabled(std::vector<GuyController*> enemies) {
    Power::OnPowerEnabled(std::move(enemies));
    // The base start is called directly, not TimedHeroPower's, so the rain falls before the budget
    // is set.
    if (LivingHero()) Rain();
    StartBudget();
}

void PowerWaterHero::Strike(GuyController& hero, GuyController& target) {
    (void)hero;
    target.Convert();
}

} // namespace Powers::HeroPowers
