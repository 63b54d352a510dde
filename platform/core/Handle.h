#pragma once
// Weak, generation-checked references. A slot's generation moves on when its object is
// destroyed or starts a new pooled life, so every handle taken before reads as missing.
#include <cstdint>
#include <vector>

namespace platform {

class HandleTable {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0; // 0 never names a live slot
        constexpr bool operator==(const Id&) const = default;
    };

    // Inline: every handle's Get goes through it, thousands of times a frame.
    static HandleTable& Instance() {
        static HandleTable table;
        return table;
    }

    Id Acquire(void* target);
    void Release(Id id);
    // Same slot, next generation: older ids stop resolving.
    Id Renew(Id id);
    void* Resolve(Id id) const {
        if (id.index >= m_Slots.size()) return nullptr;
        const Slot& s = m_Slots[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots{Slot{}}; // slot 0 stays empty
    std::vector<uint32_t> m_Free;
};

// Anything that hands out weak handles derives from this.
class HandleOwner {
public:
    HandleOwner() : m_HandleId(HandleTable::Instance().Acquire(this)) {}
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    virtual ~HandleOwner() { HandleTable::Instance().Release(m_HandleId); }

    HandleTable::Id HandleId() const { return m_HandleId; }

protected:
    void RenewHandle() { m_HandleId = HandleTable::Instance().Renew(m_HandleId); }

private:
    HandleTable::Id m_HandleId;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(T* target) { // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (target) {
            m_Id = static_cast<const HandleOwner*>(target)->HandleId();
            m_Ptr = target;
        }
    }
    // The target, or null once it is destroyed or has begun another pooled life.
    T* Get() const { return HandleTable::Instance().Resolve(m_Id) ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return m_Id == o.m_Id; }
    void Reset() { *this = Handle(); }

private:
    HandleTable::Id m_Id{};
    T* m_Ptr = nullptr;
};

} // namespace platform
