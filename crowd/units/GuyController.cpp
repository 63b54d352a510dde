/*
 * Builds a unit from its components, gives it its strength and readies it for each new life;
 * shields, pausing and placement are here too. EnsureBody links the parts, SetLevels computes
 * attack and health, and ResetGuy then starts a life with those numbers. BecomeHero comes after
 * the reset, which would otherwise overwrite its scale. m_ScaledMaxHealth ties the steps together:
 * it is the full health of a life and the base for most damage shares. Links to parts are handles
 * that a pool return can empty, so they are tested before use.
 */
#include "crowd/units/GuyController.h"

#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyStats.h"
#include "crowd/units/SleepTimer.h"
#include "crowd/units/UnitLooks.h"
#include "crowd/units/UnitWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/ParticleBurst.h"
#include "shell/feedback/SoundManager.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

namespace Crowd {

using platform::Vec2;
using platform::Vec3;
namespace physics = platform::physics;

// One set of hooks shared by all units and created on first use. A hook may be unset, so callers
// test it before calling.
UnitWorld& UnitWorld::Current() {
    static UnitWorld world;
    return world;
}

Vec3 GuyController::Position() const {
    return GetTransform().Position();
}

// Moves the transform and the physics body together, so that neither holds the old place.
void GuyController::SetPosition(const Vec3& position) {
    GetTransform().SetPosition(position);
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetPosition({position.x, position.y});
}

float GuyController::Now() const {
    return static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

// May be called repeatedly: it adds only what is missing and renews the links. Looks and the sleep
// timer are looked up but not added, so those two can stay null.
void GuyController::EnsureBody() {
    platform::Object& self = GetObject();
    auto* body = self.GetComponent<physics::Rigidbody2D>();
    if (!body) {
        body = self.AddComponent<physics::Rigidbody2D>();
        // Tuning applies just to a body added here; one that came with the object keeps its own
        // mass and drag.
        body->SetMass(bodyMass);
        body->SetDrag(bodyDrag);
        body->SetGravityScale(0);
        body->SetConstraints(physics::constraints::FreezeRotation);
    }
    auto* collider = self.GetComponent<physics::CircleCollider2D>();
    if (!collider) collider = self.AddComponent<physics::CircleCollider2D>(radius);
    auto* force = self.GetComponent<physics::ConstantForce2D>();
    if (!force) force = self.AddComponent<physics::ConstantForce2D>();
    auto* animator = self.GetComponent<GuyAnimator>();
    if (!animator) animator = self.AddComponent<GuyAnimator>();
    m_Body = body;
    m_Collider = collider;
    m_Force = force;
    m_Animator = animator;
    m_Looks = self.GetComponent<UnitLooks>();
    m_SleepTimer = self.GetComponent<SleepTimer>();
    m_Stay.reserve(8);
    m_StayScratch.reserve(8);
    ResolveEffects();
}

void GuyController::ResolveEffects() {
    // Taken once, before a pool return renews the template's handles.
    if (m_EffectsResolved) return;
    // Set whether or not an effect is found, so effects assigned after the first call are not
    // picked up.
    m_EffectsResolved = true;
    m_InvincibleEffect = invincibleEffect.Get();
    if (m_InvincibleEffect) {
        m_InvincibleEffect->GetComponentsInChildren(m_InvincibleBursts, true);
        m_InvincibleEffect->SetActive(m_IsInvincible);
    }
    for (const auto& effect : combatEffects)
        if (platform::render::ParticleBurst* burst = effect.Get()) m_CombatEffects.push_back(burst);
}

void GuyController::Awake() {
    EnsureBody();
}

void GuyController::PostInstantiate() {
    EnsureBody();
    // Starts from the base maximum; SetLevels replaces it with the scaled one.
    WriteHealth(m_MaxHealth);
    m_LastHealth = m_MaxHealth;
}

void GuyController::Start() {
    // A trigger among the unit's colliders (a child's, on the unit's body) is its fighting area.
    std::vector<physics::Collider2D*> colliders;
    GetObject().GetComponentsInChildren(colliders, true);
    m_IsDoingAoe = false;
    for (const physics::Collider2D* c : colliders)
        m_IsDoingAoe = m_IsDoingAoe || c->IsTrigger();
    // Without an area the flag stays false, and trigger events go straight to the hole and goal
    // checks.
    if (m_IsDoingAoe) m_Inside.reserve(16);
}

void GuyController::StripForPattern() {
    if (!m_Looks) m_Looks = GetComponent<UnitLooks>();
    if (UnitLooks* looks = m_Looks.Get()) looks->StripLooks();
}

// The one place that keeps m_IsDead in line with health; it neither caps the value nor calls Die.
// An invincible unit can be worn down but not taken below zero: at 5 health a loss of 3 leaves 2,
// while a loss of 8 is ignored and leaves 5.
void GuyController::WriteHealth(float value) {
    if (m_IsInvincible && value < 0) return;
    m_Health = value;
    m_IsDead = value <= 0;
}

// Computes the numbers from the player's upgrades each time, so repeated calls do not pile up. It
// also overwrites what BecomeHero multiplied.
void GuyController::SetLevels() {
    const UnitWorld& world = UnitWorld::Current();
    GuyStatInputs in;
    in.good = IsGood();
    in.attackUpgrade = QvPlayerData::attack();
    in.defenseUpgrade = QvPlayerData::defense();
    in.levelNumber = QvPlayerData::levelNumber();
    in.curves = world.statCurves ? world.statCurves() : nullptr;
    in.enemyAttackBoost = QvPlayerData::upgradeBoost;
    in.ownAttackBoost = QvPlayerData::GetBoost();
    if (world.levelProgression) in.progression = world.levelProgression();
    const GuyStats stats = ComputeGuyStats(in);
    m_AttackLevel = stats.attackLevel;
    m_DefenseLevel = stats.defenseLevel;
    m_Attack = stats.attack;
    m_MaxHealth = stats.maxHealth;
    m_ScaledMaxHealth = stats.scaledMaxHealth;
    // A scaled health of 50 with a multiplier of 20 gives the boss 1000, and its bar gets that as
    // the maximum.
    if (isBoss) m_ScaledMaxHealth *= static_cast<float>(bossMultiplier);
    if (!m_Looks) m_Looks = GetComponent<UnitLooks>();
    UnitLooks* looks = m_Looks.Get();
    if (isBoss && looks) looks->ShowHealthBar(m_ScaledMaxHealth);
    if (m_IsLargeKnight) m_ScaledMaxHealth *= LargeKnightHealthScale;
    WriteHealth(m_ScaledMaxHealth);
    m_LastHealth = m_ScaledMaxHealth;
    m_InHole = false;
    // An upgrade shows at once on the look worn now; ResetGuy sets up the look it puts on.
    if (looks) looks->SetupLook(m_AttackLevel, m_DefenseLevel, IsGood(), looks->HasBossBody());
}

void GuyController::SetUniformScale(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
    // The circle depends on the object's scale and has to be refreshed after a change.
    if (physics::CircleCollider2D* c = m_Collider.Get()) c->Refresh();
}

void GuyController::SetForce(Vec2 force) {
    if (physics::ConstantForce2D* f = m_Force.Get()) f->SetForce(force);
}

// Clears what the last life left behind and sets the unit running. Attack and maximum health are
// not recomputed, so SetLevels has to come first.
void GuyController::ResetGuy() {
    // A pool return renews every handle under the unit, its own links to its parts included.
    if (!m_Body || !m_Animator || !m_Force || !m_Collider) EnsureBody();
    const float length = defaultDir.Length();
    // A zero direction is allowed and gives no force, so the unit stands; otherwise (0, 5) becomes
    // (0, 1) and the force has the size of maxSpeed.
    defaultDir = length <= 1e-5f ? Vec2{} : defaultDir / length;
    m_BirthPosition = Position();
    m_State = GuyState::Running;
    m_IsDead = false;
    // Opens the guards in Die and RemoveGuy again; while it is set the unit takes no part in
    // fights.
    m_Removed = false;
    m_Converting = false;
    m_StopTime = 0;
    SetForce(defaultDir * maxSpeed);
    ClearTarget();
    m_GaveUpChase = false;
    m_CurrentTarget.Reset();
    m_Hole.Reset();
    m_Stay.clear();
    m_Inside.clear();
    m_FinalSprint = false;
    m_InHole = false;
    m_ClimbedSteps = 0;
    m_ClimbReach = 0.3f;
    if (!isBoss)
        SetUniformScale(m_IsLargeKnight
                            ? LargeKnightSize
                            : (guyType == GoodGuyType::GoodHero ? RegularHeroSize : RegularKnightSize));
    if (physics::CircleCollider2D* c = m_Collider.Get()) c->SetTrigger(false);
    if (!m_Looks) m_Looks = GetComponent<UnitLooks>();
    UnitLooks* looks = m_Looks.Get();
    if (looks)
        looks->AttachLook(*this, isBoss || QvGameGlobals::cuteBody || m_IsLargeKnight ||
                                     guyType == GoodGuyType::GoodHero);
    if (isBoss) {
        // Multiplies the value in place, so it relies on SetLevels having set it afresh: 1000 with
        // a boost of 1.5 gives 1500, and another reset alone would give 2250.
        m_ScaledMaxHealth *= QvPlayerData::GetBoost();
        if (looks) looks->SetHealthBarMax(m_ScaledMaxHealth);
    }
    WriteHealth(m_ScaledMaxHealth);
    m_LastHealth = m_ScaledMaxHealth;
    if (GuyAnimator* animator = m_Animator.Get()) animator->ResetSamples();
    // Listeners hear of it once state and health are in place, but before the look is set up.
    OnReset.Raise();
    if (looks) {
        looks->InitBossBody();
        looks->SetupLook(m_AttackLevel, m_DefenseLevel, IsGood(), looks->HasBossBody());
    }
    // Heroes too: BecomeHero, which follows the reset, gives them their scale back.
    if (!isBoss && !m_IsLargeKnight) {
        const UnitWorld& world = UnitWorld::Current();
        const std::optional<float> size = world.sizeOverride ? world.sizeOverride(IsGood()) : std::nullopt;
        // The override is a factor on the regular size, not a size of its own: 1.2 means a fifth
        // larger.
        SetUniformScale(size ? *size * RegularKnightSize : RegularKnightSize);
    }
    if (IsGood())
        if (SoundManager* sound = SoundManager::Instance()) sound->Grow(*this);
}

void GuyController::BecomeLargeKnight() {
    m_IsLargeKnight = true;
    // Taken from the base maximum, so a repeated call gives the same health.
    m_ScaledMaxHealth = m_MaxHealth * LargeKnightHealthScale;
    WriteHealth(m_ScaledMaxHealth);
    m_LastHealth = m_ScaledMaxHealth;
    SetUniformScale(LargeKnightSize);
}

void GuyController::BecomeHero() {
    const Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
    // Without a power manager, or when it has no multipliers, the defaults of HeroMultipliers
    // apply.
    const Powers::HeroMultipliers hero =
        (powers ? powers->CurrentHeroMultipliers() : std::nullopt).value_or(Powers::HeroMultipliers{});
    BecomeHero(hero.health, hero.damage, hero.scale);
}

void GuyController::BecomeHero(float healthMultiplier, float damageMultiplier, float heroScale) {
    guyType = GoodGuyType::GoodHero;
    SetUniformScale(heroScale);
    m_ScaledMaxHealth = m_MaxHealth * healthMultiplier;
    WriteHealth(m_ScaledMaxHealth);
    m_LastHealth = m_ScaledMaxHealth;
    // One bar per unit: a hero set up again reuses it.
    if (UnitLooks* looks = m_Looks.Get()) looks->ShowHealthBar(m_ScaledMaxHealth);
    // Unlike health, which is derived from the base, attack is multiplied in place and counts on a
    // fresh value from SetLevels.
    m_Attack *= damageMultiplier;
}

void GuyController::FinalBattleStarts() {
    const UnitWorld& world = UnitWorld::Current();
    if (isBoss || !world.bossLevel || !world.bossLevel()) return;
    // In a boss level each ordinary unit's health is drawn anew between zero and twice its present
    // value: 40 becomes anything from 0 to 80, and 40 on average.
    WriteHealth(platform::Random::Range(0.0f, 2 * m_Health));
    m_LastHealth = m_Health;
}

void GuyController::StartFinalSprint() {
    m_FinalSprint = true;
    if (m_IsLargeKnight)
        if (physics::Rigidbody2D* body = m_Body.Get()) body->SetMass(6);
}

void GuyController::SetRotation(float degrees) {
    if (physics::Rigidbody2D* body = m_Body.Get()) body->SetRotation(degrees);
    GetTransform().SetLocalEulerAngles({0, 0, degrees});
}

void GuyController::SetInvincible(float duration) {
    // An older timer would end the new shield early. With 3 seconds left, a call for 2 makes the
    // shield end 2 seconds from now. A duration of zero or less starts no timer, and the shield
    // lasts until another call or the unit's removal.
    if (m_InvincibleRoutine) StopRoutine(m_InvincibleRoutine);
    m_InvincibleRoutine = {};
    if (duration > 0) m_InvincibleRoutine = StartRoutine(InvincibleRoutine(duration));
    SetIsInvincible(true);
}

void GuyController::SetIsInvincible(bool invincible) {
    m_IsInvincible = invincible;
    platform::Object* effect = m_InvincibleEffect;
    if (!effect) return;
    effect->SetActive(invincible);
    if (!invincible) return;
    for (platform::render::ParticleBurst* burst : m_InvincibleBursts)
        burst->Play();
}

platform::Routine GuyController::InvincibleRoutine(float duration) {
    co_await platform::WaitForSeconds{duration};
    // Cleared first, so that nobody tries to stop a routine that is already finishing.
    m_InvincibleRoutine = {};
    SetIsInvincible(false);
}

void GuyController::Pause() {
    physics::Rigidbody2D* body = m_Body.Get();
    // A second Pause would save the zero velocity set by the first, and Resume would leave the
    // unit standing.
    if (!body || m_Paused) return;
    const Vec2 v = body->Velocity();
    m_SavedVelocity = {v.x, v.y, 0};
    body->SetVelocity({});
    body->SetAngularVelocity(0);
    // A kinematic body is not moved by forces, so the constant running force has no effect during
    // the pause.
    body->SetType(physics::BodyType::Kinematic);
    m_Paused = true;
}

// Meant to follow Pause, as it restores the velocity saved there. The body becomes dynamic first,
// then gets its speed and is woken.
void GuyController::Resume() {
    physics::Rigidbody2D* body = m_Body.Get();
    if (!body) return;
    body->SetType(physics::BodyType::Dynamic);
    body->SetVelocity({m_SavedVelocity.x, m_SavedVelocity.y});
    body->WakeUp();
    m_Paused = false;
}

bool GuyController::Sleeping() const {
    return m_SleepTimer && m_SleepTimer->Sleeping();
}

} // namespace Crowd
