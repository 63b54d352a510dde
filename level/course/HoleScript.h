#pragma once
// A hole in the track (object tagged "Hole"): a unit that enters its trigger falls in and dies
// after `deathDelay`. The falling is the unit's own (crowd/units reads these members); the hole
// only shrinks its catching edge 0.15 world units inside its unit-sized outline.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/ParticleBurst.h"

#include <string_view>

class HoleScript final : public platform::Component {
public:
    static constexpr std::string_view kTag = "Hole";
    static constexpr float kDefaultDeathDelay = 3.0f;
    // How far inside the outline the catching edge lies, in world units.
    static constexpr float kEdgeInset = 0.15f;

    // The round hole's collider, or none when the hole is square.
    platform::Handle<platform::physics::CircleCollider2D> circle;
    // The square hole's collider, or none when the hole is round.
    platform::Handle<platform::physics::BoxCollider2D> box;
    // The splash played where a unit drops in, or none.
    platform::Handle<platform::render::ParticleBurst> party;
    // Seconds from the fall to the death.
    float deathDelay = kDefaultDeathDelay;

    // The circle's catching radius for a local x scale, and the box's size for a local scale.
    static float CatchRadius(float scaleX);
    static platform::Vec2 CatchSize(float scaleX, float scaleY);

    void Start() override;
};
