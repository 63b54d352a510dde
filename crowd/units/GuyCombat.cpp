// Contact melee, damage paths, freezing, water conversion, holes and death of a unit.
#include "crowd/units/ArrowScript.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitLooks.h"
#include "crowd/units/UnitWorld.h"
#include "framework/util/QvLerp.h"
#include "level/course/HoleScript.h"
#include "level/props/BloodSplat.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/ParticleBurst.h"
#include "shell/feedback/SoundManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Crowd {

using platform::Vec2;
using platform::Vec3;
namespace physics = platform::physics;

namespace {
SoundManager* Sound() {
    return SoundManager::Instance();
}
float FixedDt() {
    return platform::Engine::Get().GetTime().FixedDeltaTime();
}
// Until the remote record exists this answers true, and Die then skips its invincibility test.
bool PreserveOriginalGame() {
    auto remote = QvPlayerDataHost::Get().Remote();
    return !remote || remote->preserveOriginalGame;
}
} // namespace

// When a pool manager exists its answer is final: a null from it is not followed by a search up
// the hierarchy. Colliders such as walls belong to no unit, so callers have to test the result.
GuyController* GuyController::GuyFor(const physics::Collider2D* collider) {
    if (!collider) return nullptr;
    if (IGuyPoolManager* pools = IGuyPoolManager::Instance())
        return dynamic_cast<GuyController*>(pools->GetGuyForCollider(*collider));
    return collider->GetObject().GetComponentInParent<GuyController>();
}

// The list holds a unit once however many contacts the pair has. A second entry would make Melee
// deal that unit's damage twice in a step.
void GuyController::AddStay(GuyController& guy) {
    for (const auto& h : m_Stay)
        if (h.Get() == &guy) return;
    m_Stay.emplace_back(&guy);
}

void GuyController::RemoveStay(const GuyController& guy) {
    // The sweep also drops handles whose unit no longer exists, so the list does not fill up with
    // dead entries.
    std::erase_if(m_Stay, [&](const platform::Handle<GuyController>& h) { return !h || h.Get() == &guy; });
}

// Both units of a pair may get this call, but a good unit leaves after the obstacle and arrow
// cases. The fight between the two is therefore started once, from the enemy's side.
void GuyController::OnCollisionEnter2D(const physics::Collision2D& collision) {
    if (m_Removed) return;
    GuyController* other = GuyFor(collision.otherCollider);
    // Enemies alone keep the contact list that Melee walks. A unit about to freeze records
    // nothing, so contacts begun in that phase stay out of Melee.
    if (!IsGood() && !m_WillFreeze && other) AddStay(*other);
    const platform::Object& otherObject = collision.OtherObject();
    if (otherObject.CompareTag("Obstacle")) {
        const GuyAnimator* animator = m_Animator.Get();
        const Vec2 v = animator ? animator->Velocity() : Vec2{};
        // The loudness follows the speed against the surface, and the test on maxSpeed keeps the
        // division defined. Head-on at full speed the dot product is -maxSpeed and 0.2 is passed;
        // at half speed it is 0.1, and sliding along the wall gives 0.
        if (maxSpeed > 0)
            if (SoundManager* sound = Sound())
                sound->Bounce(*this, 0.2f * (-Vec2::Dot(collision.normal, v) / maxSpeed));
    } else if (otherObject.CompareTag("Arrow")) {
        const ArrowScript* arrow = otherObject.GetComponent<ArrowScript>();
        // An arrow affects units whose faction equals the one it carries; for the rest the contact
        // has no effect.
        if (arrow && arrow->faction == faction) {
            if (QvGameGlobals::arrowsDeadly) {
                Die(true, false);
            } else {
                // The loss is a share of the scaled maximum: with a strength of 0.25 and a maximum
                // of 80, a hit costs 20 whatever health is left.
                WriteHealth(m_Health - QvGameGlobals::arrowStrength * m_ScaledMaxHealth);
                if (QvGameGlobals::arrowSplat) MakeBloodSplat(Position());
                if (SoundManager* sound = Sound()) sound->Dead(*this);
            }
        }
    }
    // The arrow above may just have ended this life, so the removed flag is read again before
    // going on.
    if (IsGood() || m_Removed) return;
    if (otherObject.CompareTag("Boulder")) {
        // A power's boulder takes its share of the base maximum; a boulder of the course kills.
        const UnitWorld& world = UnitWorld::Current();
        const std::optional<float> share =
            world.boulderDamage ? world.boulderDamage(otherObject) : std::nullopt;
        // The boss test comes first, so a boss loses a tenth of its scaled maximum to either kind
        // of boulder and is not killed outright from full health.
        if (isBoss)
            WriteHealth(m_Health - 0.1f * m_ScaledMaxHealth);
        else if (share)
            WriteHealth(m_Health - *share * m_MaxHealth);
        else
            Die(true, false);
    } else if (other) {
        if (other->IsGood()) {
            // The selected power hears of it first; a strike may end either life.
            if (const UnitWorld& world = UnitWorld::Current(); world.enemyContact)
                world.enemyContact(*other, *this);
            // After the hook either unit may be back in its pool, so both flags are read again
            // before a unit reacts. The good unit reacts first, and its reaction is followed by
            // one more check.
            if (m_Removed) return;
            if (!other->m_Removed) other->ReactToNewContact(*this, m_Body.Get());
        }
        if (!other->m_Removed && !m_Removed) ReactToNewContact(*other, collision.otherRigidbody);
    }
}

