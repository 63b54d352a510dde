/*
 * Plays a scale bounce whenever the wearing unit raises OnReset. Awake records the resting scale,
 * Rebind moves the subscription to the current unit, and Play enables the component so that Update
 * runs until the duration is over.
 */
#include "crowd/units/SpawnAnimation.h"

#include "crowd/units/GuyController.h"
#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace Crowd {

void SpawnAnimation::Awake() {
    m_DefaultScale = GetTransform().LocalScale();
    m_MaxScale = m_DefaultScale + platform::Vec3{scaleOffset, scaleOffset, scaleOffset};
    SetEnabled(false);
    Rebind();
}

void SpawnAnimation::Rebind() {
    Unbind();
    // The unit's reset is the look's spawn.
    if (GuyController* guy = GetComponentInParent<GuyController>()) {
        m_Guy = guy;
        m_Token = guy->OnReset.Add([this] {
            if (GetObject().ActiveInHierarchy()) Play();
        });
    }
}

// The handler captures this component, so it must be removed before the component is destroyed or
// bound to another unit.
void SpawnAnimation::Unbind() {
    if (m_Guy) m_Guy->OnReset.Remove(m_Token);
    m_Guy = nullptr;
    m_Token = 0;
}

void SpawnAnimation::OnDestroy() {
    Unbind();
}

void SpawnAnimation::Play() {
    m_TimePassed = 0;
    GetTransform().SetLocalScale(m_MaxScale);
    SetEnabled(true);
}

void SpawnAnimation::Update() {
    m_TimePassed += GetEngine().GetTime().DeltaTime();
    // Time is capped at the duration, so a long last frame still ends on the default scale: 0.6 s
    // of 0.4 counts as 0.4.
    GetTransform().SetLocalScale(
        QvLerp::EaseOutBounce(m_MaxScale, m_DefaultScale, std::min(m_TimePassed, duration), duration));
    if (m_TimePassed >= duration) SetEnabled(false);
}

} // namespace Crowd
