// Per-frame states, targets, climbing, aiming and the off-screen clean-up of a unit.
#include "crowd/units/ArcherAnim.h"
#include "crowd/units/ArrowScript.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitLooks.h"
#include "crowd/units/UnitWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/Camera.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvGameGlobals.h"

#include <cmath>

namespace Crowd {

using platform::Vec2;
using platform::Vec3;
namespace physics = platform::physics;

namespace {
// A vector of 1e-5 or shorter gives zero instead of a division by almost nothing, so a unit
// standing on its goal gets no push.
Vec3 Direction(Vec3 d) {
    const float length = d.Length();
    return length <= 1e-5f ? Vec3{} : d / length;
}
Vec2 Direction2(Vec2 d) {
    const float length = d.Length();
    return length <= 1e-5f ? Vec2{} : d / length;
}
// A unit on its way to a spot or climbing takes no new opponent and cannot be picked or chased as
// one: SetTargetGuy and the chase in UpdateState both test this.
bool Positioned(GuyState s) {
    return s == GuyState::RunningToTargetPos || s == GuyState::Climbing;
}
} // namespace

float GuyController::SpeedFactor() const {
    return m_FinalSprint ? QvGameGlobals::finalSprintSpeed : 1.0f;
}

// A refused call, null included, leaves the present target and state as they are. Setting
// m_StopTime to -1 lets the off-screen timer start afresh.
void GuyController::SetTargetGuy(GuyController* target) {
    if (!target || Positioned(m_State) || Positioned(target->m_State)) return;
    m_TargetGuy = target;
    m_GaveUpChase = false;
    m_StopTime = -1;
    const float now = Now();
    if (isArcher) {
        m_State = GuyState::Aiming;
        const bool good = IsGood();
        m_AimTime = now + platform::Random::Range(
                              good ? QvGameGlobals::goodArcherMinAimTime : QvGameGlobals::archerMinAimTime,
                              good ? QvGameGlobals::goodArcherMaxAimTime : QvGameGlobals::archerMaxAimTime);
        // The first aim of a good archer ends at once, so it shoots at the next UpdateState that
        // finds the target alive; later aims wait for the random time.
        if (good && !m_InitedAim) {
            m_AimTime = now;
            m_InitedAim = true;
        }
        if (const UnitLooks* looks = m_Looks.Get())
            if (ArcherAnim* arm = looks->ArcherArm()) arm->Aim();
        return;
    }
    m_State = GuyState::RunningToTargetGuy;
    // The chase lasts 7 seconds plus five times a random value, so 0.4 gives 9 seconds, and units
    // sent off together do not all give up together.
    m_GiveUpTime = now + 7 + 5 * platform::Random::Value();
    if (IsGood())
        if (SoundManager* sound = SoundManager::Instance()) sound->Charge(*this);
}

// A climbing unit keeps its goal, since its collider is a trigger until the climb ends. nextFloor
// is only stored here; it picks the physics layer once the unit reaches a top.
void GuyController::RunToTarget(platform::Transform& target, int nextFloor, const Vec3& offset) {
    if (m_State == GuyState::Climbing) return;
    m_CurrentTarget = &target.GetObject();
    m_TargetOffset = offset;
    m_NextFloorNumber = nextFloor;
    m_State = GuyState::RunningToTargetPos;
}

// Redirects a unit already running to a spot or climbing; in other states the call does nothing. A
// unit that has finished a climb is refused through m_ClimbedSteps. The offset from RunToTarget
// stays in force, and a unit already climbing also keeps its floor number.
void GuyController::ClimbOnLargeKnight(platform::Transform& slot) {
    if (m_IsLargeKnight || guyType == GoodGuyType::GoodHero || !IsGood() || m_ClimbedSteps > 0) return;
    if (m_State == GuyState::RunningToTargetPos) {
        m_CurrentTarget = &slot.GetObject();
        m_NextFloorNumber = 1;
    } else if (m_State == GuyState::Climbing) {
        m_CurrentTarget = &slot.GetObject();
    }
}

bool GuyController::IsVisible() {
    if (m_AllowedOutside) return true;
    // The frustum is shared by all units: the first one to ask after a LateUpdate fetches it, and
    // the others reuse it until the flag is set again.
    if (s_FrustumDirty) {
        s_FrustumDirty = false;
        const platform::render::Camera* camera = platform::render::Camera::Main();
        s_HasFrustum = camera != nullptr;
        if (camera) s_Frustum = camera->GetFrustum();
    }
    // Without a main camera nothing is off-screen.
    if (!s_HasFrustum) return true;
    // The radius follows the unit's scale: 0.5 at scale 0.6 gives an extent of 0.3.
    const float extent = radius * GetTransform().LocalScale().x;
    return s_Frustum.Intersects({Position(), {extent, extent, extent}});
}

void GuyController::Update() {
    if (m_WillFreeze || m_InHole) return;
    // The unit's parts sit apart in memory: ask for them together rather than wait on each in turn.
    __builtin_prefetch(m_Force.Get());
    __builtin_prefetch(m_Looks.Get());
    __builtin_prefetch(m_Animator.Get());
    // Handled ahead of the pause test, so a frozen unit can still thaw or die while the world is
    // paused. The velocity is rewritten each frame, which keeps earlier pushes from carrying the
    // unit off, and death needs its own test because this branch returns before the usual one.
    if (m_IsFrozen) {
        if (physics::Rigidbody2D* body = m_Body.Get()) body->SetVelocity({0, 0.05f});
        if (m_Health <= 0) {
            ClearTarget();
            Die(true, false);
        } else if (Now() > m_UnfreezeTime) {
            UnFreeze();
        }
        return;
    }
    const UnitWorld& world = UnitWorld::Current();
    if (world.paused && world.paused()) return;
    UpdateState();
    if (m_Removed) return; // an archer's arrow or a state change may have ended this life
    UnitLooks* looks = m_Looks.Get();
    if (looks && looks->HasHealthBar()) looks->UpdateHealthBar(m_Health);
    const GuyAnimator* animator = m_Animator.Get();
    if (m_IsLargeKnight && looks && animator) looks->SetBossBodySpeed(animator->VelocityMagnitude() * 0.8f);
    if (m_Health <= 0) {
        ClearTarget();
        Die(true, false);
        return;
    }
    // A good unit that moves leaves here, so its off-screen time only runs while it stands still;
    // StepSounds puts the timer back to -1.
    if (IsGood() && animator && animator->VelocityMagnitude() > 0.01f) {
        StepSounds();
        return;
    }
    // Enemies other than archers are cleaned up only when the global switch is on and they are no
    // boss. Enemy archers and standing good units always go on to the clean-up.
    if (!IsGood() && !isArcher && !(QvGameGlobals::removeBadGuysOutsideScreen && !isBoss)) return;
    OffScreenCleanUp();
}

// Sets the force for the current state and makes the state changes that follow from it. A change
// takes effect on the force at the next call, so for one frame the previous force goes on acting.
void GuyController::UpdateState() {
    const float s = SpeedFactor();
    switch (m_State) {
    case GuyState::Running:
        // With the default direction and speed, a large knight gets 4 * 1.6 = 6.4 before the
        // sprint factor.
        SetForce(defaultDir * maxSpeed * s * (m_IsLargeKnight ? 1.6f : 1.0f));
        break;
    case GuyState::RunningToTargetGuy: {
        GuyController* target = m_TargetGuy.Get();
        if (target && !target->m_IsDead && !Positioned(target->m_State) && Now() <= m_GiveUpTime) {
            // The direction is normalized in three dimensions and then loses its z, so a height
            // difference weakens the push: an offset of (3, 0, 4) leaves 0.6 of the speed.
            const Vec3 d = Direction(target->Position() - Position());
            SetForce(Vec2{d.x, d.y} * maxSpeed * s);
        } else {
            // True only when time ran out on a target that could still be fought; a dead, vanished
            // or climbing one does not count as giving up.
            m_GaveUpChase = target && !target->m_IsDead && !Positioned(target->m_State);
            ClearTarget();
            m_State = GuyState::Running;
        }
        break;
    }
    case GuyState::RunningToTargetPos:
        if (const platform::Object* target = m_CurrentTarget.Get()) {
            const Vec3 goal = target->GetTransform().Position() + m_TargetOffset;
            const Vec3 p = Position();
            SetForce(Direction2({goal.x - p.x, goal.y - p.y}) * maxSpeed * s);
            ClimbTest();
        }
        break;
    case GuyState::Climbing: {
        platform::Object* target = m_CurrentTarget.Get();
        if (!target) break;
        const Vec3 d = target->GetTransform().Position() + m_TargetOffset - Position();
        float v = maxSpeed * s;
        const float length3 = d.Length();
        const Vec2 over3 = length3 <= 1e-5f ? Vec2{} : Vec2{d.x, d.y} / length3;
        // Smaller z is higher up: the unit rises 3 units per second until it is level with the
        // goal, and only then can it finish or settle.
        if (d.z < 0) {
            GetTransform().Translate({0, 0, -3 * GetEngine().GetTime().DeltaTime()});
            SetForce(over3 * v);
        } else if (target->CompareTag("PyramidTop")) {
            // At the top the climb ends: the unit moves to the layer of its floor, any other floor
            // number keeping the old one, and its collider turns solid again after ClimbTest made
            // it a trigger.
            m_State = GuyState::Running;
            if (m_NextFloorNumber == 2)
                GetObject().SetLayer(physics::LayerNumber::GuyFloor2);
            else if (m_NextFloorNumber == 1)
                GetObject().SetLayer(physics::LayerNumber::GuyFloor1);
            else if (m_NextFloorNumber == 0)
                GetObject().SetLayer(physics::LayerNumber::Guy);
            if (physics::CircleCollider2D* c = m_Collider.Get()) c->SetTrigger(false);
            ++m_ClimbedSteps;
            SetForce(over3 * v);
        } else {
            // Any other goal is a place to hold, so the state stays Climbing and the unit follows
            // it. Within 2 units the push shrinks with distance, speed 4 giving 6 at distance 1
            // and 3 at 0.5, while the damping of 0.7 per frame stops it from swinging past.
            const float c = Vec2{d.x, d.y}.Length();
            if (c < 2) {
                v *= 1.5f * c;
                if (physics::Rigidbody2D* body = m_Body.Get())
                    if (body->Velocity().SqrLength() > 0) body->SetVelocity(body->Velocity() * 0.7f);
            }
            if (c < 0.03f) {
                // The rise can overshoot by up to one frame's step, 0.05 at 60 frames per second,
                // so z is set to the goal's own.
                Vec3 p = GetTransform().Position();
                p.z = target->GetTransform().Position().z;
                GetTransform().SetPosition(p);
                v = 0;
            }
            SetForce(Direction2({d.x, d.y}) * v);
        }
        break;
    }
    case GuyState::Aiming: {
        GuyController* target = m_TargetGuy.Get();
        if (!target || target->m_IsDead) {
            ClearTarget();
            m_State = GuyState::Running;
            break;
        }
        const Vec3 d = Direction(target->Position() - Position());
        // An aiming archer is pushed with a force of at most 1, whatever its maxSpeed or the
        // sprint.
        SetForce({d.x, d.y});
        if (Now() >= m_AimTime) Shoot();
        break;
    }
    case GuyState::Dead:
    case GuyState::Custom:
        break;
    }
}

// Decides when a run to a spot ends. Large knights and heroes do not climb: they go back to
// Running within 0.5 of the goal. Enemies are not tested.
void GuyController::ClimbTest() {
    if (!IsGood()) return;
    const platform::Object* target = m_CurrentTarget.Get();
    if (!target) return;
    const Vec3 goal = target->GetTransform().Position();
    if (m_IsLargeKnight || guyType == GoodGuyType::GoodHero) {
        if (Vec3::Distance(goal, Position()) < 0.5f) m_State = GuyState::Running;
        return;
    }
    // The reach grows with each call, so a unit held back by a crowd still gets to climb: from
    // 0.3, one stuck 0.98 away starts at the 14th call, when the reach is about 1.0.
    m_ClimbReach += 0.05f;
    const Vec3 p = Position();
    if (m_ClimbReach <= Vec2{goal.x - p.x, goal.y - p.y}.Length()) return;
    m_State = GuyState::Climbing;
    // As a trigger the collider no longer blocks, so the climber can pass through the bodies in
    // its way. Speed and force are cut below so that the run's momentum does not carry it past the
    // goal.
    if (physics::CircleCollider2D* c = m_Collider.Get()) c->SetTrigger(true);
    if (physics::Rigidbody2D* body = m_Body.Get()) {
        const Vec2 v = body->Velocity();
        if (v.Length() > 0.5f) body->SetVelocity(v.Normalized() * 0.5f);
    }
    if (physics::ConstantForce2D* f = m_Force.Get())
        if (f->Force().Length() > 1) f->SetForce(f->Force().Normalized());
}

// Needs an animator, which Update checks first. The angle grows by 8 degrees per unit of speed,
// and a step sounds each time its sine changes sign: at speed 3 that is 24 degrees a frame, a step
// about every 7.5 frames.
void GuyController::StepSounds() {
    m_StopTime = -1;
    m_StepAngle += 8 * m_Animator->VelocityMagnitude();
    const float side = std::sin(m_StepAngle * platform::Deg2Rad) >= 0 ? 1.0f : -1.0f;
    if (side != m_StepSide) {
        m_StepSide = side;
        if (SoundManager* sound = SoundManager::Instance()) sound->Step(*this);
    }
}

void GuyController::OffScreenCleanUp() {
    if (IsVisible()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->ResetGuy(*this);
    const float now = Now();
    // A negative m_StopTime means the timer may start now; 0 neither starts it nor lets it run
    // out. A timeOut of 0 or less turns removal off.
    if (m_StopTime < 0) m_StopTime = now;
    const float timeOut = QvGameGlobals::timeOutGuyOutside;
    if (timeOut > 0 && m_StopTime > 0 && now - m_StopTime > timeOut) {
        // The fall routine is stopped first so that it cannot go on acting on a unit already
        // handed back to its pool.
        StopRoutine("Fall");
        RemoveGuy();
    }
}

void GuyController::Shoot() {
    GuyController* target = m_TargetGuy.Get();
    PlayCombatEffect();
    const UnitLooks* looks = m_Looks.Get();
    if (looks)
        if (ArcherAnim* arm = looks->ArcherArm()) arm->Shoot();
    // The arrow leaves from the bow of the look along its aim; a unit without a bow looses it
    // from where it stands, aimed at its target.
    const platform::Transform* bow = looks ? looks->Bow() : nullptr;
    Vec3 toTarget = target ? target->Position() - Position() : Vec3{};
    const platform::Quat aim =
        bow ? bow->Rotation() : ArrowScript::AimedAlong(Direction2({toTarget.x, toTarget.y}));
    const Vec3 from = bow ? bow->Position() : Position();
    if (ITemplateManager* templates = ITemplateManager::Instance())
        if (platform::Object* arrow = templates->GetNewInstance("Arrow")) {
            arrow->GetTransform().SetPositionAndRotation(from, aim);
            if (ArrowScript* script = arrow->GetComponent<ArrowScript>(); script && target)
                script->Init(*target);
        }
    // One shot per target: even when no arrow could be made the archer runs on, and it needs a new
    // SetTargetGuy to aim again.
    ClearTarget();
    m_State = GuyState::Running;
}

void GuyController::FixedUpdate() {
    // Sampled below: ask for the animator, the body and the transform while the melee runs.
    __builtin_prefetch(m_Animator.Get());
    __builtin_prefetch(m_Body.Get());
    __builtin_prefetch(&GetTransform());
    // The attacks come before the tests for hole, freeze and pause, so those tests do not hold
    // them back. m_Removed is read after them so that a unit whose life ends in the fight skips
    // the rest.
    Melee();
    if (m_IsDoingAoe) AreaAttack();
    if (m_InHole || m_IsFrozen || m_Removed) return;
    const UnitWorld& world = UnitWorld::Current();
    physics::ConstantForce2D* force = m_Force.Get();
    if (world.paused && world.paused()) {
        // m_Paused remembers the switch, so the force is disabled once per pause and enabled again
        // on the first step after it.
        if (!m_Paused && force) force->SetEnabled(false);
        m_Paused = true;
        return;
    }
    if (m_Paused) {
        if (force) force->SetEnabled(true);
        m_Paused = false;
    }
    if (GuyAnimator* animator = m_Animator.Get()) {
        if (m_IsLargeKnight || guyType == GoodGuyType::GoodHero)
            animator->UpdateRigidbodyInfoForLargeKnight();
        else
            animator->UpdateRigidbodyInfo();
    }
}

void GuyController::LateUpdate() {
    if (GuyAnimator* animator = m_Animator.Get(); animator && !m_IsFrozen) animator->UpdateAnimation();
    // The camera may move before the next frame, so the shared frustum is marked stale even by
    // units that are frozen.
    s_FrustumDirty = true;
}

} // namespace Crowd
