/*
 * Moves a gust through gathering, blowing and fading, and pushes bodies away all the while. Init
 * aims it and starts m_Age, which is negative while the gust is idle. FixedUpdate advances the age
 * and sets scale, volume and speed from it, while Update does the moving per frame with the speed
 * last set. At the end the carrying unit is told and the object destroys itself.
 */
#include "crowd/powers/WindScript.h"

#include "crowd/powers/EffectSupport.h"
#include "crowd/units/GuyController.h"
#include "framework/util/QvLerp.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"

#include <algorithm>

namespace Powers {

using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kGatherFrom = 0.25f;
constexpr float kGatherTo = 0.6f;
constexpr float kGone = 0.01f;
constexpr float kSlow = 1;
constexpr float kFast = 4;
} // namespace

void WindScript::Awake() {
    audioSource = GetComponent<platform::audio::AudioSource>();
    m_Trigger = GetComponent<platform::physics::CircleCollider2D>();
    // The contact list is refilled every step; keeping its storage avoids an allocation each time.
    m_Inside.reserve(16);
}

// The direction is fixed here, so the gust does not follow an enemy that moves later. From (0, 0)
// to (3, 4) `move` is (0.6, 0.8, 0); for units on the same spot it is zero and the gust blows in
// place.
void WindScript::Init(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) {
    guy = &goodGuy;
    const Vec3 from = goodGuy.Position();
    GetTransform().SetPosition(from);
    const Vec2 d = (badGuy.Position() - from).xy();
    const float length = d.Length();
    move = length <= 1e-5f ? Vec3{} : Vec3{d.x / length, d.y / length, 0};
    m_Age = 0;
    speed = 0;
    SetScale(kGatherFrom);
    Effects::StartSound(audioSource.Get());
}

void WindScript::SetScale(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
    // The trigger is refreshed with each change of scale so that its reach keeps up with the
    // gust's size.
    if (platform::physics::CircleCollider2D* trigger = m_Trigger.Get()) trigger->Refresh();
}

void WindScript::SetVolume(float volume) {
    if (platform::audio::AudioSource* audio = audioSource.Get(); audio && audio->IsPlaying())
        audio->SetVolume(volume);
}

void WindScript::Update() {
    if (m_Age < 0) return;
    if (m_Age < GatherSeconds) {
        // Gathering on its unit while that unit lives.
        if (const Crowd::GuyController* unit = guy.Get(); unit && !unit->IsDead()) {
            Vec3 p = unit->Position();
            // Takes over the unit's place on the track but keeps the gust's own depth.
            p.z = GetTransform().Position().z;
            GetTransform().SetPosition(p);
        }
        return;
    }
    GetTransform().Translate(move * (speed * GetEngine().GetTime().DeltaTime()));
}

void WindScript::FixedUpdate() {
    if (m_Age < 0) return;
    // Runs before the ageing, so it uses the scale set in the previous step, and it also works
    // while the gust is still gathering.
    Throw();
    m_Age += Effects::FixedDt();
    const float t = m_Age;
    if (t < GatherSeconds) {
        SetScale(QvLerp::EaseInCubic(kGatherFrom, kGatherTo, t, GatherSeconds));
        SetVolume(QvLerp::EaseInOutCubic(0, 1, t, GatherSeconds));
    } else if (t < GatherSeconds + BlowSeconds) {
        // The exact comparison is meant: SetScale stores this same constant, so after the first
        // blowing step the trigger is not refreshed again for nothing.
        if (GetTransform().LocalScale().x != kGatherTo) SetScale(kGatherTo);
        SetVolume(1);
        speed = QvLerp::EaseInOutCubic(kSlow, kFast, t - GatherSeconds, BlowSeconds);
    } else if (t < LifeSeconds) {
        const float s = t - GatherSeconds - BlowSeconds;
        speed = QvLerp::EaseInOutCubic(kFast, 0, s, FadeSeconds);
        SetScale(QvLerp::EaseOutCubic(kGatherTo, kGone, s, FadeSeconds));
        SetVolume(QvLerp::EaseInOutCubic(1, 0, s, FadeSeconds));
    } else {
        SetScale(kGone);
        // Stops Update and FixedUpdate from doing more work should the object outlast this call.
        m_Age = -1;
        if (platform::audio::AudioSource* audio = audioSource.Get()) audio->Stop();
        Effects::ReportDone(guy.Get());
        GetObject().SetActive(false);
        GetEngine().Destroy(&GetObject());
    }
}

// The push falls off with distance: 2 units away the impulse is 2 / 2 = 1, while at 0.1 the
// divisor is held at 0.25 and the impulse is 8, the largest possible.
void WindScript::Throw() {
    const platform::physics::CircleCollider2D* trigger = m_Trigger.Get();
    if (!trigger) return;
    m_Inside.clear();
    trigger->GetContacts(m_Inside);
    const Vec2 centre = GetTransform().Position().xy();
    for (platform::physics::Collider2D* other : m_Inside) {
        Crowd::GuyController* unit = Effects::UnitOf(*other);
        // Only own units are spared; a collider that belongs to no unit is still pushed.
        if (unit && unit->IsGood()) continue;
        if (platform::physics::Rigidbody2D* body = other->AttachedRigidbody()) {
            const Vec2 d = body->Position() - centre;
            const float distance = d.Length();
            if (distance > 1e-5f)
                body->AddForce(d / distance * (Impulse / std::max(distance, MinThrowDistance)),
                               platform::physics::ForceMode::Impulse);
        }
        // Other states are left alone, so only a chase is broken off.
        if (unit && unit->State() == Crowd::GuyState::RunningToTargetGuy)
            unit->SetState(Crowd::GuyState::Running);
    }
}

} // namespace Powers
