#pragma once
// The scene's template cache: which resource paths answer, and a pool of instances per path
// for effects, splats and arrows. Pooled instances come out inactive: callers place and
// activate them. One manager per scene: a second one removes its own object.
#include "framework/toolbox/GenericPool.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/flow/CrowdContracts.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Crowd {

class TemplateManager final : public platform::Component, public ITemplateManager {
public:
    // True when the path answers; "Missing prefab:<path>" is logged on every miss.
    bool GetTemplate(std::string_view name);
    platform::Object* GetNewInstance(std::string_view name) override;
    platform::Object* GetPooledInstance(std::string_view name) override;
    void ReturnToPool(std::string_view name, platform::Object* instance) override;
    void PreparePool(std::string_view name, int quantity) override;

    size_t IdleCount(std::string_view name) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Handles: a lent instance may be destroyed with whatever it was parented to.
    using Pool = Qor::Toolbox::GenericPool<platform::Handle<platform::Object>>;
    // The path's pool, made on demand; null (and remembered) when the template is missing.
    Pool* PoolFor(std::string_view name);

    std::set<std::string, std::less<>> m_Templates;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> m_Pools;
    platform::Handle<platform::Object> m_DisabledRoot;
    bool m_Registered = false;
};

} // namespace Crowd
