/*
 * Keeps the object tree consistent: who owns whom, which objects are active, and when components
 * get their callbacks. An object is owned by its parent's child list or by its scene's root list,
 * while the parent link is a plain pointer, so a move must change both. Changes to the own flag or
 * the parent end in RefreshActive, which compares the wanted state with the stored one and runs
 * callbacks on a difference. Callbacks can change the tree, so state is settled before they run
 * and checked again after.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <vector>

namespace platform {

// The new object is in no list yet and counts as inactive in the hierarchy, so its first
// RefreshActive that finds it active is a real switch and wakes its components.
Object::Object(Engine& engine, Scene& scene, std::string name)
    : m_Engine(&engine), m_Scene(&scene), m_Name(std::move(name)) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Errorf("Object '{}': layer {} is outside 0..31", Path(), layer);
        return;
    }
    if (layer == m_Layer) return;
    m_Layer = layer;
    // Walks by index and reads the size again each turn, because a callback may add components and
    // move the vector's storage. Children keep their own layer.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (!c->IsDestroyed()) c->OnLayerChanged();
    }
}

// Changes the object's own flag. Below an inactive parent RefreshActive then sees no difference,
// and the new flag takes effect when the parent is switched on.
void Object::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    RefreshActive();
}

void Object::RefreshActive() {
    // A root counts as having an active parent. The parent's stored state is used as it stands, so
    // a parent must be up to date before its children are refreshed.
    const bool should =
        m_ActiveSelf && !m_Held && !m_Destroyed && (m_Parent ? m_Parent->m_ActiveInHierarchy : true);
    if (should == m_ActiveInHierarchy) return;
    // The whole subtree takes its new state before any callback runs: a component waking on
    // the activation of its object sees its children active, as they are.
    std::vector<Handle<Object>> switched; // weak: a callback may destroy an object outright
    const auto mark = [&switched, should](const auto& self, Object& o) -> void {
        o.m_ActiveInHierarchy = should;
        switched.emplace_back(&o);
        for (auto& child : o.m_Children) {
            // A child that does not change is skipped with its whole subtree. With A over B over C
            // and B switched off, activating A marks A alone; C stays inactive because B does.
            const bool childShould = should && child->m_ActiveSelf && !child->m_Held && !child->m_Destroyed;
            if (childShould != child->m_ActiveInHierarchy) self(self, *child);
        }
    };
    mark(mark, *this);
    for (const Handle<Object>& handle : switched) {
        Object* o = handle.Get();
        // The handle reads as missing once an earlier callback has destroyed the object.
        if (!o) continue;
        // Callbacks may add or remove components and children, or switch objects again: one
        // switched back has had its callbacks from that switch; walk by index and re-check.
        for (size_t i = 0; i < o->m_Components.size() && o->m_ActiveInHierarchy == should; ++i) {
            Component* c = o->m_Components[i].get();
            if (c->m_Destroyed) continue;
            if (should) {
                if (!c->m_Awoken) {
                    // Set before the call, so a switch of this object from inside Awake cannot
                    // wake the component a second time. Awake runs even when the component is
                    // disabled.
                    c->m_Awoken = true;
                    c->Awake();
                }
                // Awake may have disabled or destroyed the component, switched the object off or
                // already led to the enable call, so each condition is read afresh.
                if (c->m_Enabled && !c->m_EnableCalled && o->m_ActiveInHierarchy && !c->m_Destroyed)
                    m_Engine->OnComponentEnabled(*c);
            } else if (c->m_EnableCalled) {
                m_Engine->OnComponentDisabled(*c);
            }
        }
    }
}

// On an inactive object the component is just stored, and RefreshActive wakes it on the first
// activation.
Component* Object::AttachComponent(std::unique_ptr<Component> component, uint8_t overrides) {
    Component* c = component.get();
    // Must come before Awake, since the component reaches its transform, engine and siblings
    // through this pointer.
    c->m_Object = this;
    c->m_Overrides = overrides;
    m_Components.push_back(std::move(component));
    if (m_ActiveInHierarchy) {
        c->m_Awoken = true;
        c->Awake();
        if (c->m_Enabled && !c->m_EnableCalled && m_ActiveInHierarchy && !c->m_Destroyed)
            m_Engine->OnComponentEnabled(*c);
    }
    return c;
}

// Hands ownership to the caller, who must put the object in another list or let it die. The order
// of the remaining siblings is kept and m_Parent is left as it was. Null means the object was in
// no list.
std::unique_ptr<Object> Object::DetachFromOwner() {
    auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    auto it = std::ranges::find_if(list, [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Object> self = std::move(*it);
    list.erase(it);
    return self;
}

void Object::SetSceneRecursive(Scene& scene) {
    m_Scene = &scene;
    for (auto& child : m_Children)
        child->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // A parent from the object's own subtree would make a ring that owns itself, and walks up the
    // parents, as in Path, would not end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        log::Errorf("Object '{}': cannot be parented to its own descendant '{}'", Path(), parent->Path());
        return;
    }
    // Read while the old parent still applies; after the move the same local values mean another
    // place in the world.
    Vec3 worldPos = m_Transform.Position();
    Quat worldRot = m_Transform.Rotation();
    Vec3 worldScale = m_Transform.LossyScale();
    std::unique_ptr<Object> self = DetachFromOwner();
    if (!self) return;
    m_Parent = parent;
    Transform::HierarchyChanged();
    if (parent) {
        // The whole subtree follows the parent into its scene. A move to the root stays in the
        // current scene.
        if (&parent->GetScene() != m_Scene) SetSceneRecursive(parent->GetScene());
        parent->m_Children.push_back(std::move(self));
    } else {
        m_Scene->m_Roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        m_Transform.SetPosition(worldPos);
        m_Transform.SetRotation(worldRot);
        Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3::One();
        // The local scale is the world scale divided by the parent's: world 2 under a parent of 4
        // gives 0.5. Where the parent's scale is 0 the world value is kept, which avoids the
        // division.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_Transform.SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Comes last, so that callbacks caused by a parent in another active state see the finished
    // position and lists.
    RefreshActive();
}

int Object::SiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    int current = SiblingIndex();
    if (current < 0) return;
    int last = static_cast<int>(list.size()) - 1;
    // A negative or too large index means the last place; SetAsLastSibling relies on this by
    // passing -1.
    int target = (index < 0 || index > last) ? last : index;
    if (target == current) return;
    auto self = std::move(list[static_cast<size_t>(current)]);
    // The target counts places after the removal. Moving A to 2 in A B C D leaves B C D, and the
    // insertion gives B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
}

// An object is not a child of itself, which is why SetParent tests that case separately.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* p = m_Parent; p; p = p->m_Parent)
        if (p == &ancestor) return true;
    return false;
}

// Walks the path one part at a time and gives null as soon as a part has no match. An empty path
// answers this object, and inactive children are found too.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skipping empty parts makes "/Panel//Button" the same as "Panel/Button"; a leading slash
        // does not go to the root.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->m_Parent;
            if (!current) return nullptr;
            continue;
        }
        const Object* next = nullptr;
        // Among living children of the same name the first in sibling order wins, and the search
        // does not come back to try the others.
        for (const auto& child : current->m_Children)
            if (child->m_Name == part && !child->m_Destroyed) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Object*>(current); // NOLINT: Find hands out a mutable object, like GetComponent
}

std::string Object::Path() const {
    std::string path = m_Name;
    for (const Object* p = m_Parent; p; p = p->m_Parent)
        path = p->m_Name + "/" + path;
    return path;
}

// Covers the whole subtree, components included, so no part of a reused object answers to a handle
// from its earlier life.
void Object::RenewHandles() {
    RenewHandle();
    for (auto& c : m_Components)
        c->RenewHandle();
    for (auto& child : m_Children)
        child->RenewHandles();
}

} // namespace platform
