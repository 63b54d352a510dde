#pragma once
// The unit pools of the game scope: one pool per unit template path, the units now out of a
// pool with the pool they came from, and every pooled unit's collider mapped to its unit for
// the contact code. Idle units wait under the inactive, persistent node "RUNTIME-GuyPool".
// On the engine's low-memory signal, pools idle for more than 30 s of game time with none of
// their units out are emptied.
#include "framework/toolbox/GenericPool.h"
#include "platform/core/Handle.h"
#include "shell/flow/CrowdContracts.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {
class Object;
}

namespace Crowd {

class GuyController;

class GuyPoolManager final : public IGuyPoolManager {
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

    // Drops destroyed units from the out-of-pool map, then empties pools idle for more than
    // 30 s that have no unit out.
    void Sanitize();

    size_t PoolCount() const { return m_Pools.size(); }
    size_t OutCount() const { return m_Unpooled.size(); }
    // Idle units in that template's pool (0 when it has none).
    size_t IdleCount(std::string_view name) const;
    platform::Object* CommonRoot() const { return m_CommonRoot.Get(); }

private:
    struct PatternPool {
        std::string path;
        platform::Handle<platform::Object> root;
        bool largeKnight = false;
        int layer = 0;
        float lastTouched = 0;
        std::unique_ptr<Qor::Toolbox::GenericPool<GuyController*>> pool;
    };
    struct OutEntry {
        platform::Handle<GuyController> guy;
        PatternPool* pool;
    };

    PatternPool* FindOrMakePool(std::string_view path);
    void MakeGenericPool(PatternPool& pool);
    void Flush(PatternPool& pool);
    static float Now();

    std::map<std::string, std::unique_ptr<PatternPool>, std::less<>> m_Pools;
    std::unordered_map<const GuyController*, OutEntry> m_Unpooled;
    std::unordered_map<const platform::physics::Collider2D*, GuyController*> m_Colliders;
    platform::Handle<platform::Object> m_CommonRoot;
    int m_LowMemoryListener = 0;
};

} // namespace Crowd
