#pragma once
// The component and data asset types content may name, with how each reads its fields.
//
// Registration is explicit: each module has an entry point (RegisterPhysicsTypes(registry) and
// the like) that the app and the content check call at start-up. Static-initializer
// registration is not offered: the linker drops unreferenced objects of static libraries, and
// a type would silently go missing.
//
//   registry.Register<Spinner>("Spinner", [](Spinner& c, FieldReader& f) {
//       f.Read("speed", c.speed);
//       f.ReadRef("target", c.target);
//   });
//   registry.RegisterAsset<CurrencyData>("CurrencyData", [](CurrencyData& d, FieldReader& f) {
//       f.Read("id", d.id);
//   });
//
// Registering a name again for the same type replaces its reader (entry points may run twice);
// a name already taken by another type is refused with an error.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform::resources {

class FieldReader;

// A loaded data asset of any registered type; the store owns these.
class AssetBox {
public:
    virtual ~AssetBox() = default;
    virtual void* Get() = 0;
};

template <class T> class TypedAssetBox final : public AssetBox {
public:
    void* Get() override { return &value; }
    T value{};
};

class ComponentRegistry {
public:
    struct ComponentType {
        std::string name;
        std::type_index type;
        // Adds the component to `object` and reads its fields.
        std::function<Component*(Object& object, FieldReader& fields)> create;
    };
    struct AssetType {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<AssetBox>(FieldReader& fields)> create;
    };

    static ComponentRegistry& Instance();

    template <class T, class F> void Register(std::string name, F reader);
    template <class T> void Register(std::string name) {
        Register<T>(std::move(name), [](T&, FieldReader&) {});
    }
    template <class T, class F> void RegisterAsset(std::string name, F reader);

    const ComponentType* FindComponent(std::string_view name) const;
    const AssetType* FindAsset(std::string_view name) const;
    // The registered name of a component or asset type, or "" when it has none.
    std::string_view NameOf(std::type_index type) const;
    // Every component type registered, in registration order (for content checks).
    std::span<const ComponentType> Components() const { return m_Components; }

private:
    ComponentRegistry() = default;
    void Add(ComponentType entry);
    void Add(AssetType entry);

    std::vector<ComponentType> m_Components;
    std::vector<AssetType> m_Assets;
};

template <class T, class F> void ComponentRegistry::Register(std::string name, F reader) {
    static_assert(std::is_base_of_v<Component, T>,
                  "Register takes component types; data goes to RegisterAsset");
    static_assert(std::is_invocable_v<F&, T&, FieldReader&>,
                  "a reader is called as reader(T&, FieldReader&)");
    Add(ComponentType{std::move(name), typeid(T),
                      [reader = std::move(reader)](Object& object, FieldReader& fields) {
                          T* component = object.AddComponent<T>();
                          reader(*component, fields);
                          return static_cast<Component*>(component);
                      }});
}

template <class T, class F> void ComponentRegistry::RegisterAsset(std::string name, F reader) {
    static_assert(!std::is_base_of_v<Component, T>, "components go to Register");
    static_assert(std::is_invocable_v<F&, T&, FieldReader&>,
                  "a reader is called as reader(T&, FieldReader&)");
    Add(AssetType{std::move(name), typeid(T), [reader = std::move(reader)](FieldReader& fields) {
                      auto box = std::make_unique<TypedAssetBox<T>>();
                      reader(box->value, fields);
                      return std::unique_ptr<AssetBox>(std::move(box));
                  }});
}

} // namespace platform::resources
