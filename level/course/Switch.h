#pragma once
// A floor switch the first own unit presses: it fires its event once, then goes grey and sinks.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <vector>

namespace platform::physics {
class CircleCollider2D;
}
namespace platform::render {
class MeshRenderer;
}

class Switch final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr float kPressedZ = 0.199f;
    static constexpr float kPressSeconds = 0.5f;

    Qor::Event<> onSwitchTriggered;
    // Content wiring of the event: objects the switch deactivates (the walls it opens) and
    // objects it activates.
    std::vector<platform::Handle<platform::Object>> deactivateOnPress;
    std::vector<platform::Handle<platform::Object>> activateOnPress;
    platform::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    platform::Handle<platform::physics::CircleCollider2D> collider2D;
    platform::Handle<platform::render::MeshRenderer> mesh;

    bool Pressed() const { return _pressed; }

    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _pressed = false;
};