void GuyController::OnCollisionExit2D(const physics::Collision2D& collision) {
    // Good units never fill the list, so they skip the collider lookup.
    if (IsGood() || m_Stay.empty()) return;
    if (GuyController* other = GuyFor(collision.otherCollider)) RemoveStay(*other);
}

// The offset is divided by its length, so the impulse does not depend on distance. An offset of
// (3, 4, 0) with strength 10 has length 5 and gives an impulse of (6, 8).
void GuyController::PushAway(GuyController& other, float strength) {
    physics::Rigidbody2D* body = other.m_Body.Get();
    if (!body) return;
    const Vec3 d = other.Position() - Position();
    const float length = d.Length();
    if (length <= 1e-5f) return; // on top of each other: no direction to push along
    body->AddForce(Vec2{d.x, d.y} / length * strength, physics::ForceMode::Impulse);
}

// A running unit ignores its own side and climbers, and otherwise takes the newcomer as its
// target. The state is then read afresh, so the push follows in the same call if the unit is now
// chasing. A unit that was already chasing pushes whichever unit it meets, its own side included.
void GuyController::ReactToNewContact(GuyController& other, physics::Rigidbody2D* /*otherBody*/) {
    if (m_State == GuyState::Running) {
        if (other.faction == faction || other.m_State == GuyState::Climbing) return;
        SetTargetGuy(&other);
    }
    if (m_State == GuyState::RunningToTargetGuy) PushAway(other, explosionForce);
}

// One step of contact seen from this unit: it loses health by the other's attack. Melee calls it
// for both sides, so an exchange of blows is two calls.
void GuyController::ReactToContact(GuyController& other) {
    if (m_WillFreeze) return;
    const bool opposed = other.faction != faction;
    if (opposed && !other.m_IsFrozen) {
        const float dt = FixedDt();
        // Attack is health per second of contact: an attack of 5 with a step of 0.02 s takes 0.1.
        // This holds only if Melee runs once per physics step.
        WriteHealth(m_Health - dt * other.m_Attack);
        if (isBoss) {
            // A boss strikes back in its own call, and the amount grows with the opponent's
            // attack. While frozen it still takes damage above but deals none.
            if (!m_IsFrozen)
                other.WriteHealth(other.m_Health - dt * other.m_Attack * QvGameGlobals::bossDamage);
            // m_LastHealth is the mark below which the next splat is due, and it falls by a tenth
            // of the maximum each time. With both at 100, the first loss makes a splat and moves
            // the mark to 90; the next comes once health is under 90.
            if (m_Health < m_LastHealth) {
                const float theta = 360 * platform::Random::Value() * platform::Deg2Rad;
                const float r = platform::Random::Range(0.25f, 0.75f);
                // The splat lands in a ring 0.25 to 0.75 from the boss's centre, in a random
                // direction.
                MakeBloodSplat(Position() + Vec3{std::cos(theta), std::sin(theta), 0} * r);
                m_LastHealth -= m_ScaledMaxHealth / 10;
            }
        }
        PlayAttack();
    }
    // Contact may outlast a chase: Push, for one, sets chasing units back to Running while they
    // still touch. No new collision arrives then, so the target is taken again here.
    if (m_State == GuyState::Running && opposed) {
        SetTargetGuy(&other);
        PushAway(other, explosionForce);
    }
}

