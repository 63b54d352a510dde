/*
 * Lends units and their looks out and takes them back, so that instances are reused between lives.
 * GetGuy finds or makes the pool of a template path, takes a unit from it and enters the unit in
 * m_Unpooled; Return finds that entry, and the pool's callback then strips the looks and parks the
 * unit under the inactive root. GetAppearance reads the same entry to choose the look pools, so a
 * unit that is out draws on its template's looks and a unit from elsewhere on the loose ones.
 * Sanitize trims what has been idle for long.
 */
#include "crowd/pools/GuyPoolManager.h"

#include "crowd/looks/AppearanceScript.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/resources/Resources.h"

#include <vector>

namespace Crowd {

using platform::Engine;
using platform::Object;

float GuyPoolManager::Now() {
    return static_cast<float>(Engine::Get().GetTime().TimeSinceStart());
}

GuyPoolManager::GuyPoolManager() {
    IGuyPoolManager::SetInstance(this);
    ILookSource::SetInstance(this);
    Engine& engine = Engine::Get();
    Object* root = engine.CreateObject("RUNTIME-GuyPool");
    // Switched off before anything hangs under it, so units and looks made below it start out
    // inactive in the hierarchy.
    root->SetActive(false);
    engine.Scenes().DontDestroyOnLoad(*root);
    m_CommonRoot = root;
    // The listener captures this, so the destructor has to remove it while the engine still
    // exists.
    m_LowMemoryListener = engine.AddLowMemoryListener([this] { Sanitize(); });
}

GuyPoolManager::~GuyPoolManager() {
    // Cleared only while this manager is still the registered one, so a successor that has already
    // registered keeps its place.
    if (IGuyPoolManager::Instance() == this) IGuyPoolManager::SetInstance(nullptr);
    if (ILookSource::Instance() == this) ILookSource::SetInstance(nullptr);
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    engine->RemoveLowMemoryListener(m_LowMemoryListener);
    // Idle units and patterns live under the common root; units still out belong to the scene.
    if (Object* root = m_CommonRoot.Get()) engine->Destroy(root);
}

// Gives null for an unknown path or a template without a GuyController. A failure leaves no entry
// in m_Pools, so the next call for that path tries again.
GuyPoolManager::PatternPool* GuyPoolManager::FindOrMakePool(std::string_view path) {
    if (auto found = m_Pools.find(path); found != m_Pools.end()) return found->second.get();
    auto& resources = Engine::Get().Service<platform::resources::Resources>();
    if (!resources.Exists(path)) return nullptr;
    auto pool = std::make_unique<PatternPool>();
    pool->path = std::string(path);
    Object* node = Engine::Get().CreateObject(pool->path + "-Pool", m_CommonRoot.Get());
    pool->root = node;
    // The pattern: read once for the values every unit of the template starts with. It wears
    // no look: looks come from the look pools.
    Object* pattern = resources.Instantiate(path, node);
    GuyController* patternGuy = pattern ? pattern->GetComponent<GuyController>() : nullptr;
    if (!patternGuy) {
        platform::log::Errorf("Could not load prefab: {} (no GuyController on its root)", path);
        // The pattern hangs under this node and goes with it.
        Engine::Get().Destroy(node);
        return nullptr;
    }
    pattern->SetName(pool->path + "-Pattern");
    patternGuy->StripForPattern();
    pool->largeKnight = patternGuy->largeKnightTemplate;
    pool->layer = pattern->Layer();
    pool->lastTouched = Now();
    // The callbacks made here keep a reference to the PatternPool. It lives on the heap, so moving
    // its unique_ptr into the map leaves that reference valid.
    MakeGenericPool(*pool);
    return m_Pools.emplace(pool->path, std::move(pool)).first->second.get();
}

// Builds the three callbacks of the generic pool: create makes a new unit, dispose destroys one,
// and pool prepares a returned one for waiting. They refer to p, which therefore has to outlive
// the generic pool it owns.
void GuyPoolManager::MakeGenericPool(PatternPool& p) {
    auto create = [this, &p]() -> GuyController* {
        Object* object =
            Engine::Get().Service<platform::resources::Resources>().Instantiate(p.path, p.root.Get());
        GuyController* guy = object ? object->GetComponent<GuyController>() : nullptr;
        if (!guy) {
            if (object) Engine::Get().Destroy(object);
            return nullptr;
        }
        object->SetName(p.path + "-Instance");
        guy->PostInstantiate();
        // The entry is made once per instance and stays until the unit is disposed, so the
        // collider lookup also finds units that are idle.
        if (const auto* collider = guy->Collider()) m_Colliders[collider] = guy;
        if (p.largeKnight) guy->BecomeLargeKnight();
        return guy;
    };
    auto dispose = [this](GuyController* const& guy) {
        if (const auto* collider = guy->Collider()) m_Colliders.erase(collider);
        Engine::Get().Destroy(&guy->GetObject());
    };
    auto pool = [this, &p](GuyController* const& guy) {
        // The looks leave first, so that the renewal below leaves their handles alone.
        ReturnLooks(*guy, p.appearancePools, p.root.Get());
        guy->GetObject().SetParent(p.root.Get(), true);
        // A new life comes next: targets and contact sets holding this unit let go of it.
        guy->GetObject().RenewHandles();
    };
    p.pool = std::make_unique<Qor::Toolbox::GenericPool<GuyController*>>(create, dispose, pool);
}

IGuyController* GuyPoolManager::Get(std::string_view name) {
    return GetGuy(name);
}

// Takes a unit out of its pool and sets it up for the level. The unit comes without a look;
// GetAppearance puts one on afterwards.
GuyController* GuyPoolManager::GetGuy(std::string_view name) {
    PatternPool* p = FindOrMakePool(name);
    if (!p) {
        platform::log::Errorf("Could not load prefab: {}", name);
        return nullptr;
    }
    GuyController* guy = p->pool->Get();
    if (!guy) {
        platform::log::Errorf("Could not load prefab: {}", name);
        return nullptr;
    }
    const UnitWorld& world = UnitWorld::Current();
    guy->GetObject().SetParent(world.guysParent ? world.guysParent() : nullptr, true);
    // Large knight flag and layer are set at every loan from the values read off the pattern, so
    // changes made during an earlier life do not carry over.
    guy->SetLargeKnight(p->largeKnight);
    guy->GetObject().SetLayer(p->layer);
    p->lastTouched = Now();
    // The key is a plain pointer and the handle beside it tells whether the unit still lives.
    // Assigning replaces a stale entry if a new unit has the address of a destroyed one.
    m_Unpooled[guy] = OutEntry{guy, p};
    return guy;
}

// A unit that is not out, for instance one returned twice, is logged and left alone, so it cannot
// enter the idle list a second time.
void GuyPoolManager::Return(IGuyController& guy) {
    auto* unit = dynamic_cast<GuyController*>(&guy);
    auto found = unit ? m_Unpooled.find(unit) : m_Unpooled.end();
    if (found == m_Unpooled.end()) {
        platform::log::Error("Tried to return a Guy that was not currently unpooled");
        return;
    }
    PatternPool* p = found->second.pool;
    // The entry can go before the unit is pooled, because the pool callback holds its own
    // reference to the PatternPool and does not search m_Unpooled.
    m_Unpooled.erase(found);
    // The life is over: whoever followed it (a mid-track zone's member set) lets go now, or its
    // handler would outlive it and be called at the unit's next death.
    unit->OnRemoved.Clear();
    p->pool->Pool(unit);
    p->lastTouched = Now();
}

IGuyController* GuyPoolManager::GetGuyForCollider(const platform::physics::Collider2D& collider) {
    auto found = m_Colliders.find(&collider);
    return found == m_Colliders.end() ? nullptr : found->second;
}

AppearanceScript* GuyPoolManager::GetAppearance(GuyController& guy, bool useCute) {
    auto* looks = guy.GetComponent<GuyLooks>();
    if (!looks) return nullptr;
    auto found = m_Unpooled.find(&guy);
    PatternPool* p = found == m_Unpooled.end() ? nullptr : found->second.pool;
    auto& pools = p ? p->appearancePools : m_LooseLooks;
    Object* root = p ? p->root.Get() : m_CommonRoot.Get();
    // Returning comes before taking, so the look just removed is at the back of its idle list and
    // a reset to the same template can use it again without making another.
    ReturnLooks(guy, pools, root);
    // The wish may be overruled: a unit with only a cute template wears it even when useCute is
    // false.
    const bool cute = looks->WearsCute(useCute);
    const std::string& path = looks->LookPath(cute);
    if (path.empty()) return nullptr;
    LookPool& pool = pools[path];
    pool.path = path;
    AppearanceScript* look = TakeLook(pool, root, guy);
    if (look) looks->PutOn(guy, *look, cute, pool.localPosition, pool.localScale);
    return look;
}

// Prefers the look returned last and instantiates one only when no live idle look is left. A
// template that failed once is not tried again for this pool.
AppearanceScript* GuyPoolManager::TakeLook(LookPool& pool, Object* root, const GuyController& guy) {
    while (!pool.idle.empty()) {
        AppearanceScript* look = pool.idle.back().Get();
        pool.idle.pop_back();
        if (look) return look; // one destroyed while idle (its root went) lapses
    }
    if (pool.failed) return nullptr;
    auto& resources = Engine::Get().Service<platform::resources::Resources>();
    Object* object = resources.Exists(pool.path) ? resources.Instantiate(pool.path, root) : nullptr;
    AppearanceScript* look = object ? object->GetComponent<AppearanceScript>() : nullptr;
    if (!look) {
        // Reported once per look template, not at every reset.
        pool.failed = true;
        platform::log::Errorf(
            "Missing look '{}' for unit '{}' (no template with an AppearanceScript on its root)", pool.path,
            guy.GetObject().Path());
        if (object) Engine::Get().Destroy(object);
        return nullptr;
    }
    // Read from the first instance before PutOn moves it, while it still has the template's own
    // placement. Later looks share these values, since a reused one may carry a changed transform.
    if (pool.made++ == 0) {
        pool.localPosition = object->GetTransform().LocalPosition();
        pool.localScale = object->GetTransform().LocalScale();
    }
    object->SetName(pool.path + "-Instance");
    object->SetActive(true);
    return look;
}

void GuyPoolManager::ReturnLooks(GuyController& guy, std::map<std::string, LookPool, std::less<>>& pools,
                                 Object* root) {
    auto* looks = guy.GetComponent<GuyLooks>();
    if (!looks) return;
    for (const bool cute : {true, false}) {
        AppearanceScript* look = looks->TakeOff(cute);
        if (!look) continue;
        // The look is filed under the unit's present path for that slot, so plainLook and cuteLook
        // must not change while a look is worn, or it would land in another template's pool.
        LookPool& pool = pools[looks->LookPath(cute)];
        pool.path = looks->LookPath(cute);
        look->GetObject().SetParent(root, false);
        // Off the unit: its parts let go of the unit's clock and resets.
        look->RebindParts();
        pool.idle.emplace_back(look);
    }
}

namespace {
// A template because LookPool is private to the manager and cannot be named here. The made count
// includes looks destroyed since, while the idle count skips dead handles.
template <class Pools> size_t CountLooks(const Pools& pools, std::string_view path, bool idleOnly) {
    auto found = pools.find(path);
    if (found == pools.end()) return 0;
    if (!idleOnly) return found->second.made;
    size_t n = 0;
    for (const auto& look : found->second.idle)
        n += look ? 1 : 0;
    return n;
}
} // namespace

// Several unit templates may share one look template, so the loose pool and the pools of each unit
// template are added up.
size_t GuyPoolManager::IdleLooks(std::string_view lookPath) const {
    size_t n = CountLooks(m_LooseLooks, lookPath, true);
    for (const auto& [path, p] : m_Pools)
        n += CountLooks(p->appearancePools, lookPath, true);
    return n;
}

size_t GuyPoolManager::LooksMade(std::string_view lookPath) const {
    size_t n = CountLooks(m_LooseLooks, lookPath, false);
    for (const auto& [path, p] : m_Pools)
        n += CountLooks(p->appearancePools, lookPath, false);
    return n;
}

size_t GuyPoolManager::IdleCount(std::string_view name) const {
    auto found = m_Pools.find(name);
    return found == m_Pools.end() ? 0 : found->second->pool->PooledCount();
}

// Requires that no living unit of this pool is out, since the fresh generic pool would not know
// it. The node, the pattern values and the look pools stay, so the next GetGuy can create units
// without reading the pattern again.
void GuyPoolManager::Flush(PatternPool& p) {
    // The generic pool can only hand out idle units: take them all, dispose them, and start a
    // fresh pool, which also forgets lent units that were destroyed while out.
    std::vector<GuyController*> idle;
    idle.reserve(p.pool->PooledCount());
    while (p.pool->PooledCount() > 0)
        idle.push_back(p.pool->Get());
    for (GuyController* guy : idle) {
        // Same steps as the dispose callback: the collider entry goes first, or the map would keep
        // a pointer to a destroyed unit.
        if (const auto* collider = guy->Collider()) m_Colliders.erase(collider);
        Engine::Get().Destroy(&guy->GetObject());
    }
    MakeGenericPool(p);
}

void GuyPoolManager::Sanitize() {
    // Dead entries go first; otherwise a unit destroyed while out would count as lent and keep its
    // pool from being emptied.
    std::erase_if(m_Unpooled, [](const auto& entry) { return !entry.second.guy; });
    const float now = Now();
    for (auto& [path, p] : m_Pools) {
        // A pool touched exactly 30 seconds ago is still kept.
        if (now - p->lastTouched <= kIdleFlushSeconds) continue;
        bool out = false;
        for (const auto& [guy, entry] : m_Unpooled)
            out = out || entry.pool == p.get();
        if (!out) Flush(*p);
    }
}

} // namespace Crowd
