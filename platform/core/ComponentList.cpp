#include "platform/core/ComponentList.h"

#include "platform/core/Component.h"

namespace platform {

void ComponentList::Add(Component* c) {
    if (c->m_ListIndex[m_Slot] >= 0) return;
    c->m_ListIndex[m_Slot] = static_cast<int32_t>(m_Items.size());
    m_Items.push_back(c);
}

void ComponentList::Remove(Component* c) {
    int32_t i = c->m_ListIndex[m_Slot];
    if (i < 0) return;
    m_Items[static_cast<size_t>(i)] = nullptr;
    c->m_ListIndex[m_Slot] = -1;
    ++m_Holes;
    // Holes are closed after the next walk; closing each at once made removing many of a long
    // list (a crowd's units) quadratic. Half a list of holes is closed now, to bound the list.
    if (!m_Walking && m_Holes * 2 > m_Items.size()) Compact();
}

void ComponentList::Compact() {
    size_t out = 0;
    for (Component* c : m_Items) {
        if (!c) continue;
        c->m_ListIndex[m_Slot] = static_cast<int32_t>(out);
        m_Items[out++] = c;
    }
    m_Items.resize(out);
    m_Holes = 0;
}

} // namespace platform