// True means the event belonged to the fighting area and OnTriggerEnter2D stops there; false lets
// it go on to the hole and goal checks.
bool GuyController::EnteredArea(physics::Collider2D& other) {
    // The body itself met a trigger (a hole, the goal): not the area's business.
    if (const physics::CircleCollider2D* body = m_Collider.Get(); body && body->IsTouching(other))
        return false;
    // Another trigger is not recorded, yet it still counts as handled by the area.
    if (!other.IsTrigger())
        if (GuyController* guy = GuyFor(&other); guy && guy != this) {
            // A unit can enter with more than one collider; one entry keeps AreaAttack from
            // striking it twice per step.
            for (const auto& h : m_Inside)
                if (h.Get() == guy) return true;
            m_Inside.emplace_back(guy);
        }
    return true;
}

void GuyController::OnTriggerExit2D(physics::Collider2D& other) {
    if (!m_IsDoingAoe || m_Inside.empty()) return;
    const GuyController* guy = GuyFor(&other);
    // If the collider belongs to no unit, guy is null and the sweep merely clears out dead
    // handles.
    std::erase_if(m_Inside, [&](const platform::Handle<GuyController>& h) { return !h || h.Get() == guy; });
}

// Health changes here only when the other unit is a boss. AreaAttack calls this both ways for a
// pair, so the call made on the boss's opponent does the damage for both, and the remaining call
// just plays the attack. Between ordinary units neither call costs health.
void GuyController::ReactInArea(GuyController& other) {
    if (m_WillFreeze || other.faction == faction) return;
    if (other.isBoss) {
        const float dt = FixedDt();
        other.WriteHealth(other.m_Health - dt * other.m_Attack * QvGameGlobals::bossDamage);
        if (!other.m_IsFrozen) WriteHealth(m_Health - dt * m_Attack * QvGameGlobals::bossDamage);
    }
    PlayAttack();
}

// Uses the same scratch list as Melee, so the two must not run inside one another on one unit.
// Damage is scaled by the fixed step, which calls for one run per physics step.
void GuyController::AreaAttack() {
    if (m_Inside.empty() || m_WillFreeze || m_Removed) return;
    // Reactions may end lives, which edits the set: walk a copy.
    m_StayScratch.assign(m_Inside.begin(), m_Inside.end());
    for (const auto& handle : m_StayScratch) {
        GuyController* g = handle.Get();
        // Checked on every turn, because an earlier reaction may have removed this unit or one
        // further down the copy.
        if (!g || g->m_Removed || m_Removed) continue;
        g->ReactInArea(*this);
        if (!g->m_Removed && !m_Removed) ReactInArea(*g);
    }
}

// Runs from the enemy's list, so a good unit in contact is made to react here, before the enemy
// does. An enemy touching another enemy reacts for itself alone; the other does so in its own
// Melee.
void GuyController::Melee() {
    if (m_Stay.empty() || m_Removed) return;
    // Reactions may kill and so end contacts, which edits the set: walk a copy.
    m_StayScratch.assign(m_Stay.begin(), m_Stay.end());
    for (const auto& handle : m_StayScratch) {
        GuyController* g = handle.Get();
        if (!g || g->m_Removed || m_Removed) continue;
        if (g->IsGood()) g->ReactToContact(*this);
        if (!g->m_Removed) ReactToContact(*g);
    }
}

// The fraction matters for bosses and heroes only; an ordinary unit dies from any amount. The
// health write does not call Die, which lets Die use this method for heroes without looping.
void GuyController::Damage(float fraction) {
    if (!isBoss && guyType != GoodGuyType::GoodHero) {
        Die(true, false);
        return;
    }
    WriteHealth(m_Health - fraction * m_ScaledMaxHealth);
}

