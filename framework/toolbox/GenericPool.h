#pragma once
// An object pool driven by caller-given actions: `create` makes a new object, `dispose` ends
// one's life, `pool` and `unpool` run as an object goes back and comes out again. It remembers
// what it has lent. T is a handle to the object (a pointer, a shared_ptr...): the pool owns the
// idle objects through the dispose action, a lent one belongs to its borrower.
#include "framework/toolbox/CollectionPools.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace Qor::Toolbox {

template <class T> class GenericPool {
public:
    using CreateFunc = std::function<T()>;
    using Action = std::function<void(const T&)>;

    // Stands in for every action given as empty.
    static inline const Action DummyAction = [](const T&) {};

    explicit GenericPool(CreateFunc createFunc, Action disposeAction = {}, Action poolAction = {},
                         Action unpoolAction = {})
        : _createFunc(std::move(createFunc)),
          _disposeAction(disposeAction ? std::move(disposeAction) : DummyAction),
          _poolAction(poolAction ? std::move(poolAction) : DummyAction),
          _unpoolAction(unpoolAction ? std::move(unpoolAction) : DummyAction) {}
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;
    virtual ~GenericPool() = default;

    // The lent objects, in lending order.
    virtual std::span<const T> Unpooled() const { return _unpooled; }

    // Takes back everything lent, then disposes every idle object, most recently pooled first.
    // The pool is empty afterwards and stays usable.
    virtual void ClearPool() {
        RetreiveAllUnpooled(false);
        while (!_pooled.empty()) {
            T object = std::move(_pooled.back());
            _pooled.pop_back();
            _disposeAction(object);
        }
    }

    // The most recently pooled object (unpool action called), or a new one (not called). A
    // create function that gives nothing (a null handle) lends nothing.
    virtual T Get() {
        T object;
        if (_pooled.empty()) {
            object = _createFunc();
            if constexpr (requires { object == nullptr; }) {
                if (object == nullptr) return object;
            }
        } else {
            object = std::move(_pooled.back());
            _pooled.pop_back();
            _unpoolAction(object);
        }
        _unpooled.push_back(object);
        return object;
    }

    // Pools every lent object, last lent first when `reverseLoop`, else first lent first; the
    // next Get then hands out the other end.
    virtual void RetreiveAllUnpooled(bool reverseLoop) {
        auto lent = ListPool::Get<T>(_unpooled); // given back on every way out
        if (reverseLoop) {
            for (auto it = lent->rbegin(); it != lent->rend(); ++it)
                Pool(*it);
        } else {
            for (const T& object : *lent)
                Pool(object);
        }
    }

    // Gives an object back. One that this pool did not lend is logged and pooled all the same;
    // one that already waits in the pool is logged and refused, since pooling it twice would
    // lend it to two borrowers.
    virtual void Pool(const T& object) {
        auto it = std::find(_unpooled.begin(), _unpooled.end(), object);
        if (it == _unpooled.end()) {
            if (std::find(_pooled.begin(), _pooled.end(), object) != _pooled.end()) {
                platform::log::Error("Pooling an object that is already in the pool: refused");
                return;
            }
            platform::log::Error("Pooling an object that was not created from this pool");
        } else {
            _unpooled.erase(it);
        }
        _poolAction(object);
        _pooled.push_back(object);
    }

    size_t PooledCount() const { return _pooled.size(); }

private:
    CreateFunc _createFunc;
    Action _disposeAction;
    Action _poolAction;
    Action _unpoolAction;
    std::vector<T> _pooled; // a stack: the back is the most recently pooled
    std::vector<T> _unpooled;
};

} // namespace Qor::Toolbox
