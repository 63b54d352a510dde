#pragma once
// Composes one scope when it wakes (on first activation when its object starts inactive):
//   rename its object "#Class#"; make sure the project scope exists; Setup (the subclass binds);
//   walk its scene, unless it lives in the scene kept across loads: bind what Binding components
//   list and queue every other non-installer component; log "... setup complete in <scene>";
//   inject everything queued; tell each distinct object once (IInjected), in first-queued order;
//   log "... injections complete"; PostSetup.
// When destroyed: PreDestroy, then unbind and dispose (IDisposable) each binding in binding
// order, then log "... disposed". Components that were only injected are left alone.
#include "framework/di/ContainerRegistry.h"
#include "framework/di/DiContainer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::InjectionFramework {

class Installer : public platform::Component {
public:
    void Awake() final;
    // Before its first frame the installer's object moves to the first place among its siblings.
    void Start() final;
    void OnDestroy() final;

    // Debug listings, one Info message each: the full class name of every record this
    // installer bound, and of every instance in the container, one per line.
    void PrintRegisteredTypes() const;
    void PrintContainer() const;

    // The concrete installer's class name, as messages and the object's name show it.
    const std::string& ClassName() const;

protected:
    virtual void Setup() = 0;
    virtual void PostSetup() {}
    virtual void PreDestroy() {}

    // Registers at once (later bindings of the same Setup can look it up) and queues it for
    // injection. A duplicate id throws and ends the composition.
    template <class T> void BindObject(T& object, std::string_view id = {}) {
        BindObject(ContainerRegistry::Of(object, id));
    }
    void BindObject(const ContainerRegistry& record);
    // A new T owned by this installer until it is destroyed, bound.
    template <class T> T& FromNew(std::string_view id = {}) {
        m_Owned.reserve(m_Owned.size() + 1);
        auto created = std::make_unique<T>();
        T& object = *created;
        m_Owned.emplace_back(created.release(), [](void* p) { delete static_cast<T*>(p); });
        BindObject(object, id);
        return object;
    }
    // A new T component on the installer's own object, bound.
    template <class T> T& FromNewComponent(std::string_view id = {}) {
        T& component = *GetObject().AddComponent<T>();
        BindObject(component, id);
        return component;
    }
    // Queues every component under `root` (installers aside) for injection with this scope, as
    // the scene walk queues a scene's: for objects the installer builds in the scene kept across
    // loads, which it does not walk.
    void QueueForInjection(platform::Object& root);
    template <class T> T& GetBinding(std::string_view id = {}) const { return Container().Get<T>(id); }
    template <class T> bool HasBinding(std::string_view id = {}) const { return Container().Has<T>(id); }
    DiContainer& Container() const { return *_diContainer; }

private:
    void Compose();
    void WalkScene();
    void Teardown();

    std::shared_ptr<DiContainer> _diContainer;
    std::deque<ContainerRegistry> _injectionQueue;
    std::vector<ContainerRegistry> _registryList;
    std::vector<std::unique_ptr<void, void (*)(void*)>> m_Owned;
};

} // namespace Corvane::InjectionFramework
