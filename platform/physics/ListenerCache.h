#pragma once
// Internal to the physics layer: the contact listeners among an object's components, found
// with one dynamic_cast each and kept until the object's components change.
//
// The first few live inside the cache itself, so that finding them (an object's first
// contact, or the first after its components changed) allocates nothing; only an object with
// more listeners than that spills into a vector, which keeps its memory for the next time.
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace platform {
class Component;
class Object;
} // namespace platform

namespace platform::physics {

class ListenerCache {
public:
    struct Entry {
        Component* component;
        IContactListener* listener;
    };
    static constexpr size_t kInline = 4;

    // Valid until a listener runs (it may add or remove components): index it, don't hold it.
    std::span<const Entry> For(const Object& object);

private:
    std::array<Entry, kInline> m_Inline{};
    std::vector<Entry> m_Spill; // used instead of m_Inline once there are more than kInline
    size_t m_Count = 0;
    size_t m_ComponentCount = static_cast<size_t>(-1);
    HandleTable::Id m_LastComponent{};
};

} // namespace platform::physics
