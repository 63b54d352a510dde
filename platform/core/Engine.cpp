/*
 * Creates and destroys objects, keeps enabled components in the per-frame lists that match their
 * overridden callbacks, and runs the systems and listeners added from outside. Destroy just queues
 * a weak handle; ProcessDestroys later turns the queued handles into DestroyNow or
 * DestroyComponentNow. Both take a component through OnComponentDisabled before its OnDestroy.
 * Callbacks may create, enable or destroy more while a loop here runs, so the loops move queues
 * out, copy lists or walk by index.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {
Engine* g_Current = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : m_Clock(std::move(clock)) {
    // A constructor that throws never reaches its destructor, so the engine already running keeps
    // g_Current.
    if (g_Current) throw std::logic_error("only one Engine may exist at a time");
    g_Current = this;
    m_LastClock = m_Clock->Now();
}

Engine::~Engine() {
    m_Routines.DestroyAll();
    m_Scenes.DestroyAll();
    // Runs again because callbacks during scene teardown may have started new routines.
    m_Routines.DestroyAll();
    // Popping from the back gives the reverse order of adding, which the vector's own destructor
    // does not promise.
    while (!m_Services.empty())
        m_Services.pop_back();
    // Cleared last, so that callbacks and service destructors above can still use Get().
    g_Current = nullptr;
}

Engine& Engine::Get() {
    if (!g_Current) throw std::logic_error("no Engine is running");
    return *g_Current;
}

Engine* Engine::TryGet() {
    return g_Current;
}

Object* Engine::CreateObject(std::string name, Object* parent) {
    // While a scene builds, an object without a parent lands under m_ConstructionParent; the scene
    // is then that parent's, not the active one.
    if (!parent) parent = m_ConstructionParent;
    Scene& scene = parent ? parent->GetScene() : m_Scenes.ActiveScene();
    std::unique_ptr<Object> owned(new Object(*this, scene, std::move(name)));
    Object* object = owned.get();
    object->m_Parent = parent;
    (parent ? parent->m_Children : scene.m_Roots).push_back(std::move(owned));
    // Comes after linking, since whether the object is active depends on where it hangs in the
    // tree.
    object->RefreshActive();
    return object;
}

Object* Engine::CreateHeldObject(std::string name, Object* parent) {
    if (!parent) parent = m_ConstructionParent;
    Scene& scene = parent ? parent->GetScene() : m_Scenes.ActiveScene();
    std::unique_ptr<Object> owned(new Object(*this, scene, std::move(name)));
    Object* object = owned.get();
    object->m_Parent = parent;
    // Held objects skip RefreshActive here; Release makes that call once the tree is complete.
    object->m_Held = true;
    (parent ? parent->m_Children : scene.m_Roots).push_back(std::move(owned));
    return object;
}

void Engine::Release(Object& held) {
    if (!held.m_Held) return;
    held.m_Held = false;
    held.RefreshActive();
}

void Engine::Destroy(Object* object) {
    if (!object || object->m_Destroyed || object->m_DestroyQueued) return;
    object->m_DestroyQueued = true;
    // Queued as a handle, so an object freed earlier, say by DestroyImmediate, reads as null when
    // the queue is processed.
    m_DestroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->m_Destroyed || component->m_DestroyQueued) return;
    component->m_DestroyQueued = true;
    m_ComponentDestroyQueue.emplace_back(component);
}

void Engine::DestroyImmediate(Object* object) {
    if (object) DestroyNow(*object);
}

namespace {
// Lists parents before their children, which is also the order in which DestroyNow calls back.
void CollectTree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CollectTree(*o.Child(i), out);
}
} // namespace

void Engine::DestroyNow(Object& object) {
    if (object.m_Destroyed) return;
    std::vector<Object*> tree;
    CollectTree(object, tree);
    // The whole tree is marked before any callback, so destroying a child again from one returns
    // at the check above.
    for (Object* o : tree)
        o->m_Destroyed = true;
    // Disable everything first, then destroy: OnDestroy may still look at its siblings.
    for (Object* o : tree) {
        // Walks by index and reads the size again each time, because a callback may add components
        // and move the array.
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            if (c->m_EnableCalled) OnComponentDisabled(*c);
        }
        o->m_ActiveInHierarchy = false;
    }
    for (Object* o : tree) {
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            if (c->m_Destroyed) continue;
            c->m_Destroyed = true;
            if (c->m_Awoken) c->OnDestroy();
            // Catches routines that OnDestroy itself started, and those of a component that was
            // not enabled.
            m_Routines.StopAll(c);
            m_Routines.CancelInvoke(c, {});
        }
    }
    std::unique_ptr<Object> owned = object.DetachFromOwner();
    // `owned` frees the tree here; no callbacks run from destructors.
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.m_Destroyed) return;
    if (c.m_EnableCalled) OnComponentDisabled(c);
    c.m_Destroyed = true;
    if (c.m_Awoken) c.OnDestroy();
    m_Routines.StopAll(&c);
    m_Routines.CancelInvoke(&c, {});
    auto& list = c.m_Object->m_Components;
    auto it = std::ranges::find_if(list, [&](const auto& p) { return p.get() == &c; });
    // The erase comes last because c may be gone after it.
    if (it != list.end()) list.erase(it);
}

void Engine::ProcessDestroys() {
    // Destroy callbacks may queue more; run until the queues stay empty.
    for (int guard = 0; guard < 64 && (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty());
         ++guard) {
        // Moved out first, so that callbacks push into an empty queue and not into the one being
        // walked. What they add is handled in the next round, up to 64 rounds; anything beyond
        // waits for the next call.
        auto components = std::move(m_ComponentDestroyQueue);
        m_ComponentDestroyQueue.clear();
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
        auto objects = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (auto& h : objects)
            if (Object* o = h.Get()) DestroyNow(*o);
    }
}

void Engine::OnComponentEnabled(Component& c) {
    c.m_EnableCalled = true;
    if (c.m_Overrides & callback::Update) m_UpdateList.Add(&c);
    if (c.m_Overrides & callback::FixedUpdate) m_FixedList.Add(&c);
    if (c.m_Overrides & callback::LateUpdate) m_LateList.Add(&c);
    if (!c.m_Started && !c.m_StartQueued) {
        c.m_StartQueued = true;
        m_PendingStart.emplace_back(&c);
    }
    // Called last, so a component that disables itself in OnEnable is already in the lists and
    // OnComponentDisabled can take it out again.
    c.OnEnable();
}

// Remove ignores a list the component is not in, so no check of m_Overrides is needed. Deferred
// calls keep running while disabled; destruction cancels them.
void Engine::OnComponentDisabled(Component& c) {
    c.m_EnableCalled = false;
    m_UpdateList.Remove(&c);
    m_FixedList.Remove(&c);
    m_LateList.Remove(&c);
    if (c.m_RoutineCount > 0) m_Routines.StopAll(&c);
    c.OnDisable();
}

void Engine::RunPendingStarts() {
    for (int guard = 0; guard < 64 && !m_PendingStart.empty(); ++guard) {
        // Components enabled by a Start land in the emptied m_PendingStart and get their own Start
        // in the next pass. If A's Start creates B, B starts before this call returns, unless 64
        // passes are used up.
        m_StartBatch.swap(m_PendingStart);
        for (auto& h : m_StartBatch) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped as inactive can be queued
            // again.
            c->m_StartQueued = false;
            if (c->m_Started) continue;
            if (!c->IsActiveAndEnabled()) continue; // queued again when next enabled
            c->m_Started = true;
            c->Start();
        }
        m_StartBatch.clear();
    }
}

Engine::SystemId Engine::AddSystem(FramePhase phase, std::function<void()> system) {
    SystemId id = m_NextSystemId++;
    m_Systems[static_cast<size_t>(phase)].push_back({id, std::move(system)});
    return id;
}

void Engine::RemoveSystem(SystemId id) {
    for (auto& list : m_Systems)
        for (auto& s : list)
            if (s.id == id) s.fn = nullptr; // holes are skipped; removal is rare
}

void Engine::RunSystems(FramePhase phase) {
    auto& list = m_Systems[static_cast<size_t>(phase)];
    // The size is read each time round, so a system added to this phase by another one still runs
    // in this pass. Appending to a deque does not move the function being run.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].fn) list[i].fn();
}

int Engine::AddLowMemoryListener(std::function<void()> listener) {
    int id = m_NextListenerId++;
    m_LowMemory.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveLowMemoryListener(int id) {
    std::erase_if(m_LowMemory, [id](const auto& p) { return p.first == id; });
}

void Engine::RaiseLowMemory() {
    // Walks a copy, so listeners may add or remove others: one removed during the round is still
    // called, one added waits for the next.
    auto listeners = m_LowMemory;
    for (auto& [id, fn] : listeners)
        fn();
}

} // namespace platform

namespace platform {

// Ids come from the counter shared with low-memory listeners, so no id appears in both lists.
int Engine::AddQuitListener(std::function<void()> listener) {
    int id = m_NextListenerId++;
    m_Quitting.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveQuitListener(int id) {
    std::erase_if(m_Quitting, [id](const auto& p) { return p.first == id; });
}

void Engine::RaiseQuitting() {
    auto listeners = m_Quitting;
    for (auto& [id, fn] : listeners)
        fn();
}

} // namespace platform
