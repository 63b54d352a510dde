/*
 * Flies one pooled raid unit to its building and announces both its launch and its arrival. Init
 * aims the unit and raises the spawn event, Update steers and turns it each frame, and ReachTarget
 * swaps steering for a short tween whose end raises the completion event. Clear must run before
 * the unit is reused. The view class only listens to the spawn event and plays feedback.
 */
#include "meta/raid/RaidUnitController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenEngine.h"
#include "shell/feedback/FeedbackData.h"

#include <algorithm>
#include <cmath>

namespace Raid {

namespace {

platform::Vec2 Planar(platform::Vec3 v) {
    return {v.x, v.y};
}

// Returns a unit vector, or zero when the points practically coincide, which avoids dividing by
// zero. From (0,0) to (3,4) the length is 5 and the result (0.6, 0.8).
platform::Vec2 DirectionTo(platform::Vec2 from, platform::Vec2 to) {
    const platform::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length < 0.00001f ? platform::Vec2{} : platform::Vec2{d.x / length, d.y / length};
}

} // namespace

void RaidUnitController::Awake() {
    m_Force = GetComponent<platform::physics::ConstantForce2D>();
    m_Body = GetComponent<platform::physics::Rigidbody2D>();
}

// The first push goes straight up; Update aims at the target from the next frame on. Body velocity
// is reset because a pooled unit may still carry some from its last flight.
void RaidUnitController::Init(platform::Object& target) {
    m_Target = &target;
    m_IsOnTarget = false;
    if (auto* force = m_Force.Get()) force->SetForce({DefaultDir.x * speed, DefaultDir.y * speed});
    if (auto* body = m_Body.Get()) body->SetVelocity({});
    m_LastPos = GetTransform().Position();
    m_Facing = 0;
    m_OnSpawned.Raise(*this);
    m_StartTime = GetEngine().GetTime().TimeSinceStart();
}

// The tween goes first, so an unfinished arrival cannot keep moving a unit that is back in the
// pool.
void RaidUnitController::Clear() {
    platform::tween::TweenEngine::Get().Kill(&GetObject(), false);
    m_Target.Reset();
    m_IsOnTarget = false;
    if (auto* force = m_Force.Get()) force->SetForce({});
}

void RaidUnitController::Update() {
    platform::Object* target = m_Target.Get();
    if (m_IsOnTarget || !target) return;
    const platform::Vec3 position = GetTransform().Position();
    const platform::Vec3 goal = target->GetTransform().Position();
    const platform::Vec2 dir = DirectionTo(Planar(position), Planar(goal));
    if (auto* force = m_Force.Get())
        force->SetForce({dir.x * speed, dir.y * speed});
    else {
        // Without a body the unit flies at `speed` units per second.
        const float step = speed * GetEngine().GetTime().DeltaTime();
        GetTransform().SetPosition({position.x + dir.x * step, position.y + dir.y * step, position.z});
    }
    // Uses the position from before this frame's own step, so without a body the movement seen
    // here is the step made a frame earlier.
    Turn({position.x - m_LastPos.x, position.y - m_LastPos.y});
    const float dx = goal.x - position.x, dy = goal.y - position.y;
    const bool close = dx * dx + dy * dy < AttackDistance * AttackDistance;
    const bool late = GetEngine().GetTime().TimeSinceStart() - m_StartTime > kMaxFlightSeconds;
    m_LastPos = position;
    if (close || late) ReachTarget();
}

void RaidUnitController::Turn(platform::Vec2 moved) {
    platform::Object* root = rotationRoot.Get();
    if (!root) return;
    float wanted = 0;
    const float dt = GetEngine().GetTime().DeltaTime();
    const platform::Vec2 velocity = m_Body   ? m_Body->Velocity()
                                    : dt > 0 ? platform::Vec2{moved.x / dt, moved.y / dt}
                                             : platform::Vec2{};
    // Below this speed the direction is mostly noise, so the wanted angle stays 0 and the unit
    // swings back upright.
    if (velocity.x * velocity.x + velocity.y * velocity.y >= 0.001f) {
        const platform::Vec2 d = DirectionTo({}, moved);
        // Signed angle about the forward axis from world up to the movement.
        wanted = std::atan2(-d.x, d.y) * 57.29578f;
    }
    // Takes the shorter way round: from 170 to -170 the difference of -340 becomes 20. At 0.02 s
    // per frame the turn is then limited to 5.4 degrees.
    float delta = std::remainder(wanted - m_Facing, 360.0f);
    const float step = kTurnDegreesPerSecond * GetEngine().GetTime().DeltaTime();
    m_Facing += std::clamp(delta, -step, step);
    root->GetTransform().SetLocalEulerAngles({0, 0, m_Facing});
}

// The flag is set first, so Update stops steering while the tween runs. If the target is gone, the
// unit tweens to where it already is and still reports its arrival.
void RaidUnitController::ReachTarget() {
    m_IsOnTarget = true;
    if (auto* force = m_Force.Get()) force->SetForce({});
    if (auto* body = m_Body.Get()) body->SetVelocity({});
    auto& tweens = platform::tween::TweenEngine::Get();
    tweens.Complete(&GetObject());
    platform::Object* target = m_Target.Get();
    const platform::Vec3 goal = target ? target->GetTransform().Position() : GetTransform().Position();
    platform::Handle<RaidUnitController> self(this);
    tweens.Move(GetObject(), goal, platform::Random::Range(0.15f, 0.3f)).OnComplete([self] {
        if (self) self->m_OnComplete.Raise(*self.Get());
    });
}

void RaidUnitViewController::OnEnable() {
    RaidUnitController* unit = unitController.Get();
    // A non-zero token means already subscribed; a second handler would play the feedback twice.
    if (!unit || m_Token) return;
    platform::Handle<RaidUnitViewController> self(this);
    m_Token = unit->OnSpawned().Add([self](RaidUnitController&) {
        if (!self) return;
        if (self->spawnFeedback) self->spawnFeedback->Play();
        if (self->chargeFeedback) self->chargeFeedback->Play();
    });
}

void RaidUnitViewController::OnDisable() {
    if (RaidUnitController* unit = unitController.Get(); unit && m_Token) unit->OnSpawned().Remove(m_Token);
    m_Token = 0;
}

} // namespace Raid
