#pragma once
// The run's one dependency container. An instance is filed under its concrete class and under
// every interface its list names (never under a base class), unnamed or under a string id; an
// empty id is unnamed. The container holds references only: whoever binds an instance keeps it
// alive and unbinds it again.
#include "framework/di/ContainerRegistry.h"
#include "framework/di/DiExceptions.h"
#include "framework/di/ReflectionCache.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::InjectionFramework {

class DiContainer {
public:
    // Starts holding only itself, so that a class may depend on the container.
    DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    template <class T> void RegisterInstance(T& object, std::string_view id = {}) {
        Register(ContainerRegistry::Of(object, id));
    }
    template <class T> void UnregisterInstance(T& object, std::string_view id = {}) {
        Unregister(ContainerRegistry::Of(object, id));
    }
    // Files the record under its class and each interface, or, when an id clashes, nothing at
    // all: DuplicateBindingException.
    void Register(const ContainerRegistry& record);
    // Removes what Register filed for that object and id; absent entries are no error.
    void Unregister(const ContainerRegistry& record);

    // The first unnamed instance, or the one under `id`; BindingNotFoundException otherwise.
    template <class T> T& Get(std::string_view id = {}) const {
        return *static_cast<T*>(GetRaw(TypeKeyOf<T>(), id));
    }
    template <class T> bool Has(std::string_view id = {}) const { return Has(TypeKeyOf<T>(), id); }
    bool Has(TypeKey type, std::string_view id = {}) const;
    // Every instance, unnamed ones first; BindingNotFoundException when there is none.
    template <class T> std::vector<T*> GetAll() const {
        std::vector<void*> raw = GetAllRaw(TypeKeyOf<T>());
        std::vector<T*> out;
        out.reserve(raw.size());
        for (void* p : raw)
            out.push_back(static_cast<T*>(p));
        return out;
    }

    // Fills the dependency fields of `object`; then, when asked and it is IInjected, tells it.
    // A failed lookup logs "Injection error in " and the class, and passes on.
    template <class T> void Inject(T& object, bool raiseInjected) {
        InjectInstance(InstanceOf(object), raiseInjected);
    }
    void InjectInstance(const InstanceRef& object, bool raiseInjected);
    // Inject(component, true) for every component of `root` and its descendants, inactive ones
    // included, depth first.
    void InjectAllComponentsOn(platform::Object& root);

    // Registered before injected, so the new object is found while its own fields are filled;
    // told at once. The caller owns the object and unbinds it before freeing it.
    template <class T> std::unique_ptr<T> CreateFromNew(std::string_view id = {}) {
        auto object = std::make_unique<T>();
        RegisterInstance(*object, id);
        try {
            Inject(*object, true);
        } catch (...) {
            UnregisterInstance(*object, id); // it is freed on the way out: leave nothing filed
            throw;
        }
        return object;
    }
    template <class T> T& CreateFromNewComponent(platform::Object& root, std::string_view id = {}) {
        T* component = root.AddComponent<T>();
        RegisterInstance(*component, id);
        Inject(*component, true);
        return *component;
    }

    // Every distinct instance filed, for debug listings.
    std::vector<InstanceRef> GetAllInstances() const;

    // Type-erased lookups: the pointer is already converted to `type`.
    void* GetRaw(TypeKey type, std::string_view id) const {
        if (id.empty()) {
            auto it = _map.find(type);
            if (it != _map.end()) return it->second.front().pointer;
            ThrowNotFound(type, {});
        }
        auto it = _mapWithIds.find(type);
        if (it == _mapWithIds.end()) ThrowNotFound(type, {}); // no named binding at all: no id in the text
        if (const Entry* entry = it->second.Find(id)) return entry->pointer;
        ThrowNotFound(type, id);
    }
    std::vector<void*> GetAllRaw(TypeKey type) const;

    const ReflectionCache& Cache() const { return _reflectionCache; }

private:
    struct Entry {
        void* pointer; // converted to the type it is filed under
        InstanceRef object;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Named entries of one type, kept in binding order. Most types hold one to three ids: up
    // to kLinear of them are compared in place, as the standard map does for small sizes;
    // beyond that a hash index answers.
    class IdMap {
    public:
        static constexpr size_t kLinear = 8;
        const Entry* Find(std::string_view id) const {
            if (m_Ordered.size() <= kLinear) {
                for (const auto& [key, entry] : m_Ordered)
                    if (key == id) return &entry;
                return nullptr;
            }
            auto it = m_Index.find(id);
            return it == m_Index.end() ? nullptr : &m_Ordered[it->second].second;
        }
        bool Contains(std::string_view id) const { return Find(id) != nullptr; }
        void Add(std::string_view id, Entry entry);
        void Remove(std::string_view id, const InstanceRef& object);
        bool Empty() const { return m_Ordered.empty(); }
        const std::vector<std::pair<std::string, Entry>>& Ordered() const { return m_Ordered; }

    private:
        std::vector<std::pair<std::string, Entry>> m_Ordered;
        std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> m_Index;
    };

    // The (type, pointer) pairs a record files: its class first, then its interfaces.
    static std::vector<std::pair<TypeKey, void*>> Expand(const ContainerRegistry& record);
    [[noreturn]] static void ThrowNotFound(TypeKey type, std::string_view id);

    // Never holds an empty list or an empty id map.
    std::unordered_map<TypeKey, std::vector<Entry>> _map;
    std::unordered_map<TypeKey, IdMap> _mapWithIds;
    ReflectionCache _reflectionCache;
};

} // namespace Corvane::InjectionFramework