void GuyController::Burn(float amount) {
    // A boss feels a hundredth of the fire: an amount of 0.5 takes half of an ordinary unit's
    // scaled maximum but 0.5 percent of a boss's.
    WriteHealth(m_Health - (isBoss ? amount * 0.01f : amount) * m_ScaledMaxHealth);
    // An invincible unit keeps its old health when the result would be negative, so it normally
    // leaves here. Past this point health is zero or less, and the hero exception in Die does not
    // apply.
    if (m_Health > 0) return;
    ClearTarget();
    if (ITemplateManager* templates = ITemplateManager::Instance())
        if (platform::Object* fx = templates->GetNewInstance("Powers/FireDeath")) {
            const UnitWorld& world = UnitWorld::Current();
            if (world.debrisParent) fx->SetParent(world.debrisParent(), true);
            fx->GetTransform().SetPosition(Position());
        }
    Die(true, false);
}

void GuyController::Heal(float fraction) {
    // The cap sits here because WriteHealth accepts values above the maximum.
    WriteHealth(std::min(m_Health + fraction * m_ScaledMaxHealth, m_ScaledMaxHealth));
}

void GuyController::Charge() {
    if (IsGood())
        if (SoundManager* sound = Sound()) sound->Charge(*this);
}

void GuyController::PlayCombatEffect() {
    if (IsGood() && !isArcher)
        if (SoundManager* sound = Sound()) sound->Attack(*this);
    // Contacts call this on every step, so a burst that is still alive is left to finish rather
    // than being restarted.
    for (platform::render::ParticleBurst* effect : m_CombatEffects)
        if (!effect->IsAlive()) effect->Play();
}

void GuyController::PlayAttack() {
    if (UnitLooks* looks = m_Looks.Get(); looks && looks->HasBossBody())
        looks->BossAttack();
    else
        PlayCombatEffect();
}

// Throws back opponents within bossRadius and breaks off their chases. The result array is shared
// by all units and overwritten by the next call, so nothing may hold on to it or call Push from
// within the loop.
void GuyController::Push() {
    static std::array<physics::Collider2D*, 64> results{};
    auto* world = GetEngine().FindService<physics::PhysicsWorld>();
    if (!world) return;
    const Vec3 p = Position();
    const int layer = IsGood() ? physics::LayerNumber::BadGuy : physics::LayerNumber::Guy;
    const size_t n = world->OverlapCircle({p.x, p.y}, bossRadius, {physics::LayerBit(layer), true}, results);
    for (size_t i = 0; i < n; ++i) {
        physics::Collider2D* c = results[i];
        physics::Rigidbody2D* body = c->AttachedRigidbody();
        // Roughly half of the bodies are thrown, picked at random on each call.
        if (body && body != m_Body.Get() && platform::Random::Value() > 0.5f) {
            const Vec3 d = c->GetObject().GetTransform().Position() - p;
            // The impulse falls off with distance, and the lower bound keeps it finite close by.
            // With explosionForce 2, a unit 3 away gets 2 * 3 / 3 = 2, and one 6 away gets 1.
            const float distance = std::max(Vec2{d.x, d.y}.Length(), MinPushDistance);
            // With both centres on the same spot there is no direction, so the push goes along +y.
            const Vec2 dir = Vec2{d.x, d.y}.Length() <= 1e-5f ? Vec2{0, 1} : Vec2{d.x, d.y}.Normalized();
            body->AddForce(dir * (explosionForce * 3 / distance), physics::ForceMode::Impulse);
        }
        // This lies outside the random pick: a chasing unit loses its target even when it was not
        // thrown.
        if (GuyController* hit = GuyFor(c); hit && hit->m_State == GuyState::RunningToTargetGuy) {
            hit->ClearTarget();
            hit->m_State = GuyState::Running;
        }
    }
}

