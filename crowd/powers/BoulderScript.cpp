/*
 * Rolls a boulder at a nearly steady speed until a hole takes it. Init derives size and roll from
 * the collider, Update handles the look and the sound's volume, and FixedUpdate holds height and
 * speed. Entering a hole sets m_InHole, and from then on FixedUpdate runs only StepFall, so the
 * height rule can't pull the sinking boulder back up. Awake must come first, because the other
 * methods work through the handles it fills.
 */
#include "crowd/powers/BoulderScript.h"

#include "crowd/powers/EffectSupport.h"
#include "framework/util/QvLerp.h"
#include "level/course/HoleScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"

#include <algorithm>
#include <numbers>

namespace Powers {

using platform::Vec2;
using platform::Vec3;

namespace {
Vec3 Flat(Vec2 v) {
    return {v.x, v.y, 0};
}
Vec3 Normalized(const Vec3& v) {
    const float length = v.Length();
    return length <= 1e-5f ? Vec3{} : v / length;
}
} // namespace

void BoulderScript::Awake() {
    m_Body = GetComponent<platform::physics::Rigidbody2D>();
    m_Collider = GetComponent<platform::physics::CircleCollider2D>();
    m_Audio = GetComponent<platform::audio::AudioSource>();
}

void BoulderScript::Start() {
    // Passes the current multiplier back in, so a value given by an earlier Init survives Start.
    Init(damageMultiplier);
}

void BoulderScript::Init(float multiplier) {
    damageMultiplier = multiplier;
    const platform::physics::CircleCollider2D* collider = m_Collider.Get();
    // A collider radius of 0.3 at scale 2 gives a radius of 1 and a circumference of about 6.28.
    // Without a collider both are 0, and Update then skips the roll.
    m_Radius = collider ? collider->Radius() * GetTransform().LocalScale().y / 0.6f : 0;
    m_Circumference = 2 * std::numbers::pi_v<float> * m_Radius;
    const platform::physics::Rigidbody2D* body = m_Body.Get();
    m_LastVel = body ? Flat(body->Velocity()) : Vec3{};
    platform::audio::AudioSource* audio = m_Audio.Get();
    if (audio && !audio->IsPlaying() && audio->Clip()) {
        // A random start point keeps several boulders from sounding in step.
        audio->SetTime(platform::Random::Range(0.0f, audio->Clip()->Length()));
        audio->SetPitch(1 + 0.01f * m_Radius);
        Effects::StartSound(audio);
    }
}

void BoulderScript::Update() {
    const platform::physics::Rigidbody2D* body = m_Body.Get();
    if (!body) return;
    const Vec2 v = body->Velocity();
    const float speed = v.Length();
    if (platform::Object* look = model.Get(); look && speed > 1e-5f && m_Circumference > 0) {
        // Degrees per second: one full turn for each circumference travelled. The axis lies in the
        // ground plane at right angles to the motion, and multiplying from the left turns the
        // model about that axis whatever its present rotation.
        const float angle = speed * 360 / m_Circumference;
        const Vec3 axis = Vec3{v.y, -v.x, 0} / speed;
        platform::Transform& t = look->GetTransform();
        const float dt = GetEngine().GetTime().DeltaTime();
        t.SetRotation((platform::Quat::AngleAxis(angle * dt, axis) * t.Rotation()).Normalized());
    }
    if (platform::audio::AudioSource* audio = m_Audio.Get(); audio && audio->IsPlaying())
        audio->SetVolume(std::min(speed, 1.0f));
}

void BoulderScript::FixedUpdate() {
    if (m_InHole) {
        StepFall();
        return;
    }
    platform::physics::Rigidbody2D* body = m_Body.Get();
    if (!body) return;
    const Vec3 v = Flat(body->Velocity());
    m_Dot = Vec3::Dot(Normalized(v), Normalized(m_LastVel));
    Vec3 p = GetTransform().Position();
    if (p.z != -m_Radius) {
        p.z = -m_Radius;
        GetTransform().SetPosition(p);
    }
    // Holding its heading, it loses at most 3 % a step; a sharp turn lets physics slow it.
    if (m_Dot > 0.7f && v.Length() < 0.97f * m_LastVel.Length())
        body->SetVelocity(Vec2{m_LastVel.x, m_LastVel.y} * 0.97f);
    m_LastVel = Flat(body->Velocity());
}

void BoulderScript::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (m_InHole || !other.GetObject().CompareTag(HoleScript::kTag)) return;
    HoleScript* hole = other.GetObject().GetComponent<HoleScript>();
    if (!hole) return;
    m_InHole = true;
    m_Hole = hole;
    // Out of the fight: nothing touches it any more.
    if (platform::physics::CircleCollider2D* collider = m_Collider.Get()) {
        collider->SetRadius(0.001f);
        GetEngine().Destroy(collider);
    }
    if (platform::physics::Rigidbody2D* body = m_Body.Get()) body->SetVelocity({});
    m_FallStart = m_FallEnd = GetTransform().Position();
    const Vec3 centre = hole->GetTransform().Position();
    // A round hole pulls the boulder HoleSlide towards its centre. Other holes shift it by
    // HoleSlide on each axis: from (0, 0) with the centre at (2, -1) it ends at (1.3, -1.3).
    if (hole->circle) {
        m_FallEnd = m_FallStart + Normalized(centre - m_FallStart) * HoleSlide;
    } else {
        m_FallEnd.x += centre.x >= m_FallStart.x ? HoleSlide : -HoleSlide;
        m_FallEnd.y += centre.y >= m_FallStart.y ? HoleSlide : -HoleSlide;
    }
    m_HoleTime = 0;
    m_Drop = 0;
}

void BoulderScript::StepFall() {
    if (Sunk()) return;
    m_HoleTime += Effects::FixedDt();
    if (platform::physics::Rigidbody2D* body = m_Body.Get()) body->SetVelocity({});
    if (m_HoleTime <= SlideSeconds) {
        const float t = std::min(m_HoleTime, SlideSeconds);
        Vec3 p = QvLerp::EaseOutCubic(m_FallStart, m_FallEnd, t, SlideSeconds);
        // m_Drop grows from 0 to 1 during the slide and keeps its last value, which sets the
        // sinking speed afterwards. Here z is worked out anew from the curve each step, so the
        // offset does not add up; in the branch below it does.
        m_Drop = QvLerp::EaseInCubic(0, 1, t, SlideSeconds);
        p.z += 0.05f * m_Drop;
        GetTransform().SetPosition(p);
    } else {
        GetTransform().Translate({0, 0, 0.05f * m_Drop});
    }
}

} // namespace Powers
