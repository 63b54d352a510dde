#pragma once
// A course gate with walls: closed from each build until anything enters its trigger, then open
// for the rest of the level, with its effects and a light camera shake.
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <vector>

namespace platform::render {
class ParticleBurst;
}

class Gate final : public platform::Component,
                   public IInitializable,
                   public platform::physics::IContactListener {
public:
    std::vector<platform::Handle<platform::Object>> walls;
    std::vector<platform::Handle<platform::render::ParticleBurst>> effects;
    // The camera shaker played when the gate opens, or none.
    platform::Handle<platform::Object> shaker;

    bool Activated() const { return _activated; }

    void Init() override;
    void WallsSetActive(bool active);
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _activated = false;
};