// Ends a life in a fixed order: refuse or soften the death, tell listeners, stop timers, leave a
// splat, then remove the unit. What needs the unit in its place comes before RemoveGuy, since the
// pool may hand it out again afterwards.
void GuyController::Die(bool sound, bool forceDeath) {
    if (m_Removed) return; // once per life: a removed unit may already be serving another
    // forceDeath does not get past this test; it overrides only the hero exception below.
    if (!PreserveOriginalGame() && IsGood() && m_IsInvincible) return;
    // A hero with enough health left pays a share instead of dying. If the share were 0.2 and the
    // maximum 100, a hero at 50 would drop to 30 and live, while one at 20 or below would die.
    if (guyType == GoodGuyType::GoodHero && !forceDeath &&
        m_Health > MaxHeroDamagePercent * m_ScaledMaxHealth) {
        Damage(MaxHeroDamagePercent);
        return;
    }
    m_IsDead = true;
    OnCharacterDie().Raise(*this);
    // Both timers belong to the life that ends; left running, they could thaw or kill the unit in
    // its next one.
    CancelInvoke("UnFreeze");
    CancelInvoke("FallDie");
    m_State = GuyState::Dead;
    if (sound && IsGood())
        if (SoundManager* s = Sound()) s->Dead(*this);
    if (!m_InHole) MakeBloodSplat(Position());
    RemoveGuy();
    const UnitWorld& world = UnitWorld::Current();
    // Before the remote record is ready its defaults hold (a haptic for enemies only).
    const auto remote = QvPlayerDataHost::Get().Remote();
    const GameGlobalsRemote tune = remote ? *remote : GameGlobalsRemote{};
    if (!IsGood()) {
        QvPlayerData::set_badGuysKilled(QvPlayerData::badGuysKilled() + 1);
        if (tune.badGuyDeathHaptic && world.lightHaptic) world.lightHaptic();
    } else {
        if (tune.goodGuyDeathHaptic && world.lightHaptic) world.lightHaptic();
        if (QvPlayerDataHost::Get().IsSurvival() && world.updateDanger) world.updateDanger();
    }
    if (SoundManager* s = Sound()) s->ResetGuy(*this);
    // The cancelled timer would have thawed the boss, so it is done by hand here, which also gives
    // the ice effect back to its pool.
    if (isBoss && m_IsFrozen) UnFreeze();
}

void GuyController::RemoveGuy() {
    if (m_Removed) return;
    // Set before listeners and the pool are called, so a call that comes back into Die or
    // RemoveGuy returns at once.
    m_Removed = true;
    m_Health = 0;
    m_IsDead = true;
    m_Stay.clear();
    m_Inside.clear();
    // A shield ends with the life it guarded: the pool must not hand out a shielded unit.
    if (m_InvincibleRoutine) StopRoutine(m_InvincibleRoutine);
    m_InvincibleRoutine = {};
    if (m_IsInvincible) SetIsInvincible(false);
    // Off-screen removals too: a bar must not follow a unit back into its pool.
    if (UnitLooks* looks = m_Looks.Get()) looks->DropHealthBar();
    OnRemoved.Raise(*this);
    const UnitWorld& world = UnitWorld::Current();
    // The world's hook takes precedence; the pool is called directly only when no hook is set. The
    // lists and the shield are cleared by now, because the unit may be reused from here on.
    if (world.removeGuy)
        world.removeGuy(*this);
    else if (IGuyPoolManager* pools = IGuyPoolManager::Instance())
        pools->Return(*this);
    if (SoundManager* s = Sound()) s->ResetGuy(*this);
}

void GuyController::MakeBloodSplat(const Vec3& position) {
    ITemplateManager* templates = ITemplateManager::Instance();
    if (!templates) return;
    platform::Object* splat = templates->GetPooledInstance("BloodSplat");
    if (!splat) return;
    const UnitWorld& world = UnitWorld::Current();
    // A pooled splat keeps its old parent, so the parent is set every time, to none if there is no
    // debris parent. The scale below is rewritten for the same reason.
    splat->SetParent(world.debrisParent ? world.debrisParent() : nullptr, true);
    splat->SetActive(true);
    const float scale = m_IsLargeKnight ? 2.0f : 1.0f;
    splat->GetTransform().SetPosition(position);
    splat->GetTransform().SetLocalScale({scale, scale, scale});
    if (BloodSplat* look = splat->GetComponent<BloodSplat>()) {
        // The faction's blood colour: the creatives panel's unit colour while it is changed.
        const std::optional<platform::Color> tint =
            world.colorOverride ? world.colorOverride(IsGood()) : std::nullopt;
        look->Splat(tint ? *tint
                         : (IsGood() ? platform::Color{0.25f, 0.45f, 0.95f, 1}
                                     : platform::Color{0.85f, 0.15f, 0.15f, 1}));
    } else {
        splat->GetTransform().SetEulerAngles({0, 0, platform::Random::Range(0.0f, 180.0f)});
    }
    if (world.registerBloodSplat) world.registerBloodSplat(*splat);
}

