#pragma once
// An instance as the container sees it, and one binding record.
#include "framework/di/InjectDescriptor.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::InjectionFramework {

struct InstanceRef {
    void* identity = nullptr; // the most-derived object: what is filed under its concrete class
    TypeKey concrete = nullptr;
    InjectView view; // empty when no class of the object declares a list
    IInjected* injected = nullptr;
    IDisposable* disposable = nullptr;

    explicit operator bool() const { return identity != nullptr; }
    bool SameObject(const InstanceRef& other) const { return identity == other.identity; }
};

// Reads the object's run-time class, its list and its marker interfaces.
struct ContainerRegistry;

template <class T> InstanceRef InstanceOf(T& object) {
    static_assert(!std::is_const_v<T>, "the container fills and tells objects: bind them non-const");
    static_assert(!std::is_same_v<T, InstanceRef> && !std::is_same_v<T, ContainerRegistry>,
                  "an InstanceRef or a record is not itself an instance: use the *Instance forms");
    InstanceRef ref;
    if constexpr (std::is_polymorphic_v<T>) {
        ref.identity = dynamic_cast<void*>(&object);
        ref.concrete = InternType(typeid(object));
        IInjectable* injectable = nullptr;
        if constexpr (std::is_base_of_v<IInjectable, T>)
            injectable = &object;
        else
            injectable = dynamic_cast<IInjectable*>(&object);
        if (injectable) ref.view = injectable->GetInjectView();
        ref.injected = dynamic_cast<IInjected*>(&object);
        ref.disposable = dynamic_cast<IDisposable*>(&object);
    } else {
        ref.identity = &object;
        ref.concrete = TypeKeyOf<T>();
    }
    return ref;
}

// One binding: `Object` filed under `Type` (its concrete class) and its interfaces, unnamed
// when `Id` is empty.
struct ContainerRegistry {
    ContainerRegistry(InstanceRef object, std::string_view id)
        : Type(object.concrete), Object(object), Id(id) {}
    template <class T> static ContainerRegistry Of(T& object, std::string_view id = {}) {
        return ContainerRegistry(InstanceOf(object), id);
    }

    bool HasId() const { return !Id.empty(); }

    TypeKey Type;
    InstanceRef Object;
    std::string Id;
};

} // namespace Corvane::InjectionFramework
