/*
 * Turns each power's strike into a placed effect and keeps the shared bookkeeping that decides
 * when one may happen. Every strike goes through PlaceEffect, then hands the new object's script
 * the units or values it works with; a missing template or script drops just that part of the
 * strike. The contact side is a sequence: ContactReady only asks, ContactStruck pays for the
 * strike, and Carry blocks the unit. The timed side does its asking and paying in the one call to
 * DueTarget. Both draw on the same _remainingAttacks.
 */
#include "crowd/powers/StrikingPower.h"

#include "crowd/powers/BoulderScript.h"
#include "crowd/powers/FireScript.h"
#include "crowd/powers/PowerData.h"
#include "crowd/powers/WaterScript.h"
#include "crowd/powers/WindScript.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

namespace Powers {

using Crowd::GuyController;
using platform::Vec2;
using platform::Vec3;

namespace {
// Multiplies a unit-length direction, so the gap between the two units does not change the
// boulder's speed.
constexpr float kBoulderSpeed = 5;
// How high over its enemy the rain cloud hangs (z grows downward).
constexpr float kCloudHeight = -3;
} // namespace

// Callers must expect null. The position is written after the parenting, so the effect ends up at
// `at` whatever the change of parent did to it.
platform::Object* StrikingPower::PlaceEffect(std::string_view path, const Vec3& at) {
    Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance();
    platform::Object* effect = templates ? templates->GetNewInstance(path) : nullptr;
    if (!effect) return nullptr;
    const Crowd::UnitWorld& world = Crowd::UnitWorld::Current();
    if (world.debrisParent)
        if (platform::Object* debris = world.debrisParent()) effect->SetParent(debris, true);
    effect->GetTransform().SetPosition(at);
    return effect;
}

// The boulder appears midway between the units, not on the first one. From (0, 0) to (3, 4) it
// starts at (1.5, 2) with velocity (3, 4), which is 5 long.
void StrikingPower::RollBoulder(GuyController& from, GuyController& to) {
    const Vec3 a = from.Position();
    const Vec3 b = to.Position();
    if (platform::Object* boulder = PlaceEffect(PowerPaths::EarthBoulder, (a + b) * 0.5f))
        if (BoulderScript* script = boulder->GetComponent<BoulderScript>()) {
            script->Init(1);
            const float length = (b - a).Length();
            // Units standing on the same spot give no direction; the boulder then rests instead of
            // dividing by zero.
            if (platform::physics::Rigidbody2D* body = script->Body())
                body->SetVelocity(length < 0.00001f ? Vec2{} : (b - a).xy() / length * kBoulderSpeed);
        }
    PlaceEffect(PowerPaths::EarthEffect, a);
}

void StrikingPower::BlowGust(GuyController& from, GuyController& to) {
    if (platform::Object* gust = PlaceEffect(PowerPaths::WindEffect, from.Position()))
        if (WindScript* script = gust->GetComponent<WindScript>()) script->Init(from, to);
}

FireScript* StrikingPower::LightFlame(GuyController& carrier, float radiusMultiplier, int maxUse,
                                      float damageMultiplier) {
    platform::Object* flame = PlaceEffect(PowerPaths::FireEffect, carrier.Position());
    FireScript* script = flame ? flame->GetComponent<FireScript>() : nullptr;
    if (script) script->Init(carrier, radiusMultiplier, maxUse, damageMultiplier);
    return script;
}

// The position is read before the damage, so the bolt shows where the unit was hit even if the
// damage moves or removes it.
void StrikingPower::StrikeLightning(GuyController& target, float fraction) {
    const Vec3 at = target.Position();
    target.Damage(fraction);
    PlaceEffect(PowerPaths::LightningEffect, at);
}

// Compares squared distances, which order the same as real ones, and keeps the first enemy on a
// tie. Enemies at (3, 4, 0) and (0, 6, 0) score 25 and 36, so the first gets the cloud, at (3, 4,
// -3).
void StrikingPower::Rain() {
    const GuyController* nearest = nullptr;
    float best = 0;
    for (const GuyHandle& handle : _enemies)
        if (const GuyController* enemy = handle.Get()) {
            const float d = enemy->Position().SqrLength();
            if (!nearest || d < best) {
                nearest = enemy;
                best = d;
            }
        }
    if (!nearest) return;
    Vec3 at = nearest->Position();
    // Must come before z is replaced, or the cloud's height would count in the distance.
    const float size = at.Length() * _powerData->powerStrength;
    at.z = kCloudHeight;
    if (platform::Object* cloud = PlaceEffect(PowerPaths::WaterEffect, at))
        if (WaterScript* script = cloud->GetComponent<WaterScript>()) script->Init(at, size);
}

void StrikingPower::ResetCarriers() {
    _guysWithPower.emplace();
}

// Changes nothing, so it can be asked repeatedly. The cooldown must be strictly exceeded: with
// coolDown 0.5 and a strike at 10, the gate is still shut at 10.5.
bool StrikingPower::ContactReady(const GuyController& goodGuy) const {
    if (_remainingAttacks <= 0) return false;
    if (_guysWithPower)
        for (const GuyHandle& carrier : *_guysWithPower)
            if (carrier.Get() == &goodGuy) return false;
    return Now() - _lastContactTime > _powerData->coolDown;
}

// Does not check the budget itself; call it only after ContactReady has agreed, or the count goes
// below zero.
void StrikingPower::ContactStruck() {
    _lastContactTime = Now();
    --_remainingAttacks;
}

void StrikingPower::Carry(GuyController& goodGuy) {
    if (!_guysWithPower) _guysWithPower.emplace();
    _guysWithPower->emplace_back(&goodGuy);
}

GuyController* StrikingPower::DueTarget(bool skipConverting) {
    if (_remainingAttacks <= 0 || Now() < _nextTick) return nullptr;
    std::vector<GuyController*> candidates = GetEnemiesToTarget(_enemies);
    if (skipConverting) std::erase_if(candidates, [](const GuyController* g) { return g->Converting(); });
    // Leaves before anything is spent, so the strike stays due and the next call tries again.
    if (candidates.empty()) return nullptr;
    --_remainingAttacks;
    GuyController* target =
        candidates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))];
    // Counted from now, not from the missed tick, so a late strike is not followed by a burst of
    // catching up. With rateRange (2, 4) at time 10 the next falls between 12 and 14.
    _nextTick = Now() + platform::Random::Range(_powerData->rateRange.x, _powerData->rateRange.y);
    return target;
}

} // namespace Powers
