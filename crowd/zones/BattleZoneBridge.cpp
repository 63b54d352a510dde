/*
 * Turns the bridge about its local x axis in answer to the zone's events: arming snaps it to the
 * starting angle, and conquest begins a lowering that Update advances frame by frame. Both
 * handlers are attached in Awake and detached in OnDestroy, and the elapsed time and the lowering
 * flag carry the state between them.
 */
#include "crowd/zones/BattleZoneBridge.h"

#include "crowd/zones/BattleZone.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/commons/EasingUtility.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"

#include <algorithm>

namespace Crowd {

namespace {
constexpr platform::Vec3 kAxis{1, 0, 0};
}

void BattleZoneBridge::Awake() {
    BattleZone* zone = GetObject().GetComponentInParent<BattleZone>();
    if (!zone) {
        platform::log::Errorf("BattleZoneBridge '{}': no BattleZone above it", GetObject().Path());
        return;
    }
    m_Zone = zone;
    // Dropping the stored token first keeps a repeated Awake from leaving two handlers on the same
    // zone.
    zone->OnInit().Remove(m_InitToken);
    m_InitToken = zone->OnInit().Add([this] { ResetBridge(); });
    zone->OnConquered().Remove(m_ConqueredToken);
    m_ConqueredToken = zone->OnConquered().Add([this] { LowerBridge(); });
}

void BattleZoneBridge::OnDestroy() {
    if (BattleZone* zone = m_Zone.Get()) {
        zone->OnInit().Remove(m_InitToken);
        zone->OnConquered().Remove(m_ConqueredToken);
    }
}

void BattleZoneBridge::ResetBridge() {
    GetTransform().SetLocalRotation(platform::Quat::AngleAxis(startingDegrees, kAxis));
    m_Lowering = false;
    m_TimePassed = 0;
    SetBarrier(true);
}

// The elapsed time is not cleared here: it counts lowering time since the last ResetBridge.
void BattleZoneBridge::LowerBridge() {
    m_Lowering = true;
    const ZoneWorld& world = ZoneWorld::Current();
    if (platform::audio::AudioSource* sound = audioSource.Get())
        if (world.soundOn && world.soundOn()) sound->Play();
    if (world.playWinMusic) world.playWinMusic();
}

void BattleZoneBridge::SetBarrier(bool enabled) {
    for (const auto& barrier : barriers)
        if (platform::physics::Collider2D* c = barrier.Get()) c->SetEnabled(enabled);
}

void BattleZoneBridge::Update() {
    if (!m_Lowering) return;
    m_TimePassed += GetEngine().GetTime().DeltaTime();
    // Capped at 1 so the angle comes to rest at targetDegrees; a duration of zero or less finishes
    // at once and avoids the division. With lowerSeconds 2, 0.5 s gives t = 0.25.
    float t = lowerSeconds > 0 ? std::min(m_TimePassed / lowerSeconds, 1.0f) : 1.0f;
    // Both rotations turn about the same axis, so easing the angle is the rotation's own path.
    float eased = LudrekVantorel::Commons::Interpolation::EasingUtility::EaseOutBounce(0, 1, t);
    float degrees = startingDegrees + (targetDegrees - startingDegrees) * eased;
    GetTransform().SetLocalRotation(platform::Quat::AngleAxis(degrees, kAxis));
    // m_Lowering stays set after the movement ends, so this repeats every frame until the next
    // ResetBridge.
    if (m_TimePassed >= BarrierOpenSeconds) SetBarrier(false);
}

} // namespace Crowd
