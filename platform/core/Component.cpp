/*
 * Connects a component to its engine: enable changes become callbacks there, and routines and
 * deferred calls go to its scheduler. Each start or by-name request passes this component as
 * owner, so the scheduler can count, find and stop work per component. GetEngine goes through the
 * owning object, so these methods need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace platform {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroyed && m_Object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // On an inactive object just the flag changes; no callback is due yet.
    if (m_Destroyed || !m_Object->ActiveInHierarchy()) return;
    Engine& engine = GetEngine();
    // m_EnableCalled tells whether OnEnable was already delivered, so OnEnable and OnDisable stay
    // paired.
    if (enabled && !m_EnableCalled)
        engine.OnComponentEnabled(*this);
    else if (!enabled && m_EnableCalled)
        engine.OnComponentDisabled(*this);
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
    return GetEngine().Routines().Start(this, name, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}
void Component::StopRoutine(std::string_view name) {
    GetEngine().Routines().StopByName(this, name);
}
void Component::StopAllRoutines() {
    if (m_RoutineCount > 0) GetEngine().Routines().StopAll(this);
}

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> call) {
    GetEngine().Routines().Invoke(this, name, delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    GetEngine().Routines().Invoke(this, name, delaySeconds, repeatSeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    // The overload without arguments passes an empty name to cancel everything, so an empty name
    // given here is ignored instead.
    if (!name.empty()) GetEngine().Routines().CancelInvoke(this, name);
}

void Component::CancelInvoke() {
    if (m_InvokeCount > 0) GetEngine().Routines().CancelInvoke(this, {});
}

bool Component::IsInvoking(std::string_view name) const {
    return GetEngine().Routines().IsInvoking(this, name);
}

} // namespace platform
