#pragma once
// One fighter on the track, own or enemy: a dynamic circle body pushed by a constant force,
// a state that chooses the force each frame, contact melee each fixed step, and a life that
// starts at ResetGuy (after SetLevels) and ends at Die or RemoveGuy, which hand it back to its
// pool. Every change of health goes through WriteHealth.
//
// The unit makes its own body, collider, force and animator when its template has none, so a
// template needs only this component and its fields.
//
// Model and life cycle: GuyController.cpp; movement: GuyMovement.cpp; combat and death:
// GuyCombat.cpp.
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"
#include "platform/render/Geometry.h"
#include "shell/feedback/VoicedUnit.h"
#include "shell/flow/CrowdContracts.h"

#include <vector>

namespace platform::physics {
class Rigidbody2D;
class CircleCollider2D;
class ConstantForce2D;
} // namespace platform::physics
namespace platform::render {
class Camera;
class ParticleBurst;
} // namespace platform::render
class HoleScript;

namespace Crowd {

class GuyAnimator;
class SleepTimer;
class UnitLooks;

class GuyController final : public VoicedUnit,
                            public IGuyController,
                            public platform::physics::IContactListener {
public:
    static constexpr float LargeKnightSize = 0.6f;
    static constexpr float RegularKnightSize = 0.3f;
    static constexpr float RegularHeroSize = 0.7f;
    static constexpr float MaxHeroDamagePercent = 0.2f;
    static constexpr float LargeKnightHealthScale = 10;
    // Shortest distance a push divides by, so that a unit on top of another gets a bounded kick.
    static constexpr float MinPushDistance = 0.1f;
    // Missions::MissionType::Drowned.
    static constexpr int kDrownedMission = 3;

    // Template values.
    bool isArcher = false;
    bool isBoss = false;
    GuyFaction faction = GuyFaction::Good;
    GoodGuyType guyType = GoodGuyType::GoodGuy;
    float maxSpeed = 4;
    platform::Vec2 defaultDir{0, 1};
    float radius = 0.5f;

private:
    // What every unit reads each frame sits together near its start (with the template values
    // above), on the lines the frame loop fetches ahead of each call; the rest follows.
    bool m_IsDead = false;
    // Die or RemoveGuy has run in this life: later killing calls do nothing until ResetGuy.
    bool m_Removed = false;
    bool m_IsLargeKnight = false;
    bool m_IsFrozen = false;
    bool m_WillFreeze = false;
    bool m_InHole = false;
    bool m_AllowedOutside = false;
    bool m_IsInvincible = false;
    bool m_IsDoingAoe = false;
    bool m_InitedAim = false;
    bool m_FinalSprint = false;
    bool m_Paused = false;
    bool m_Converting = false;
    GuyState m_State = GuyState::Running;
    float m_Health = 0.4f;
    float m_StopTime = 0;
    float m_StepSide = 1;
    float m_StepAngle = 0;
    platform::Handle<platform::physics::Rigidbody2D> m_Body;
    platform::Handle<platform::physics::ConstantForce2D> m_Force;
    platform::Handle<GuyAnimator> m_Animator;
    platform::Handle<UnitLooks> m_Looks;
    std::vector<platform::Handle<GuyController>> m_Stay;
    // A part of the unit: it lives as long as it does.
    SleepTimer* m_SleepTimer = nullptr;

public:
    // Template values.
    float bodyMass = 1;
    float bodyDrag = 4;
    float explosionForce = 1.25f;
    float bossRadius = 1.25f;
    int bossMultiplier = 10;
    // The template is a large knight: its pool makes every unit one.
    bool largeKnightTemplate = false;
    // Parts of the unit: shown while it is invincible, and played at each of its hits.
    platform::Handle<platform::Object> invincibleEffect;
    std::vector<platform::Handle<platform::render::ParticleBurst>> combatEffects;

    Qor::Event<> OnReset;
    // Raised when the unit leaves the level (death or clean-up); mid-track zones listen.
    Qor::Event<GuyController&> OnRemoved;

    // IGuyController.
    platform::Object& GuyObject() override { return GetObject(); }
    platform::Vec3 Position() const override;
    void SetPosition(const platform::Vec3& position) override;
    GuyFaction Faction() const override { return faction; }
    bool IsDead() const override { return m_IsDead; }
    bool IsFrozen() const override { return m_IsFrozen; }
    bool IsLargeKnight() const override { return m_IsLargeKnight; }
    bool IsBoss() const override { return isBoss; }
    GoodGuyType GuyType() const override { return guyType; }
    GuyState State() const override { return m_State; }
    bool InHole() const override { return m_InHole; }
    platform::Vec3 BirthPosition() const override { return m_BirthPosition; }
    bool AllowedOutside() const override { return m_AllowedOutside; }
    void SetAllowedOutside(bool allowed) override { m_AllowedOutside = allowed; }
    bool IsVisible() override;
    bool Sleeping() const override;
    void SetLevels() override;
    void ResetGuy() override;
    void BecomeLargeKnight() override;
    // The selected hero's values at its level; a soldier's fixed ones while no power is set up.
    void BecomeHero() override;
    void Die(bool sound, bool forceDeath) override;
    void MakeBloodSplat(const platform::Vec3& position) override;
    void Freeze() override;
    void DidFreeze() override;
    void UnFreeze() override;
    void SetRotation(float degrees) override;
    void RunToTarget(platform::Transform& target, int nextFloor, const platform::Vec3& offset) override;
    void ClimbOnLargeKnight(platform::Transform& slot) override;
    void Pause() override;
    void Resume() override;

    // Life cycle and stats.
    void BecomeHero(float healthMultiplier, float damageMultiplier, float heroScale);
    void PostInstantiate();
    // The pool's pattern copy: it keeps no look.
    void StripForPattern();
    void SetInvincible(float duration);
    bool IsInvincible() const { return m_IsInvincible; }
    // Shows the invincible effect while set.
    void SetIsInvincible(bool invincible);
    void FinalBattleStarts();
    void StartFinalSprint();
    void SetState(GuyState state) { m_State = state; }
    void SetLargeKnight(bool largeKnight) { m_IsLargeKnight = largeKnight; }

    // The one health write: a negative value is refused while invincible; dead at 0 or below.
    void WriteHealth(float value);
    float Health() const { return m_Health; }
    float Attack() const { return m_Attack; }
    void SetAttack(float attack) { m_Attack = attack; }
    float MaxHealth() const { return m_MaxHealth; }
    float ScaledMaxHealth() const { return m_ScaledMaxHealth; }
    int AttackLevel() const { return m_AttackLevel; }
    int DefenseLevel() const { return m_DefenseLevel; }

    // Movement.
    void SetTargetGuy(GuyController* target);
    GuyController* TargetGuy() const { return m_TargetGuy.Get(); }
    // The last chase ran out of time with its target still standing (out of reach, most often
    // behind a wall); cleared by the next target and by a reset.
    bool GaveUpChase() const { return m_GaveUpChase; }

    // Combat.
    void Damage(float fraction);
    void Burn(float amount);
    void Heal(float fraction);
    void Convert();
    void Charge();
    void PlayCombatEffect();
    void Push();
    void RemoveGuy();
    bool WillFreeze() const { return m_WillFreeze; }
    bool Converting() const { return m_Converting; }
    // The units in contact with this enemy.
    size_t StayCount() const { return m_Stay.size(); }
    // The unit fights everything inside its trigger collider (set at start), and those units.
    bool IsDoingAoe() const { return m_IsDoingAoe; }
    size_t InsideCount() const { return m_Inside.size(); }

    platform::physics::Rigidbody2D* Body() const { return m_Body.Get(); }
    platform::physics::CircleCollider2D* Collider() const { return m_Collider.Get(); }
    platform::physics::ConstantForce2D* Force() const { return m_Force.Get(); }
    GuyAnimator* Animator() const { return m_Animator.Get(); }
    // The unit's looks (crowd/looks), or none for a bare template.
    UnitLooks* Looks() const { return m_Looks.Get(); }

    // Component callbacks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const platform::physics::Collision2D& collision) override;
    void OnCollisionExit2D(const platform::physics::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;
    void OnTriggerExit2D(platform::physics::Collider2D& other) override;

    // The main camera's frustum, recomputed at most once a frame for all units.
    static void MarkFrustumDirty() { s_FrustumDirty = true; }

private:
    void EnsureBody();
    void ResolveEffects();
    void SetUniformScale(float scale);
    void SetForce(platform::Vec2 force);
    float SpeedFactor() const;
    float Now() const;
    void ClearTarget() { m_TargetGuy.Reset(); }
    // Movement (GuyMovement.cpp).
    void UpdateState();
    void ClimbTest();
    void StepSounds();
    void OffScreenCleanUp();
    void Shoot();
    // Combat (GuyCombat.cpp).
    void Melee();
    void ReactToNewContact(GuyController& other, platform::physics::Rigidbody2D* otherBody);
    void ReactToContact(GuyController& other);
    void PushAway(GuyController& other, float strength);
    void AddStay(GuyController& guy);
    void RemoveStay(const GuyController& guy);
    // Area attack (GuyCombat.cpp).
    bool EnteredArea(platform::physics::Collider2D& other);
    void AreaAttack();
    void ReactInArea(GuyController& other);
    void FallDie() { Die(false, true); }
    // A boss body swings (and sets off the shock wave); any other unit plays its combat effects.
    void PlayAttack();
    platform::Routine ConvertRoutine();
    platform::Routine FallRoutine();
    platform::Routine InvincibleRoutine(float duration);

    static GuyController* GuyFor(const platform::physics::Collider2D* collider);

    platform::Handle<platform::physics::CircleCollider2D> m_Collider;
    platform::Handle<GuyController> m_TargetGuy;
    platform::Handle<platform::Object> m_CurrentTarget;
    platform::Handle<HoleScript> m_Hole;
    platform::Handle<platform::Object> m_FreezeFX;
    std::vector<platform::Handle<GuyController>> m_StayScratch;
    std::vector<platform::Handle<GuyController>> m_Inside;
    // Parts of the unit: they live as long as it does, and pool returns renew handles.
    platform::Object* m_InvincibleEffect = nullptr;
    std::vector<platform::render::ParticleBurst*> m_InvincibleBursts;
    std::vector<platform::render::ParticleBurst*> m_CombatEffects;
    bool m_EffectsResolved = false;
    platform::RoutineHandle m_InvincibleRoutine;

    platform::Vec3 m_BirthPosition;
    platform::Vec3 m_TargetOffset;
    platform::Vec3 m_SavedVelocity;
    int m_AttackLevel = 0;
    int m_DefenseLevel = 0;
    float m_Attack = 1;
    float m_MaxHealth = 0.4f;
    float m_ScaledMaxHealth = 0.4f;
    float m_LastHealth = 0.4f;
    float m_AimTime = 0;
    float m_GiveUpTime = 0;
    bool m_GaveUpChase = false;
    float m_UnfreezeTime = 0;
    float m_ClimbReach = 0.3f;
    int m_NextFloorNumber = 0;
    int m_ClimbedSteps = 0;

    static inline platform::render::Frustum s_Frustum{};
    static inline bool s_FrustumDirty = true;
    static inline bool s_HasFrustum = false;
};

} // namespace Crowd
