#pragma once
// Where a unit's looks plug in: the swapped plain or cute model, its armour by level, the boss
// body, the health bar and the archer's bow. The unit finds this component on itself; without
// one (bare templates in tests) every step is skipped. crowd/looks implements it.
#include "platform/core/Component.h"

namespace platform {
class Transform;
}

namespace Crowd {

class ArcherAnim;
class GuyController;

class UnitLooks : public platform::Component {
public:
    // ResetGuy: hands back the look worn now and puts on the cute or the plain one.
    virtual void AttachLook(GuyController& guy, bool useCute) = 0;
    // The pool's pattern copy of a unit template: its looks are destroyed and forgotten.
    virtual void StripLooks() = 0;
    // ResetGuy, after OnReset: weapon and armour pieces for the unit's levels.
    virtual void SetupLook(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway) = 0;
    // The look worn now has an animated boss body.
    virtual bool HasBossBody() const = 0;
    virtual void InitBossBody() = 0;
    // The boss body's attack: its animation plays and the unit's shock wave goes off.
    virtual void BossAttack() = 0;
    virtual void SetBossBodyEnabled(bool enabled) = 0;
    // The boss body's "Speed" parameter (a large knight's walk).
    virtual void SetBossBodySpeed(float speed) = 0;

    // A bar over the unit showing maxHealth; one bar per unit, reused when asked again.
    virtual void ShowHealthBar(float maxHealth) = 0;
    virtual void SetHealthBarMax(float maxHealth) = 0;
    virtual void UpdateHealthBar(float health) = 0;
    virtual void DropHealthBar() = 0;
    virtual bool HasHealthBar() const = 0;

    // The bow of an archer look (the arrow leaves from it) and its arm, or none.
    virtual platform::Transform* Bow() const = 0;
    virtual ArcherAnim* ArcherArm() const = 0;
};

} // namespace Crowd
