#include "platform/physics/ListenerCache.h"

#include "platform/core/Object.h"

namespace platform::physics {

std::span<const ListenerCache::Entry> ListenerCache::For(const Object& object) {
    auto components = object.Components();
    // A component added or removed changes the count or the last one; a removed component's
    // handle never comes back, so a new one in the same place is told apart too.
    HandleTable::Id last = components.empty() ? HandleTable::Id{} : components.back()->HandleId();
    if (components.size() != m_ComponentCount || last != m_LastComponent) {
        m_Count = 0;
        m_Spill.clear();
        for (const auto& c : components) {
            auto* listener = dynamic_cast<IContactListener*>(c.get());
            if (!listener) continue;
            Entry entry{c.get(), listener};
            if (m_Count < kInline) {
                m_Inline[m_Count] = entry;
            } else {
                if (m_Count == kInline) m_Spill.assign(m_Inline.begin(), m_Inline.end());
                m_Spill.push_back(entry);
            }
            ++m_Count;
        }
        m_ComponentCount = components.size();
        m_LastComponent = last;
    }
    if (m_Count > kInline) return m_Spill;
    return std::span<const Entry>(m_Inline.data(), m_Count);
}

} // namespace platform::physics
