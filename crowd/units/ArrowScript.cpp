/*
 * Plans an arrow's whole flight at launch and then plays it back by elapsed time. Init reads the
 * bow's aim from the node's rotation and fixes start, peak, end and duration; FixedUpdate places
 * the arrow on that arc and tilts the shaft along it. The target only affects faction, tint and
 * range, so it is not followed after launch. The collider is a trigger except near the end of the
 * fall.
 */
#include "crowd/units/ArrowScript.h"

#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "framework/util/QvLerp.h"
#include "framework/util/QvMath.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/MeshRenderer.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

using platform::Vec2;
using platform::Vec3;

void ArrowScript::SetHits(bool hits) {
    if (auto* collider = GetComponent<platform::physics::Collider2D>()) collider->SetTrigger(!hits);
}

// A node facing (-1, 0, 0) gives (0, 1), straight up the track. The z part is ignored.
Vec2 ArrowScript::FlightDirection(Vec3 forward) {
    const Vec2 across{forward.y, -forward.x};
    const float length = across.Length();
    return length <= 1e-5f ? Vec2{} : across / length;
}

// The counterpart of FlightDirection: (0, 1) gives a facing of 0 and (1, 0) gives -90 degrees.
platform::Quat ArrowScript::AimedAlong(Vec2 direction) {
    // A bow at rest faces -x across a unit looking up the track; the unit's turn about z
    // turns its aim with it.
    const float facing =
        direction.SqrLength() > 0 ? std::atan2(-direction.x, direction.y) * platform::Rad2Deg : 0;
    return platform::Quat::AngleAxis(facing, {0, 0, 1}) * platform::Quat::AngleAxis(-90, {0, 1, 0});
}

void ArrowScript::Awake() {
    m_Model = model.Get();
    if (!GetComponent<platform::physics::Collider2D>())
        GetObject().AddComponent<platform::physics::CircleCollider2D>(0.1f)->SetTrigger(true);
}

void ArrowScript::Init(GuyController& target) {
    const UnitWorld& world = UnitWorld::Current();
    if (world.debrisParent) GetObject().SetParent(world.debrisParent(), true);
    faction = target.Faction();
    if (platform::render::MeshRenderer* shaft = m_Model)
        shaft->SetTint(target.IsGood() ? badMaterial : goodMaterial);
    // The aim point sets the range only: the arrow flies where the bow points.
    const float angle = platform::Random::Range(0.0f, 360.0f) * platform::Deg2Rad;
    // The square root spreads the aim points evenly over the disc; a plain draw would crowd them
    // at the centre. A draw of 0.25 lands at half the radius.
    const float reach = std::sqrt(platform::Random::Value()) * QvGameGlobals::arrowMissRadius;
    const Vec3 aim = target.Position() + Vec3{std::cos(angle), std::sin(angle), 0} * reach;
    m_Start = GetTransform().Position();
    // Must be read before the node is turned along its flight below, which overwrites the bow's
    // aim. A new launch therefore needs the node aimed again first.
    const Vec2 c = FlightDirection(GetTransform().Forward());
    const float distance = Vec2{aim.x - m_Start.x, aim.y - m_Start.y}.Length();
    const float e = std::max(distance, QvGameGlobals::archerMinDistance);
    m_End = {m_Start.x + c.x * e, m_Start.y + c.y * e, 0};
    // Negative z is up, so a longer shot also climbs higher.
    m_Mid = {(m_Start.x + m_End.x) / 2, (m_Start.y + m_End.y) / 2, -e * QvGameGlobals::arrowHeightFactor};
    m_Last = m_Start;
    // Flight time grows with range: 8 units at arrowSpeed 2 take 8 * 0.25 / 2 = 1 second.
    m_Duration = e * 0.25f / QvGameGlobals::arrowSpeed;
    // The node's x axis runs along the flight; the shaft pitches about its y axis.
    const float angleZ = QvMath::GetAngle(c.x, c.y, false);
    GetTransform().SetEulerAngles({0, 0, angleZ});
    m_StartTime = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    landed = activated = false;
    m_Launched = true;
    SetHits(false);
}

void ArrowScript::FixedUpdate() {
    if (!m_Launched || landed || m_Duration <= 0) return;
    const float now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    // Runs from 0 to 2, one unit per half of the arc: 0.25 s into a 1 s flight it is 0.5, halfway
    // to the peak.
    const float tau = 2 * (now - m_StartTime) / m_Duration;
    if (tau >= 2) {
        landed = true;
        GetTransform().SetPosition(m_End);
        SetHits(false);
        return;
    }
    Vec3 p;
    if (tau < 1) {
        p = Vec3::Lerp(m_Start, m_Mid, tau);
        // Replaces the straight-line z: the rise slows toward the peak and the fall below gathers
        // speed, which bends two straight segments into an arc.
        p.z = QvLerp::EaseOutCubic(m_Start.z, m_Mid.z, tau, 1);
    } else {
        p = Vec3::Lerp(m_Mid, m_End, tau - 1);
        p.z = QvLerp::EaseInCubic(m_Mid.z, m_End.z, tau - 1, 1);
        // Hits begin once the falling arrow is within 2 units of the track's plane. From a peak at
        // -4 that is about 0.79 of the way through the fall; from a peak lower than 2 units it is
        // the first falling step.
        if (!activated && p.z > -2) {
            activated = true;
            SetHits(true);
        }
    }
    if (platform::render::MeshRenderer* shaft = m_Model) {
        const float run = Vec2{p.x - m_Last.x, p.y - m_Last.y}.Length();
        // The pitch comes from the step just made, so m_Last may only be updated after it. Only
        // the shaft tilts; the node keeps its heading.
        const float angleX = QvMath::GetAngle(p.z - m_Last.z, run, false) + 90;
        shaft->GetTransform().SetLocalEulerAngles({0, angleX, 0});
    }
    m_Last = p;
    GetTransform().SetPosition(p);
}

} // namespace Crowd
