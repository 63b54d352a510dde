/*
 * A strike happens here only when an inherited gate lets it through: ContactReady for touches,
 * DueTarget for ticks. The contact classes then apply their effect and end with ContactStruck,
 * while the timed ones act on whatever target DueTarget hands back. Ticks do nothing until a
 * battle start has set _tickActive.
 */
#include "crowd/powers/LegacyPowers.h"

#include "crowd/units/GuyController.h"

#include <utility>

namespace Powers::LegacyPowers {

using Crowd::GuyController;

void ContactPower::OnPowerEnabled(std::vector<GuyController*> enemies) {
    Power::OnPowerEnabled(std::move(enemies));
    ResetCarriers();
}

// The base runs first, so the enemy list and strike budget are this battle's before any tick may
// strike.
void TimedPower::OnPowerEnabled(std::vector<GuyController*> enemies) {
    Power::OnPowerEnabled(std::move(enemies));
    _tickActive = true;
}

void PowerEarth::OnEnemyHit(GuyController& goodGuy, GuyController& badGuy) {
    if (!ContactReady(goodGuy)) return;
    RollBoulder(goodGuy, badGuy);
    ContactStruck();
}

void PowerWind::OnEnemyHit(GuyController& goodGuy, GuyController& badGuy) {
    if (!ContactReady(goodGuy)) return;
    BlowGust(goodGuy, badGuy);
    Carry(goodGuy);
    ContactStruck();
}

void PowerFire::OnEnemyHit(GuyController& goodGuy, GuyController& badGuy) {
    (void)badGuy;
    if (!ContactReady(goodGuy)) return;
    LightFlame(goodGuy, RadiusMultiplier, Uses, 1);
    Carry(goodGuy);
    ContactStruck();
}

void PowerIce::Tick() {
    if (!_tickActive) return;
    if (GuyController* target = DueTarget()) {
        target->Freeze();
        target->DidFreeze();
    }
}

void PowerLightning::Tick() {
    if (!_tickActive) return;
    if (GuyController* target = DueTarget()) StrikeLightning(*target, Fraction);
}

// Calls Power's version rather than TimedPower's, so that Rain runs before ticking is switched on.
void PowerWater::OnPowerEnabled(std::vector<GuyController*> enemies) {
    Power::OnPowerEnabled(std::move(enemies));
    Rain();
    _tickActive = true;
}

void PowerWater::Tick() {
    if (!_tickActive) return;
    if (GuyController* target = DueTarget(true)) target->Convert();
}

} // namespace Powers::LegacyPowers
