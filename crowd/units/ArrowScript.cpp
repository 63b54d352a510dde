#include "crowd/units/ArrowScript.h"

#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

using platform::Vec2;
using platform::Vec3;

void ArrowScript::SetHits(bool hits) {
    if (auto* collider = GetComponent<platform::physics::Collider2D>()) collider->SetTrigger(!hits);
}

void ArrowScript::Awake() {
    if (!GetComponent<platform::physics::Collider2D>())
        GetObject().AddComponent<platform::physics::CircleCollider2D>(0.1f)->SetTrigger(true);
}

void ArrowScript::Init(GuyController& target) {
    const UnitWorld& world = UnitWorld::Current();
    if (world.debrisParent) GetObject().SetParent(world.debrisParent(), true);
    faction = target.Faction();
    const float angle = platform::Random::Range(0.0f, 360.0f) * platform::Deg2Rad;
    const float reach = std::sqrt(platform::Random::Value()) * QvGameGlobals::arrowMissRadius;
    const Vec3 aim = target.Position() + Vec3{std::cos(angle), std::sin(angle), 0} * reach;
    m_Start = GetTransform().Position();
    const Vec2 towards{aim.x - m_Start.x, aim.y - m_Start.y};
    const float distance = towards.Length();
    const Vec2 c = distance <= 1e-5f ? Vec2{} : towards / distance;
    const float e = std::max(distance, QvGameGlobals::archerMinDistance);
    m_End = {m_Start.x + c.x * e, m_Start.y + c.y * e, 0};
    m_Mid = {(m_Start.x + m_End.x) / 2, (m_Start.y + m_End.y) / 2, -e * QvGameGlobals::arrowHeightFactor};
    m_Last = m_Start;
    m_Duration = e * 0.25f / QvGameGlobals::arrowSpeed;
    const float angleZ = std::atan2(c.y, c.x) * platform::Rad2Deg - 90;
    GetTransform().SetEulerAngles({0, 0, angleZ});
    m_StartTime = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    landed = activated = false;
    m_Launched = true;
    SetHits(false);
}

void ArrowScript::FixedUpdate() {
    if (!m_Launched || landed || m_Duration <= 0) return;
    const float now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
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
        p.z = QvLerp::EaseOutCubic(m_Start.z, m_Mid.z, tau, 1);
    } else {
        p = Vec3::Lerp(m_Mid, m_End, tau - 1);
        p.z = QvLerp::EaseInCubic(m_Mid.z, m_End.z, tau - 1, 1);
        if (!activated && p.z > -2) {
            activated = true;
            SetHits(true);
        }
    }
    m_Last = p;
    GetTransform().SetPosition(p);
}

} // namespace Crowd
