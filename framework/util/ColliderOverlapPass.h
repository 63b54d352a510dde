#pragma once
// The polled pass shared by Collider2DOverlap and ContactPoint2DOverlap: query the contacts of
// one collider, raise enter for items whose collider the previous pass did not see, and stay
// for every item. There is no exit: an empty pass simply forgets everything.
//
// A handler that throws ends the pass; the previous pass's identifiers are kept, so what was
// new is entered again next time. The lists are reused: a pass allocates only when one grows.
#include "framework/util/ContactQueries2D.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Tavik::TechnicalOptimization {

// Traits: `Item` (what the query lists), `Arg` (what the events carry), `Query`, `IdOf`,
// `ArgOf` and the `kWarning` logged when there is no source collider.
template <class Traits> class ColliderOverlapPass {
public:
    using Item = typename Traits::Item;
    using Arg = typename Traits::Arg;

    ColliderOverlapPass(platform::physics::Collider2D* source, platform::physics::QueryFilter filter)
        : _collider(source), _contactFilter2D(filter) {}

    // One pass; the owner calls it whenever it wants the contacts checked.
    void Update() {
        platform::physics::Collider2D* source = _collider.Get();
        if (!source || source->IsDestroyed()) {
            platform::log::Warning(Traits::kWarning);
            return;
        }
        _results.clear();
        if (Traits::Query(*source, _contactFilter2D, _results) <= 0) {
            _prevBuffer.clear();
            return;
        }
        _tempBuffer.clear();
        for (const Item& item : _results) {
            const uint64_t id = Traits::IdOf(item);
            _tempBuffer.push_back(id);
            if (std::find(_prevBuffer.begin(), _prevBuffer.end(), id) == _prevBuffer.end())
                OnColliderEnter2D.Raise(Traits::ArgOf(item));
            OnColliderStay2D.Raise(Traits::ArgOf(item));
        }
        _prevBuffer.assign(_tempBuffer.begin(), _tempBuffer.end());
    }

    Qor::Event<Arg> OnColliderEnter2D;
    Qor::Event<Arg> OnColliderStay2D;

private:
    platform::Handle<platform::physics::Collider2D> _collider;
    std::vector<uint64_t> _tempBuffer; // this pass, in query order; may repeat
    std::vector<uint64_t> _prevBuffer; // the last pass that found contacts
    std::vector<Item> _results;
    platform::physics::QueryFilter _contactFilter2D;
};

} // namespace Tavik::TechnicalOptimization
