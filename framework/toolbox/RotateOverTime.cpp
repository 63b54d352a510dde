/*
 * Turns its node a little each frame, by speed times the scaled or unscaled frame time.
 */
#include "framework/toolbox/RotateOverTime.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/resources/FieldReader.h"

namespace Qor::UI {

void RotateOverTime::Update() {
    const platform::Time& time = GetEngine().GetTime();
    float dt = _useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (dt == 0 || _speed == 0) return;
    platform::Transform& t = GetTransform();
    // Multiplying on the right turns about the node's own axis: 90 degrees per second over 0.02
    // seconds adds 1.8 degrees. Normalizing keeps rounding errors from building up.
    t.SetLocalRotation((t.LocalRotation() * platform::Quat::AngleAxis(_speed * dt, _axis)).Normalized());
}

void RotateOverTime::ReadFields(platform::resources::FieldReader& fields) {
    fields.Read("_axis", _axis);
    fields.Read("_speed", _speed);
    fields.Read("_useUnscaledTime", _useUnscaledTime);
}

} // namespace Qor::UI
