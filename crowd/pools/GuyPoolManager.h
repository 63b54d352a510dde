#pragma once
// The unit pools of the game scope: one pool per unit template path, the units now out of a
// pool with the pool they came from, and every pooled unit's collider mapped to its unit for
// the contact code. Each unit pool also pools the looks of its template, one pool per look
// template: units take a look at each reset and hand it back when they change looks or go
// back to their pool. Idle units and looks wait under the inactive, persistent node
// "RUNTIME-GuyPool". On the engine's low-memory signal, pools idle for more than 30 s of game
// time with none of their units out are emptied; look pools are kept.
#include "crowd/looks/GuyLooks.h"
#include "framework/toolbox/GenericPool.h"
#include "platform/core/Handle.h"
#include "shell/flow/CrowdContracts.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class Object;
}

namespace Crowd {

class AppearanceScript;
class GuyController;

class GuyPoolManager final : public IGuyPoolManager, public ILookSource {
public:
    static constexpr float kIdleFlushSeconds = 30;

    GuyPoolManager();
    ~GuyPoolManager() override;
    GuyPoolManager(const GuyPoolManager&) = delete;
    GuyPoolManager& operator=(const GuyPoolManager&) = delete;

    IGuyController* Get(std::string_view name) override;
    // A unit of that template's pool, or null with "Could not load prefab: <path>" logged.
    GuyController* GetGuy(std::string_view name);
    void Return(IGuyController& guy) override;
    IGuyController* GetGuyForCollider(const platform::physics::Collider2D& collider) override;
    // Hands the unit's looks back to their pools and puts on a look from the pool of its
    // template's cute or plain look (ResetGuy).
    AppearanceScript* GetAppearance(GuyController& guy, bool useCute) override;

    // Drops destroyed units from the out-of-pool map, then empties pools idle for more than
    // 30 s that have no unit out.
    void Sanitize();

    size_t PoolCount() const { return m_Pools.size(); }
    size_t OutCount() const { return m_Unpooled.size(); }
    // Idle units in that template's pool (0 when it has none).
    size_t IdleCount(std::string_view name) const;
    platform::Object* CommonRoot() const { return m_CommonRoot.Get(); }
    // Looks of that look template idle in the pools (of every unit template).
    size_t IdleLooks(std::string_view lookPath) const;
    // Look instances made so far of that look template.
    size_t LooksMade(std::string_view lookPath) const;

private:
    // The looks of one look template: idle ones wait under their unit pool's node.
    struct LookPool {
        std::string path;
        std::vector<platform::Handle<AppearanceScript>> idle;
        // The look template's own local position and scale, given to every look put on.
        platform::Vec3 localPosition;
        platform::Vec3 localScale{1, 1, 1};
        size_t made = 0;
        bool failed = false;
    };
    struct PatternPool {
        std::string path;
        platform::Handle<platform::Object> root;
        bool largeKnight = false;
        int layer = 0;
        float lastTouched = 0;
        std::unique_ptr<Qor::Toolbox::GenericPool<GuyController*>> pool;
        std::map<std::string, LookPool, std::less<>> appearancePools;
    };
    struct OutEntry {
        platform::Handle<GuyController> guy;
        PatternPool* pool;
    };

    PatternPool* FindOrMakePool(std::string_view path);
    void MakeGenericPool(PatternPool& pool);
    void Flush(PatternPool& pool);
    static float Now();
    // An idle look of the pool, or a new one made under `root`; none when the template fails.
    AppearanceScript* TakeLook(LookPool& pool, platform::Object* root, const GuyController& guy);
    // Takes the unit's looks off and puts them idle in `pools` under `root`.
    void ReturnLooks(GuyController& guy, std::map<std::string, LookPool, std::less<>>& pools,
                     platform::Object* root);

    std::map<std::string, std::unique_ptr<PatternPool>, std::less<>> m_Pools;
    std::unordered_map<const GuyController*, OutEntry> m_Unpooled;
    std::unordered_map<const platform::physics::Collider2D*, GuyController*> m_Colliders;
    // The looks of units that came from no pool.
    std::map<std::string, LookPool, std::less<>> m_LooseLooks;
    platform::Handle<platform::Object> m_CommonRoot;
    int m_LowMemoryListener = 0;
};

} // namespace Crowd
