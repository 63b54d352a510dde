/*
 * Composes a scope in three passes: bind everything, fill every queued object, then tell the
 * objects. Setup and the scene walk both feed one queue, which is drained only after they finish,
 * so an object may depend on something bound later. Each binding is also recorded in a list that
 * teardown uses to unbind exactly what this installer filed in the shared container.
 */
#include "framework/di/Installer.h"

#include "framework/di/Binding.h"
#include "framework/di/ProjectContext.h"
#include "framework/log/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

#include <exception>
#include <unordered_set>

namespace Corvane::InjectionFramework {

using Corvane::Utility::LogWrapper::GameLog;

namespace {
constexpr std::string_view kTag = "Injection";
}

const std::string& Installer::ClassName() const {
    return InternType(typeid(*this))->shortName;
}

void Installer::Awake() {
    // A failure ends this installer's composition, logged; the rest of the scene goes on
    // waking, and what was bound stays bound until teardown.
    try {
        Compose();
    } catch (const std::exception& e) {
        platform::log::Exception(e.what());
    }
}

void Installer::Start() {
    GetObject().SetAsFirstSibling();
}

void Installer::OnDestroy() {
    try {
        Teardown();
    } catch (const std::exception& e) {
        platform::log::Exception(e.what());
    }
}

void Installer::Compose() {
    GetObject().SetName("#" + ClassName() + "#");
    ProjectContext& context = ProjectContext::Instance();
    // The project installer's own Compose gets here too and returns at once, because the flag is
    // set before its template is instantiated.
    context.TryInit(); // the first installer of the run composes the project scope here
    // Shared ownership keeps this container alive for Teardown even if ReloadInstance has replaced
    // the context by then.
    _diContainer = context.SharedContainer();
    _injectionQueue.clear();
    _registryList.clear();

    Setup();
    platform::Scene& scene = GetObject().GetScene();
    if (&scene != &GetEngine().Scenes().PersistentScene()) WalkScene();
    GameLog::Log(kTag, ClassName() + " setup complete in " + scene.Name());

    std::vector<InstanceRef> injected;
    std::unordered_set<const void*> seen;
    // An object can be queued repeatedly: a component listed in one Binding is queued by
    // BindObject and again by the walk, so it is filled twice but enters the told list once.
    while (!_injectionQueue.empty()) {
        InstanceRef object = _injectionQueue.front().Object;
        _injectionQueue.pop_front();
        _diContainer->InjectInstance(object, false);
        if (seen.insert(object.identity).second) injected.push_back(object);
    }
    // Telling waits until the queue is empty, so OnInjected can use other objects of the scope
    // whose fields are already filled.
    for (const InstanceRef& object : injected)
        if (object.injected) object.injected->OnInjected();
    GameLog::Log(kTag, ClassName() + " injections complete");

    PostSetup();
}

void Installer::WalkScene() {
    for (platform::Object* root : GetObject().GetScene().RootObjects()) {
        std::vector<Binding*> bindings;
        root->GetComponentsInChildren(bindings, true);
        for (Binding* binding : bindings) {
            for (size_t i = 0; i < binding->Components.size(); ++i) {
                platform::Component* component = binding->Components[i].Get();
                if (!component) {
                    GameLog::LogError(kTag,
                                      platform::Format("Binding '{}' on '{}': entry {} names no component",
                                                       binding->Id, binding->GetObject().Path(), i));
                    continue;
                }
                BindObject(*component, binding->Id);
            }
        }
        QueueForInjection(*root);
    }
}

void Installer::QueueForInjection(platform::Object& root) {
    std::vector<platform::Component*> components;
    root.GetComponentsInChildren(components, true);
    for (platform::Component* component : components)
        if (!dynamic_cast<Installer*>(component))
            _injectionQueue.push_back(ContainerRegistry::Of(*component));
}

// Register goes first because it throws on a clashing id; the record then reaches neither list,
// and Teardown won't unbind or dispose it.
void Installer::BindObject(const ContainerRegistry& record) {
    _diContainer->Register(record);
    _registryList.push_back(record);
    _injectionQueue.push_back(record);
}

// PreDestroy still sees the bindings. Owned objects are freed last, since the records point into
// them.
void Installer::Teardown() {
    PreDestroy();
    // Null when composition never got as far as fetching the container.
    if (_diContainer) {
        for (const ContainerRegistry& record : _registryList) {
            _diContainer->Unregister(record);
            if (record.Object.disposable) record.Object.disposable->Dispose();
        }
        _registryList.clear();
    }
    GameLog::Log(kTag, ClassName() + " disposed");
    while (!m_Owned.empty())
        m_Owned.pop_back(); // newest first
}

void Installer::PrintRegisteredTypes() const {
    std::string text;
    for (const ContainerRegistry& record : _registryList)
        text += record.Object.concrete->fullName + "\n";
    GameLog::Log(text);
}

void Installer::PrintContainer() const {
    std::string text;
    if (_diContainer)
        for (const InstanceRef& object : _diContainer->GetAllInstances())
            text += object.concrete->fullName + "\n";
    GameLog::Log(text);
}

} // namespace Corvane::InjectionFramework
