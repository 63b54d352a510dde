#pragma once
// An object in a scene: a name, an active flag, a tag, a layer, a transform, ordered children
// and components. Objects are owned by their parent (or their scene when at the root); code
// holds plain pointers for the frame and Handle<Object> across frames.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class Engine;

class Object : public HandleOwner {
public:
    ~Object() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_Destroyed; }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return *m_Scene; }
    Engine& GetEngine() const { return *m_Engine; }

    // Hierarchy. Children keep their order; the sibling index is their place in it.
    Object* Parent() const { return m_Parent; }
    void SetParent(Object* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_Children.size(); }
    Object* Child(size_t index) const {
        return index < m_Children.size() ? m_Children[index].get() : nullptr;
    }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Object& ancestor) const;
    // A child by a slash-separated path of names relative to this object ("Panel/Button").
    Object* Find(std::string_view path) const;
    // This object's path from its root ("Root/Panel/Button"), for messages.
    std::string Path() const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    std::span<const std::unique_ptr<Component>> Components() const { return m_Components; }

    // A pooled object beginning another life: every handle to it or its components taken
    // before reads as missing from now on.
    void RenewHandles();

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    Object(Engine& engine, Scene& scene, std::string name);
    Component* AttachComponent(std::unique_ptr<Component> component, uint8_t overrides);
    void RefreshActive();
    void SetSceneRecursive(Scene& scene);
    std::unique_ptr<Object> DetachFromOwner();

    Engine* m_Engine;
    Scene* m_Scene;
    Object* m_Parent = nullptr;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Held = false; // under construction: callbacks wait until released
    bool m_Destroyed = false;
    bool m_DestroyQueued = false;
    Transform m_Transform{*this};
    std::vector<std::unique_ptr<Object>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <class T, class... Args> T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), OverriddenCallbacks<T>());
    return raw;
}

template <class T> T* Object::GetComponent() const {
    for (const auto& c : m_Components)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> void Object::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Components)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_Children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    GetComponents<T>(out);
    for (const auto& child : m_Children)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->m_Parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

inline Transform& Component::GetTransform() const {
    return m_Object->GetTransform();
}
inline Engine& Component::GetEngine() const {
    return m_Object->GetEngine();
}

template <class T> T* Component::GetComponent() const {
    return m_Object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_Object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return m_Object->GetComponentInParent<T>();
}

} // namespace platform
