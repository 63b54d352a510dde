/*
 * Runs a flame through growth, hold and decay while it follows its carrier. Init sets its strength
 * and starts the clock, FixedUpdate picks size and volume from the age, and LateUpdate moves it
 * after the frame's updates. The trigger spends uses on living enemies. Every ending passes
 * through End, which sets m_Ended so that the other callbacks stop acting.
 */
#include "crowd/powers/FireScript.h"

#include "crowd/looks/AppearanceScript.h"
#include "crowd/looks/GuyLooks.h"
#include "crowd/powers/EffectSupport.h"
#include "crowd/units/GuyController.h"
#include "framework/util/QvLerp.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/MeshRenderer.h"

namespace Powers {

using platform::Vec3;

namespace {
// Where a carrier without a weapon holds its flame: a little above its centre.
constexpr Vec3 kHeldAbove{0, 0, -0.25f};
} // namespace

void FireScript::Awake() {
    _circleCollider2D = GetComponent<platform::physics::CircleCollider2D>();
    audioSource = GetComponent<platform::audio::AudioSource>();
    if (const platform::physics::CircleCollider2D* trigger = _circleCollider2D.Get())
        m_BaseRadius = trigger->Radius();
}

void FireScript::Init(Crowd::GuyController& goodGuy, float radiusMultiplier, int maxUse,
                      float damageMultiplier) {
    _guy = &goodGuy;
    _maxUse = maxUse;
    _finalDamage = defaultDamage * damageMultiplier;
    if (platform::physics::CircleCollider2D* trigger = _circleCollider2D.Get())
        trigger->SetRadius(m_BaseRadius * radiusMultiplier);
    Follow();
    // On an inactive object the values are stored but m_Age is not reset; for a new flame it stays
    // negative and FixedUpdate does nothing.
    if (!GetObject().ActiveInHierarchy()) return;
    m_Age = 0;
    // The sound must start before SetSize, which sets the volume only on a playing source.
    Effects::StartSound(audioSource.Get());
    SetSize(SmallScale, 0);
}

void FireScript::Follow() {
    Crowd::GuyController* guy = _guy.Get();
    if (!guy) return;
    Vec3 at = guy->Position() + kHeldAbove;
    // The weapon's place wins if the whole chain of looks yields one; any missing link leaves the
    // point above the centre.
    if (const auto* looks = dynamic_cast<const Crowd::GuyLooks*>(guy->Looks()))
        if (const Crowd::AppearanceScript* look = looks->Current())
            if (const platform::render::MeshRenderer* weapon = look->ActiveWeapon())
                at = weapon->GetTransform().Position();
    GetTransform().SetPosition(at);
}

void FireScript::SetSize(float scale, float volume) {
    GetTransform().SetLocalScale({scale, scale, scale});
    if (platform::physics::CircleCollider2D* trigger = _circleCollider2D.Get()) trigger->Refresh();
    if (platform::audio::AudioSource* audio = audioSource.Get(); audio && audio->IsPlaying())
        audio->SetVolume(volume);
}

void FireScript::FixedUpdate() {
    if (m_Age < 0 || m_Ended) return;
    const Crowd::GuyController* guy = _guy.Get();
    // A lost or dead carrier ends the flame without PowerDone.
    if (!guy || guy->IsDead()) {
        End(false);
        return;
    }
    m_Age += Effects::FixedDt();
    const float t = m_Age;
    if (t < GrowSeconds) {
        SetSize(QvLerp::EaseInCubic(SmallScale, FullScale, t, GrowSeconds),
                QvLerp::EaseInOutCubic(0, 1, t, GrowSeconds));
    } else if (t < GrowSeconds + HoldSeconds) {
        // The full size is set once on entering the hold; later steps find the scale already right
        // and skip the work.
        if (GetTransform().LocalScale().x != FullScale) SetSize(FullScale, 1);
    } else if (t < LifeSeconds) {
        // Seconds into the decay: at age 4.5 this is 0.5, halfway through the shrink.
        const float s = t - GrowSeconds - HoldSeconds;
        SetSize(QvLerp::EaseOutCubic(FullScale, SmallScale, s, ShrinkSeconds),
                QvLerp::EaseInOutCubic(1, 0, s, ShrinkSeconds));
    } else {
        SetSize(SmallScale, 0);
        End(true);
    }
}

void FireScript::LateUpdate() {
    if (!m_Ended) Follow();
}

void FireScript::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    // _maxUse is 0 before Init, so an early contact does nothing. Spending the last use does not
    // end the flame; it burns out its time without effect.
    if (m_Ended || _maxUse <= 0) return;
    Crowd::GuyController* enemy = Effects::UnitOf(other);
    if (!enemy || enemy->IsGood() || enemy->IsDead()) return;
    Crowd::GuyController* carrier = _guy.Get();
    if (!carrier || carrier->IsDead()) return;
    carrier->Heal(HealFraction);
    enemy->Burn(_finalDamage);
    --_maxUse;
}

void FireScript::End(bool report) {
    // Set before PowerDone is reported, so the flame already counts as over while the manager
    // reacts.
    m_Ended = true;
    if (platform::audio::AudioSource* audio = audioSource.Get()) audio->Stop();
    if (report) Effects::ReportDone(_guy.Get());
    GetObject().SetActive(false);
    GetEngine().Destroy(&GetObject());
}

} // namespace Powers
