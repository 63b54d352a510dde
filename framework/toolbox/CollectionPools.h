#pragma once
// Pooled temporary collections: take one, use it within one operation, and let its lease go
// (or Dispose it), which hands it back emptied, capacity kept, for the next user. Once a type's
// pool holds an idle instance, taking and returning allocate nothing.
//
//   auto roots = Qor::Toolbox::ListPool::Get(scene.RootObjects());
//   for (platform::Object* root : *roots) ...
#include <memory>
#include <queue>
#include <ranges>
#include <stack>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Qor::Toolbox {

class CollectionPools {
public:
    // Sole holder of a lent collection; returns it to its pool when disposed or destroyed.
    template <class C> class Lease {
    public:
        Lease() = default;
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&& other) noexcept {
            if (this != &other) {
                Dispose();
                m_Item = std::move(other.m_Item);
            }
            return *this;
        }
        ~Lease() { Dispose(); }

        C& operator*() const { return *m_Item; }
        C* operator->() const { return m_Item.get(); }
        C* Get() const { return m_Item.get(); }
        explicit operator bool() const { return m_Item != nullptr; }
        // Gives the collection back; a lease already given back does nothing.
        void Dispose() {
            if (m_Item) CollectionPools::Return(std::move(m_Item));
        }

    private:
        friend class CollectionPools;
        explicit Lease(std::unique_ptr<C> item) : m_Item(std::move(item)) {}
        std::unique_ptr<C> m_Item;
    };

    // The pooled kinds: the standard collection plus a Pooled flag (true while idle). Only the
    // pools make them.
    template <class T> class List : public std::vector<T> {
    public:
        bool Pooled() const { return m_Pooled; }

    private:
        friend class CollectionPools;
        List() = default;
        bool m_Pooled = false;
    };
    template <class T> class HashSet : public std::unordered_set<T> {
    public:
        bool Pooled() const { return m_Pooled; }

    private:
        friend class CollectionPools;
        HashSet() = default;
        bool m_Pooled = false;
    };
    template <class T> class Stack : public std::stack<T, std::vector<T>> {
    public:
        bool Pooled() const { return m_Pooled; }
        void clear() { this->c.clear(); }

    private:
        friend class CollectionPools;
        Stack() = default;
        bool m_Pooled = false;
    };
    template <class T> class Queue : public std::queue<T> {
    public:
        bool Pooled() const { return m_Pooled; }
        void clear() { this->c.clear(); }

    private:
        friend class CollectionPools;
        Queue() = default;
        bool m_Pooled = false;
    };
    template <class K, class V> class Dictionary : public std::unordered_map<K, V> {
    public:
        bool Pooled() const { return m_Pooled; }

    private:
        friend class CollectionPools;
        Dictionary() = default;
        bool m_Pooled = false;
    };

    template <class T> static Lease<List<T>> GetList() { return Take<List<T>>(); }
    template <class T, std::ranges::input_range R> static Lease<List<T>> GetList(const R& content) {
        Lease<List<T>> list = Take<List<T>>();
        for (const auto& item : content)
            list->push_back(item);
        return list;
    }
    template <std::ranges::input_range R> static auto GetList(const R& content) {
        return GetList<std::ranges::range_value_t<R>>(content);
    }

    // Any pooled kind: the most recently returned idle instance, or a new one.
    template <class C> static Lease<C> Take() {
        auto& idle = Idle<C>();
        std::unique_ptr<C> item;
        if (idle.empty()) {
            item.reset(new C()); // the constructors are private to the pools
        } else {
            item = std::move(idle.back());
            idle.pop_back();
        }
        item->m_Pooled = false;
        return Lease<C>(std::move(item));
    }

    // Idle instances of a kind, for tests and diagnostics.
    template <class C> static size_t IdleCount() { return Idle<C>().size(); }

private:
    template <class C> static std::vector<std::unique_ptr<C>>& Idle() {
        static std::vector<std::unique_ptr<C>> idle = [] {
            std::vector<std::unique_ptr<C>> v;
            v.reserve(8);
            return v;
        }();
        return idle;
    }
    template <class C> static void Return(std::unique_ptr<C> item) {
        if (item->m_Pooled) return;
        item->m_Pooled = true;
        item->clear();
        Idle<C>().push_back(std::move(item));
    }
};

// The list shortcut.
struct ListPool {
    template <class T> static CollectionPools::Lease<CollectionPools::List<T>> Get() {
        return CollectionPools::GetList<T>();
    }
    template <class T, std::ranges::input_range R>
    static CollectionPools::Lease<CollectionPools::List<T>> Get(const R& content) {
        return CollectionPools::GetList<T>(content);
    }
    template <std::ranges::input_range R> static auto Get(const R& content) {
        return CollectionPools::GetList(content);
    }
};

} // namespace Qor::Toolbox
