/*
 * Gives out table slots for weak handles, and moves a slot's generation on when its ids must stop
 * resolving.
 */
#include "platform/core/Handle.h"

namespace platform {

HandleTable::Id HandleTable::Acquire(void* target) {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.push_back({});
    }
    m_Slots[index].target = target;
    return {index, m_Slots[index].generation};
}

void HandleTable::Release(Id id) {
    // A stale id is ignored, so releasing twice cannot put a slot in the free list twice.
    if (id.index == 0 || id.index >= m_Slots.size() || m_Slots[id.index].generation != id.generation) return;
    Slot& s = m_Slots[id.index];
    s.target = nullptr;
    // On wrap-around 0 is skipped, as default ids carry it.
    if (++s.generation == 0) s.generation = 1;
    m_Free.push_back(id.index);
}

HandleTable::Id HandleTable::Renew(Id id) {
    if (id.index == 0 || id.index >= m_Slots.size() || m_Slots[id.index].generation != id.generation)
        return id;
    Slot& s = m_Slots[id.index];
    if (++s.generation == 0) s.generation = 1;
    return {id.index, s.generation};
}

} // namespace platform
