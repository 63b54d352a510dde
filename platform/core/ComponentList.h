#pragma once
// The components that take one per-frame callback, in the order they were enabled. Removal
// leaves a hole that is closed after the phase, so lists may change while they are walked.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

class ComponentList {
public:
    explicit ComponentList(int slot) : m_Slot(slot) {}

    void Add(Component* c);
    void Remove(Component* c);
    size_t Size() const { return m_Items.size() - m_Holes; }

    template <class Fn> void ForEach(Fn&& fn) {
        ++m_Walking;
        for (size_t i = 0, n = m_Items.size(); i < n; ++i) {
            // Thousands of components scattered over the heap: fetch a few ahead, so that the
            // call does not wait on memory for the component's table and fields. A component
            // keeps what it reads every frame within its first lines.
            if (i + kAhead < n)
                if (const char* ahead = reinterpret_cast<const char*>(m_Items[i + kAhead]))
                    for (size_t line = 0; line < kAheadBytes; line += 64)
                        __builtin_prefetch(ahead + line);
            if (Component* c = m_Items[i]) fn(c);
        }
        --m_Walking;
        if (m_Holes && !m_Walking) Compact();
    }

private:
    static constexpr size_t kAhead = 4, kAheadBytes = 256;
    void Compact();
    std::vector<Component*> m_Items;
    int m_Slot;
    int m_Walking = 0;
    size_t m_Holes = 0;
};

} // namespace platform
