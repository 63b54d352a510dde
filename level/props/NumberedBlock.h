#pragma once
// A block that absorbs units: every unit that touches it is queued, and one queued unit dies per
// _minSecondsBetweenDecreese while the count goes down; at 0 the block's object goes inactive.
// Each kill (and the block's creation) restarts a bounce of the visible block.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <vector>

namespace platform::ui {
class Text;
}
namespace Crowd {
class IGuyController;
}

class NumberedBlock : public platform::Component, public platform::physics::IContactListener {
public:
    int initialCount = 10;
    float _animationMaxScaleOffset = 0.2f;
    float _animSeconds = 0.5f;
    float _minSecondsBetweenDecreese = 0.1f;
    platform::Handle<platform::Object> _renderer;
    platform::Handle<platform::ui::Text> _text;

    size_t QueuedCount() const { return _toKill.size(); }

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const platform::physics::Collision2D& collision) override;

private:
    struct Queued {
        Crowd::IGuyController* guy;
        // Resolves to nothing once the unit is destroyed or taken again from its pool.
        platform::Handle<platform::Object> life;
    };
    void ShowCount();

    platform::Vec3 _startAnimation{};
    platform::Vec3 _targetAnimation{1, 1, 1};
    float _timePassed = 0;
    std::vector<Queued> _toKill;
};
