/*
 * Keeps two separate lists, one of component types and one of asset types, searched linearly by
 * name or by type. The Register templates wrap a reader in a create function and pass it to Add,
 * and loaders later look the entry up by the name found in the content. Because the lists are
 * separate, a component and an asset may share a name.
 */
#include "platform/resources/ComponentRegistry.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::resources {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

namespace {
// Replaces an entry of the same name and type; refuses a name another type holds.
template <class Entry> void AddTo(std::vector<Entry>& list, Entry entry, const char* kind) {
    auto it = std::ranges::find_if(list, [&](const Entry& e) { return e.name == entry.name; });
    if (it == list.end()) {
        list.push_back(std::move(entry));
    } else if (it->type == entry.type) {
        *it = std::move(entry);
    } else {
        log::Errorf(
            "{} type name '{}' is already registered for another type; the second registration is ignored",
            kind, entry.name);
    }
}
} // namespace

void ComponentRegistry::Add(ComponentType entry) {
    AddTo(m_Components, std::move(entry), "component");
}
void ComponentRegistry::Add(AssetType entry) {
    AddTo(m_Assets, std::move(entry), "asset");
}

// The pointer leads into the vector, so a later registration may invalidate it; look the type up
// again instead of keeping it.
const ComponentRegistry::ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
    auto it = std::ranges::find_if(m_Components, [&](const auto& e) { return e.name == name; });
    return it == m_Components.end() ? nullptr : &*it;
}

const ComponentRegistry::AssetType* ComponentRegistry::FindAsset(std::string_view name) const {
    auto it = std::ranges::find_if(m_Assets, [&](const auto& e) { return e.name == name; });
    return it == m_Assets.end() ? nullptr : &*it;
}

// A type registered under two names gives the earlier one. The view refers to the stored entry and
// has the same lifetime limits as the Find results.
std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    for (const auto& e : m_Components)
        if (e.type == type) return e.name;
    for (const auto& e : m_Assets)
        if (e.type == type) return e.name;
    return {};
}

} // namespace platform::resources
