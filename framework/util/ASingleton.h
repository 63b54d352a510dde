#pragma once
// A scene component that exists once: found in the loaded scenes or made on its own object
// (kept across loads). After its instance is destroyed the next call finds or makes another;
// only once the application is quitting does it answer nothing.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Qor::detail {
std::string FullTypeName(const std::type_info& type);
platform::Component* FindInLoadedScenes(platform::Engine& engine, bool (*match)(platform::Component*));
} // namespace Qor::detail

template <class T> class ASingleton : public platform::Component {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            platform::log::Warning("[Singleton] Instance '" + Qor::detail::FullTypeName(typeid(T)) +
                                   "' already destroyed. Returning null.");
            return nullptr;
        }
        if (T* live = m_instance.Get()) return live;
        platform::Engine* engine = platform::Engine::TryGet();
        if (!engine) return nullptr;
        auto match = [](platform::Component* c) { return dynamic_cast<T*>(c) != nullptr; };
        if (auto* found = Qor::detail::FindInLoadedScenes(*engine, match)) {
            m_instance = static_cast<T*>(found);
            return m_instance.Get();
        }
        platform::Object* object =
            engine->CreateObject(Qor::detail::FullTypeName(typeid(T)) + " (Singleton)");
        engine->Scenes().DontDestroyOnLoad(*object);
        m_instance = object->AddComponent<T>();
        return m_instance.Get();
    }
    // The application is quitting: from now on Instance() answers nothing.
    static void MarkShuttingDown() { m_ShuttingDown = true; }
    static void ResetForTests() {
        m_ShuttingDown = false;
        m_instance.Reset();
    }

private:
    static inline bool m_ShuttingDown = false;
    static inline platform::Handle<T> m_instance;
};
