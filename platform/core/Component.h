#pragma once
// Behaviour attached to an object. The engine calls, in this order: Awake (at instantiation or
// first activation), OnEnable, Start (before the first update), FixedUpdate / Update / LateUpdate
// each frame while enabled and active, OnDisable, OnDestroy. Only callbacks a class overrides
// cost the frame loop anything: AddComponent records which ones at compile time.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Object;
class Transform;
class Engine;

namespace callback {
enum : uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4 };
}

class Component : public HandleOwner {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *m_Object; }
    // Inline (defined with Object): every unit path asks for these many times a frame.
    inline Transform& GetTransform() const;
    inline Engine& GetEngine() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_Destroyed; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Engine callbacks; public so that AddComponent can see which ones a class overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The owning object's layer changed (colliders refilter their contacts).
    virtual void OnLayerChanged() {}

    // Routines run at once up to their first wait and stop when this component is disabled,
    // its object deactivated, or it is destroyed.
    RoutineHandle StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Calls deferred by name in scaled time; they end with the component or by CancelInvoke.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend class Object;
    friend class Engine;
    friend class ComponentList;
    friend class RoutineScheduler;

    Object* m_Object = nullptr;
    uint8_t m_Overrides = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnableCalled = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Destroyed = false;
    bool m_DestroyQueued = false;
    int32_t m_ListIndex[3] = {-1, -1, -1};
    int32_t m_RoutineCount = 0;
    int32_t m_InvokeCount = 0;
};

namespace detail {
// Deduces the class that declares the no-argument overload, so that a component may also have
// an Update(float) of its own.
template <class C> C* DeclaringClass(void (C::*)());
} // namespace detail

template <class T> constexpr uint8_t OverriddenCallbacks() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(detail::DeclaringClass(&T::Update)), Component*>)
        mask |= callback::Update;
    if constexpr (!std::is_same_v<decltype(detail::DeclaringClass(&T::FixedUpdate)), Component*>)
        mask |= callback::FixedUpdate;
    if constexpr (!std::is_same_v<decltype(detail::DeclaringClass(&T::LateUpdate)), Component*>)
        mask |= callback::LateUpdate;
    return mask;
}

} // namespace platform

// The component templates above are defined with Object, which every user of them needs.
#include "platform/core/Object.h"
