#include "platform/physics/ListenerCache.h"

#include "platform/core/Object.h"

namespace platform::physics {

const std::vector<ListenerCache::Entry>& ListenerCache::For(const Object& object) {
    auto components = object.Components();
    // A component added or removed changes the count or the last one; a removed component's
    // handle never comes back, so a new one in the same place is told apart too.
    HandleTable::Id last = components.empty() ? HandleTable::Id{} : components.back()->HandleId();
    if (components.size() == m_ComponentCount && last == m_LastComponent) return m_Entries;
    m_Entries.clear();
    for (const auto& c : components)
        if (auto* listener = dynamic_cast<IContactListener*>(c.get()))
            m_Entries.push_back({c.get(), listener});
    m_ComponentCount = components.size();
    m_LastComponent = last;
    return m_Entries;
}

} // namespace platform::physics
