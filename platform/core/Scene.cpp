/*
 * Owns the scenes and, through each scene's roots, the object trees in them. Load and unload
 * requests only join a queue; ProcessLoads carries them out in a later frame, calling Activate or
 * Unload. Activate builds the new tree under a temporary holder, then promotes the holder's
 * children to roots and wakes them. Unload destroys the roots, drops the scene and picks a new
 * active one if needed. The persistent scene sits at index 0, and the loops and fallbacks here
 * depend on that.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <utility>

namespace platform {

Scene::Scene(Engine& engine, std::string name, int id)
    : m_Engine(&engine), m_Name(std::move(name)), m_Id(id) {}

Scene::~Scene() = default;

std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> out;
    out.reserve(m_Roots.size());
    // Destroyed roots can still be owned here for a while, so the result may be shorter than
    // RootCount().
    for (const auto& r : m_Roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

// For "Canvas/Panel/Icon" this looks for roots named "Canvas" and asks each for "Panel/Icon". Root
// names may repeat, so a root without a match below it doesn't end the search. Without a slash,
// substr takes the whole path as the root's name.
Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : m_Roots) {
        if (r->Name() != first || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The persistent scene must be pushed first to get index 0. It takes id 0 directly, while m_NextId
// starts at 1, so "Main" gets id 1.
SceneManager::SceneManager(Engine& engine) : m_Engine(engine) {
    m_Scenes.push_back(std::make_unique<Scene>(engine, "DontDestroyOnLoad", 0));
    m_Persistent = m_Scenes.back().get();
    m_Active = &CreateScene("Main");
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder) {
    for (auto& [n, b] : m_Builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    m_Builders.emplace_back(std::move(name), std::move(builder));
}

// With a source set this is true for any name, as only running the source tells whether it knows
// the scene; such a load can still fail.
bool SceneManager::CanLoad(std::string_view name) const {
    return std::ranges::any_of(m_Builders, [&](const auto& p) { return p.first == name; }) || m_Source;
}

// Refusing the persistent scene keeps new objects from landing by default where no load would
// clear them away.
bool SceneManager::SetActiveScene(Scene& scene) {
    if (&scene == m_Persistent || !scene.IsLoaded()) return false;
    m_Active = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_Scenes)
        if (s->Name() == name && s->IsLoaded()) return s.get();
    return nullptr;
}

Scene& SceneManager::CreateScene(std::string name) {
    m_Scenes.push_back(std::make_unique<Scene>(m_Engine, std::move(name), m_NextId++));
    return *m_Scenes.back();
}

// The name isn't checked here: an unknown one shows up later through Failed(), once Activate has
// run.
std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->m_Name = std::string(name);
    load->m_Mode = mode;
    load->m_RequestFrame = m_Engine.GetTime().FrameCount();
    m_Loads.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->m_Name = std::string(name);
    load->m_Unload = true;
    load->m_RequestFrame = m_Engine.GetTime().FrameCount();
    m_Loads.push_back(load);
    return load;
}

void SceneManager::DontDestroyOnLoad(Object& object) {
    if (object.Parent()) {
        log::Errorf("DontDestroyOnLoad only works for root objects: '{}'", object.Path());
        return;
    }
    if (&object.GetScene() == m_Persistent) return;
    // From here until the push_back below, self is the sole owner of the object, so an early
    // return between them would destroy it.
    std::unique_ptr<Object> self = object.DetachFromOwner();
    object.SetSceneRecursive(*m_Persistent);
    m_Persistent->m_Roots.push_back(std::move(self));
}

void SceneManager::ProcessLoads() {
    // A request made this frame is seen by the next end of frame, so a load always spans at
    // least one frame and its progress can be watched.
    int64_t frame = m_Engine.GetTime().FrameCount();
    // Indexed because a callback may append requests and reallocate m_Loads. Those carry the
    // current frame number and are skipped below, so the loop ends.
    for (size_t i = 0; i < m_Loads.size();) {
        std::shared_ptr<SceneLoad> load = m_Loads[i];
        if (load->m_RequestFrame >= frame) {
            ++i;
            continue;
        }
        if (load->m_Unload) {
            Scene* scene = GetSceneByName(load->m_Name);
            if (scene && scene != m_Persistent)
                Unload(*scene);
            else
                log::Errorf("Scene '{}' cannot be unloaded: it is not loaded", load->m_Name);
            load->m_Progress = 1;
            load->m_Done = true;
        } else {
            load->m_Progress = std::max(load->m_Progress, 0.9f);
            if (!load->m_AllowActivation) {
                // A load that is held back stays queued without blocking the requests behind it.
                ++i;
                continue;
            }
            Activate(*load);
        }
        // The request leaves the queue before its callback runs; the local shared_ptr keeps it
        // alive for that call. The index stays put, since the next request has moved into this
        // place.
        m_Loads.erase(m_Loads.begin() + static_cast<std::ptrdiff_t>(i));
        if (load->completed) load->completed(*load);
    }
}

void SceneManager::Activate(SceneLoad& load) {
    auto builder = std::ranges::find_if(m_Builders, [&](const auto& p) { return p.first == load.m_Name; });
    // Checked before anything is unloaded, so an unknown name with no source to ask leaves the
    // current scenes untouched.
    if (builder == m_Builders.end() && !m_Source) {
        log::Errorf("Scene '{}' couldn't be loaded: no such scene", load.m_Name);
        load.m_Failed = load.m_Done = true;
        return;
    }
    if (load.m_Mode == LoadSceneMode::Single) {
        // Goes from the back, so that erasing a scene doesn't shift those still to be visited, and
        // stops before index 0. With three scenes it visits 2, then 1.
        for (size_t i = m_Scenes.size(); i-- > 1;)
            Unload(*m_Scenes[i]);
    }
    Scene& scene = CreateScene(load.m_Name);
    // Build under a held root so that every component of the scene wakes with the scene whole.
    Object* holder = m_Engine.CreateHeldObject("__loading__");
    std::unique_ptr<Object> holderOwned = holder->DetachFromOwner();
    holder->SetSceneRecursive(scene);
    scene.m_Roots.push_back(std::move(holderOwned));
    Object* previousParent = std::exchange(m_Engine.m_ConstructionParent, holder);
    bool ok = true;
    if (builder != m_Builders.end())
        builder->second(scene);
    else
        ok = m_Source(load.m_Name, scene);
    m_Engine.m_ConstructionParent = previousParent;
    // The children are taken out first, or destroying the holder would destroy the new scene's
    // objects with it.
    std::vector<std::unique_ptr<Object>> built = std::move(holder->m_Children);
    holder->m_Children.clear();
    m_Engine.DestroyImmediate(holder);
    for (auto& root : built) {
        root->m_Parent = nullptr;
        // m_Parent is written directly, so the transforms must be told: otherwise a cached world
        // matrix could pass as current though its parent is gone.
        Transform::HierarchyChanged();
        scene.m_Roots.push_back(std::move(root));
    }
    // Starts only when all roots are in place, so a waking component can find any of them. The
    // size is read again each pass because waking code may add roots.
    for (size_t i = 0; i < scene.m_Roots.size(); ++i)
        scene.m_Roots[i]->RefreshActive();
    // A source may have built part of the scene before returning false; Unload clears that away.
    // In Single mode the earlier scenes are already gone by now.
    if (!ok) {
        log::Errorf("Scene '{}' couldn't be loaded: no such scene", load.m_Name);
        load.m_Failed = true;
        Unload(scene);
        load.m_Done = true;
        return;
    }
    if (load.m_Mode == LoadSceneMode::Single || m_Active == nullptr || !m_Active->IsLoaded())
        m_Active = &scene;
    load.m_Scene = &scene;
    load.m_Progress = 1;
    load.m_Done = true;
    // Walks a copy, so a listener may add or remove listeners during the call.
    for (auto& listener : std::vector(sceneLoaded))
        listener(scene, load.m_Mode);
}

void SceneManager::Unload(Scene& scene) {
    std::string name = scene.Name();
    // Relies on DestroyImmediate taking the root out of m_Roots; if it stayed there, this would
    // never end.
    while (!scene.m_Roots.empty())
        m_Engine.DestroyImmediate(scene.m_Roots.back().get());
    scene.m_Loaded = false;
    auto it = std::ranges::find_if(m_Scenes, [&](const auto& s) { return s.get() == &scene; });
    // Keeps the Scene alive until the function returns, so the reference stays valid although the
    // listeners can no longer find the scene in the manager.
    std::unique_ptr<Scene> owned = std::move(*it);
    m_Scenes.erase(it);
    if (m_Active == &scene) {
        // Index 1 is the oldest scene besides the persistent one. If A goes from [persistent, A,
        // B], B becomes active; if only the persistent scene is left, an empty "Main" is made so
        // that m_Active stays valid.
        m_Active = m_Scenes.size() > 1 ? m_Scenes[1].get() : &CreateScene("Main");
    }
    for (auto& listener : std::vector(sceneUnloaded))
        listener(name);
}

void SceneManager::DestroyAll() {
    const auto markDying = [](const auto& self, Object& object, bool dying) -> void {
        object.m_Destroyed = dying;
        for (auto& child : object.m_Children)
            self(self, *child, dying);
    };
    // Every scene is disabled before any is destroyed, as one tree is: a listener dropped on
    // disable must still find what it listens to, even when another scene's installer owns it
    // and goes first. Disabled, the objects already read as destroyed.
    for (size_t i = m_Scenes.size(); i-- > 0;) {
        // Handles rather than pointers, because disabling one root may run code that destroys
        // another; Get() then gives null and the root is skipped.
        std::vector<Handle<Object>> roots;
        for (const auto& root : m_Scenes[i]->m_Roots)
            roots.emplace_back(root.get());
        for (auto root = roots.rbegin(); root != roots.rend(); ++root)
            if (Object* o = root->Get()) {
                markDying(markDying, *o, true);
                o->RefreshActive();
            }
    }
    // Back to front, so the persistent scene is emptied last. The Scene objects themselves remain,
    // which keeps m_Active and m_Persistent valid.
    for (size_t i = m_Scenes.size(); i-- > 0;) {
        Scene& s = *m_Scenes[i];
        while (!s.m_Roots.empty()) {
            Object& root = *s.m_Roots.back();
            markDying(markDying, root, false); // so that the engine destroys what it finds disabled
            m_Engine.DestroyImmediate(&root);
        }
    }
    // Pending requests are dropped without their completed callback being called.
    m_Loads.clear();
}

} // namespace platform
