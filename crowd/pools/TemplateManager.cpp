/*
 * Lends out instances of resource templates and takes them back, with one pool per path. Each
 * request goes through PoolFor, which checks the path once and builds the pool the first time it
 * is asked for. Idle instances sit under an inactive child of the manager's object, so Awake must
 * have made that root before a pool is used. The pools' callbacks hold a pointer to the manager,
 * and OnDestroy drops them with it.
 */
#include "crowd/pools/TemplateManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace Crowd {

using platform::Object;

void TemplateManager::Awake() {
    // A duplicate leaves before it registers or makes a root, so m_Registered stays false and its
    // OnDestroy leaves the first manager in place.
    if (ITemplateManager* other = Instance(); other && other != this) {
        GetEngine().Destroy(&GetObject());
        return;
    }
    SetInstance(this);
    m_Registered = true;
    Object* root = GetEngine().CreateObject("PooledObjects", &GetObject());
    root->SetActive(false);
    m_DisabledRoot = root;
}

void TemplateManager::OnDestroy() {
    for (auto& [path, pool] : m_Pools)
        if (pool) pool->ClearPool();
    m_Pools.clear();
    if (m_Registered && Instance() == this) SetInstance(nullptr);
}

bool TemplateManager::GetTemplate(std::string_view name) {
    if (m_Templates.contains(name)) return true;
    if (!GetEngine().Service<platform::resources::Resources>().Exists(name)) {
        platform::log::Errorf("Missing prefab:{}", name);
        return false;
    }
    m_Templates.emplace(name);
    return true;
}

Object* TemplateManager::GetNewInstance(std::string_view name) {
    if (!GetTemplate(name)) return nullptr;
    return GetEngine().Service<platform::resources::Resources>().Instantiate(name, nullptr);
}

TemplateManager::Pool* TemplateManager::PoolFor(std::string_view name) {
    if (auto found = m_Pools.find(name); found != m_Pools.end()) return found->second.get();
    if (!GetTemplate(name)) {
        // The null entry remembers the miss, so later pool requests for this path return at the
        // lookup above without a new check or log line.
        m_Pools.emplace(std::string(name), nullptr);
        return nullptr;
    }
    using platform::Handle;
    auto create = [this, path = std::string(name)]() -> Handle<Object> {
        return GetEngine().Service<platform::resources::Resources>().Instantiate(path, m_DisabledRoot.Get());
    };
    auto dispose = [](const Handle<Object>& h) {
        if (Object* o = h.Get()) platform::Engine::Get().Destroy(o);
    };
    auto giveBack = [this](const Handle<Object>& h) {
        if (Object* o = h.Get()) o->SetParent(m_DisabledRoot.Get(), true);
    };
    auto pool = std::make_unique<Pool>(create, dispose, giveBack);
    return m_Pools.emplace(std::string(name), std::move(pool)).first->second.get();
}

Object* TemplateManager::GetPooledInstance(std::string_view name) {
    Pool* pool = PoolFor(name);
    if (!pool) return nullptr;
    // Idle instances destroyed with a parent are skipped (the pool then forgets them).
    for (;;) {
        platform::Handle<Object> h = pool->Get();
        if (Object* o = h.Get()) return o;
        // With nothing idle left, the last Get has to make a fresh instance. Two dead idle
        // handles, for example, cost two rounds before this line.
        if (pool->PooledCount() == 0) return pool->Get().Get();
    }
}

void TemplateManager::ReturnToPool(std::string_view name, Object* instance) {
    if (!instance) return;
    if (Pool* pool = PoolFor(name)) pool->Pool(instance);
}

void TemplateManager::PreparePool(std::string_view name, int quantity) {
    Pool* pool = PoolFor(name);
    if (!pool) return;
    std::vector<platform::Handle<Object>> made;
    // Take all instances out before giving any back; returning each at once would hand the same
    // one out again. With 3 idle and a quantity of 5, two new ones are made.
    for (int i = 0; i < quantity; ++i)
        if (platform::Handle<Object> h = pool->Get()) made.push_back(h);
    for (const auto& h : made)
        pool->Pool(h);
}

size_t TemplateManager::IdleCount(std::string_view name) const {
    auto found = m_Pools.find(name);
    return found == m_Pools.end() || !found->second ? 0 : found->second->PooledCount();
}

} // namespace Crowd