// First phase of freezing. Until DidFreeze clears m_WillFreeze the unit neither reacts to contacts
// nor records them; afterwards it is frozen but can be hit again.
void GuyController::Freeze() {
    m_IsFrozen = m_WillFreeze = true;
    // Provisional: DidFreeze sets a new time for ordinary units.
    m_UnfreezeTime = Now() + 8;
    if (GuyAnimator* animator = m_Animator.Get()) animator->SetEnabled(false);
    if (UnitLooks* looks = m_Looks.Get()) looks->SetBossBodyEnabled(false);
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetConstraints(physics::constraints::FreezeAll);
    // A second freeze during the first keeps the effect already attached, so one is never left
    // behind unreturned.
    if (m_FreezeFX) return;
    if (ITemplateManager* templates = ITemplateManager::Instance())
        if (platform::Object* fx = templates->GetPooledInstance("FreezeFXParent")) {
            fx->SetParent(&GetObject(), false);
            fx->GetTransform().SetLocalPosition({});
            fx->GetTransform().SetLocalScale({1, 1, 1});
            fx->SetActive(true);
            m_FreezeFX = fx;
        }
}

void GuyController::DidFreeze() {
    m_WillFreeze = false;
    // A boss thaws by a timer that Die can cancel. Other units just note a time 4 to 9 seconds
    // ahead, so a group frozen together does not thaw together: a random value of 0.5 gives 6.5
    // seconds.
    if (isBoss)
        Invoke("UnFreeze", QvGameGlobals::unfreezeTime, [this] { UnFreeze(); });
    else
        m_UnfreezeTime = Now() + 4 + 5 * platform::Random::Value();
}

void GuyController::UnFreeze() {
    if (GuyAnimator* animator = m_Animator.Get()) animator->SetEnabled(true);
    if (UnitLooks* looks = m_Looks.Get()) looks->SetBossBodyEnabled(true);
    m_IsFrozen = m_WillFreeze = false;
    // Rotation stays locked, as EnsureBody sets it for a new body; clearing every constraint would
    // let collisions spin the unit.
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetConstraints(physics::constraints::FreezeRotation);
    if (platform::Object* fx = m_FreezeFX.Get()) {
        // The effect is pooled: it goes back rather than being destroyed.
        if (ITemplateManager* templates = ITemplateManager::Instance())
            templates->ReturnToPool("FreezeFXParent", fx);
        else
            GetEngine().Destroy(fx);
    }
    // Freeze takes a new effect only when this handle is empty.
    m_FreezeFX.Reset();
    if (!isBoss) return;
    if (ITemplateManager* templates = ITemplateManager::Instance())
        if (platform::Object* fx = templates->GetNewInstance("FreezeExplode")) {
            const UnitWorld& world = UnitWorld::Current();
            if (world.debrisParent) fx->SetParent(world.debrisParent(), true);
            fx->GetTransform().SetPosition(Position());
        }
}

// A boss loses a tenth of its scaled maximum instead of changing sides. For others the flag lets
// the routine start once, as a second one would add a second good unit.
void GuyController::Convert() {
    if (IsGood()) return;
    if (isBoss) {
        WriteHealth(m_Health - 0.1f * m_ScaledMaxHealth);
        return;
    }
    if (m_Removed || m_Converting) return; // already on its way out
    m_Converting = true;
    const UnitWorld& world = UnitWorld::Current();
    if (world.leaveBadGuys) world.leaveBadGuys(*this);
    StartRoutine("Convert", ConvertRoutine());
}

