#pragma once
// One pool per template (a resource path) of T components: Get instantiates or reuses an
// instance and activates it; Put deactivates it and gives it back to its own template's pool.
// A returned instance begins another life: handles taken to it before read as missing.
// Instances live under InstanceRoot and are held by plain pointer: Clear the pool before that
// root (or its scene) goes.
#include "framework/toolbox/GenericPool.h"
#include "framework/toolbox/TemplateInstantiation.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

template <class T> class TemplatePool {
public:
    TemplatePool() = default;
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    // New instances are made under this node (null: the active scene's top level).
    platform::Object* InstanceRoot() const { return _instanceRoot.Get(); }
    void SetInstanceRoot(platform::Object* root) { _instanceRoot = root; }

    // An active instance of the template, or null after a logged error.
    T* Get(std::string_view templatePath) {
        auto found = _pools.find(templatePath);
        if (found == _pools.end())
            found = _pools.emplace(std::string(templatePath), MakePool(templatePath)).first;
        Pool& pool = *found->second;
        T* instance = pool.Get();
        if (!instance) return nullptr;
        instance->GetObject().SetActive(true);
        _activeInstances[instance] = &pool;
        return instance;
    }

    // Deactivates the instance and gives it back to the pool that lent it. An instance this
    // pool did not lend is logged and left deactivated; nothing is pooled.
    void Put(T* instance) {
        if (!instance) return;
        platform::Object& object = instance->GetObject();
        object.SetActive(false);
        auto it = _activeInstances.find(instance);
        if (it == _activeInstances.end()) {
            platform::log::Errorf("TemplatePool: '{}' was not lent by this pool", object.Path());
            return;
        }
        Pool* pool = it->second;
        _activeInstances.erase(it);
        pool->Pool(instance);
        object.RenewHandles();
    }

    // Takes every lent instance back, destroys every instance ever made and forgets the
    // templates.
    void Clear() {
        for (auto& [path, pool] : _pools)
            pool->ClearPool();
        _pools.clear();
        _activeInstances.clear();
    }

private:
    using Pool = Qor::Toolbox::GenericPool<T*>;
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unique_ptr<Pool> MakePool(std::string_view templatePath) {
        auto create = [this, path = std::string(templatePath)]() -> T* {
            platform::Object* root =
                Qor::Toolbox::TemplateInstantiation::Instantiate(path, _instanceRoot.Get());
            if (!root) {
                platform::log::Errorf("TemplatePool: template '{}' could not be instantiated", path);
                return nullptr;
            }
            if (T* component = root->GetComponent<T>()) return component;
            platform::log::Errorf(
                "TemplatePool: template '{}' has no component of the pooled type on its root", path);
            platform::Engine::Get().Destroy(root);
            return nullptr;
        };
        auto dispose = [](T* const& instance) { platform::Engine::Get().Destroy(&instance->GetObject()); };
        return std::make_unique<Pool>(std::move(create), std::move(dispose));
    }

    std::unordered_map<std::string, std::unique_ptr<Pool>, PathHash, std::equal_to<>> _pools;
    std::unordered_map<T*, Pool*> _activeInstances;
    platform::Handle<platform::Object> _instanceRoot;
};
