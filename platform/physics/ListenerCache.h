#pragma once
// Internal to the physics layer: the contact listeners among an object's components, found
// with one dynamic_cast each and kept until the object's components change.
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <cstddef>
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
    // Valid until a listener runs (it may add or remove components): index it, don't hold it.
    const std::vector<Entry>& For(const Object& object);

private:
    std::vector<Entry> m_Entries;
    size_t m_ComponentCount = static_cast<size_t>(-1);
    HandleTable::Id m_LastComponent{};
};

} // namespace platform::physics