// Swells the unit, shrinks it back, then puts a good unit in its place. Both stages multiply the
// scale read at the start, so sizes do not build up from frame to frame.
platform::Routine GuyController::ConvertRoutine() {
    const float s0 = GetTransform().LocalScale().x;
    const float start = Now();
    for (;;) {
        // Clamping the time makes the last pass land exactly on the end of the curve before the
        // loop is left.
        const float t = std::min(Now() - start, 0.25f);
        const float s = s0 * QvLerp::EaseOutBounce(0.75f, 1.25f, t, 0.25f);
        SetUniformScale(s);
        if (t >= 0.25f) break;
        co_await platform::WaitForNextFrame{};
    }
    const float second = Now();
    for (;;) {
        const float t = std::min(Now() - second, 0.5f);
        SetUniformScale(s0 * QvLerp::EaseOutBounce(2, 1, t, 0.5f));
        if (t >= 0.5f) break;
        co_await platform::WaitForNextFrame{};
    }
    const UnitWorld& world = UnitWorld::Current();
    // The new unit is added before Die, while this one's position is still its own.
    if (world.addGoodGuy)
        if (GuyController* convert = world.addGoodGuy(Position())) convert->defaultDir = {0, 1};
    Die(true, false);
}

void GuyController::OnTriggerEnter2D(physics::Collider2D& other) {
    if (m_Removed) return;
    // The area comes before the freeze test, so the list of units inside stays right while this
    // unit is about to freeze.
    if (m_IsDoingAoe && EnteredArea(other)) return;
    if (m_WillFreeze) return;
    const platform::Object& object = other.GetObject();
    if (object.CompareTag(HoleScript::kTag) && !m_InHole) {
        HoleScript* hole = object.GetComponent<HoleScript>();
        if (!hole) return;
        m_InHole = true;
        m_Hole = hole;
        // Two things run side by side from here: the timer ends the life after the hole's delay,
        // and the routine only moves the unit.
        Invoke("FallDie", hole->deathDelay, [this] { FallDie(); });
        StartRoutine("Fall", FallRoutine());
    } else if (object.CompareTag("Goal") && IsGood()) {
        if (SoundManager* sound = Sound()) sound->Win(*this);
    }
}

// Slides the unit 0.3 towards the hole's centre within a quarter second, then lets it sink for up
// to 3 seconds.
platform::Routine GuyController::FallRoutine() {
    const Vec3 start = Position();
    Vec3 end = start;
    if (const HoleScript* hole = m_Hole.Get()) {
        const Vec3 centre = hole->GetTransform().Position();
        if (hole->circle) {
            const Vec3 d = centre - start;
            const float length = d.Length();
            if (length > 1e-5f) end = start + d / length * 0.3f;
        } else {
            // A hole that is not round moves the unit 0.3 on each axis: from (1, 2) with the
            // centre at (4, 0) it ends at (1.3, 1.7).
            end.x += centre.x >= start.x ? 0.3f : -0.3f;
            end.y += centre.y >= start.y ? 0.3f : -0.3f;
        }
    }
    const float startTime = Now();
    float drop = 0;
    // Stops the run, which would otherwise carry on under the slide. It is done again after the
    // loop, since forces may have acted in between.
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetVelocity({});
    while (Now() - startTime < 0.25f) {
        const float t = Now() - startTime;
        Vec3 p = QvLerp::EaseOutCubic(start, end, t, 0.25f);
        drop = QvLerp::EaseInCubic(0, 1, t, 0.25f);
        p.z += drop;
        GetTransform().SetPosition(p);
        co_await platform::WaitForNextFrame{};
    }
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetVelocity({});
    // The hole is looked up again because it may have gone during the waits.
    if (const HoleScript* hole = m_Hole.Get(); hole && hole->party) {
        Vec3 p = Position();
        hole->party->GetTransform().SetPosition({p.x, p.y, 0.1f});
        hole->party->Play();
        if (SoundManager* sound = Sound()) sound->Splash(*this);
        if (Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
            powers && Brindle::GetPlayerCohort().value_or("") != "Counter191")
            powers->IncrementMissionProgress(kDrownedMission, 1);
    }
    const float sinkStart = Now();
    while (Now() - sinkStart < 3) {
        // drop still holds its value from the last frame of the slide, a little under 1, and now
        // serves as the step along z for each frame.
        GetTransform().Translate({0, 0, drop});
        co_await platform::WaitForNextFrame{};
    }
}

} // namespace Crowd
