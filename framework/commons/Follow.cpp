/*
 * Moves an object to its target's position plus a stored offset, once per tick of the chosen
 * update mode. Awake records the start position and the offset; the three update callbacks all
 * lead to Apply, and the mode lets just one of them through. Apply then picks goal or start
 * position per axis and passes the result through Constrain.
 */
#include "framework/commons/Follow.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace LudrekVantorel::Commons::Miscellaneous {

namespace {
// GreaterThan acts as a maximum and LessThan as a minimum: at current 5, a wanted 3 under
// GreaterThan stays 5, while 7 is taken.
float Constrain(AxisConstrain constrain, float current, float wanted) {
    switch (constrain) {
    case AxisConstrain::GreaterThan:
        return wanted < current ? current : wanted;
    case AxisConstrain::LessThan:
        return wanted > current ? current : wanted;
    case AxisConstrain::Always:
        break;
    }
    return wanted;
}
} // namespace

void Follow::Awake() {
    m_initialPos = GetTransform().Position();
    if (m_target) m_offset = m_initialPos - m_target->GetTransform().Position();
}

// Null is accepted and keeps the old offset; clearing m_warned allows one new warning.
void Follow::SetTarget(platform::Object* target) {
    m_target = target;
    m_warned = false;
    if (target) m_offset = GetTransform().Position() - target->GetTransform().Position();
}

void Follow::ToInitialPos() {
    GetTransform().SetPosition(m_initialPos);
}

void Follow::Update() {
    if (m_updateMode == UpdateMode::EachFrame) Apply();
}

void Follow::FixedUpdate() {
    if (m_updateMode == UpdateMode::EachPhysicsStep) Apply();
}

void Follow::LateUpdate() {
    if (m_updateMode == UpdateMode::AfterFrame) Apply();
}

void Follow::Apply() {
    platform::Object* target = m_target.Get();
    if (!target) {
        // Once per loss of target, not every frame.
        if (!m_warned) platform::log::Warningf("Follow on '{}': no target to follow", GetObject().Path());
        m_warned = true;
        return;
    }
    const platform::Vec3 goal = target->GetTransform().Position() + m_offset;
    const platform::Vec3 current = GetTransform().Position();
    const platform::Vec3 wanted{m_followX ? goal.x : m_initialPos.x, m_followY ? goal.y : m_initialPos.y,
                                m_followZ ? goal.z : m_initialPos.z};
    // Limits compare with the present position, so moves made by other code count too.
    GetTransform().SetPosition({Constrain(m_xConstrain, current.x, wanted.x),
                                Constrain(m_yConstrain, current.y, wanted.y),
                                Constrain(m_zConstrain, current.z, wanted.z)});
}

} // namespace LudrekVantorel::Commons::Miscellaneous
