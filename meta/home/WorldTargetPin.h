#pragma once
// Keeps a UI element over a point of the world: after every frame's handlers it projects its
// target (plus an offset) through the camera, hides the element while the point is behind the
// camera, and eases the element's anchored position towards the projected point. Castle and raid
// overlays (tooltips, health bars, badges) ride on it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Object;
}
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Canvas;
class RectTransform;
} // namespace platform::ui

class WorldTargetPin final : public platform::Component {
public:
    platform::Handle<platform::ui::Canvas> canvas;
    platform::Handle<platform::ui::RectTransform> rectTransform;
    platform::Handle<platform::Object> guiElement;
    // Share of the way to the goal covered each frame; 1 snaps, 0 never moves.
    float smoothFactor = 1;
    platform::Handle<platform::Object> overrideTarget;
    platform::Vec3 offset{};
    platform::Handle<platform::render::Camera> activeCamera;
    platform::Handle<platform::Object> currentTarget;

    void SetCanvas(platform::ui::Canvas* value);
    void SetCamera(platform::render::Camera* value);
    void SetTarget(platform::Object* value);

    // The anchored position that puts a rectangle with upper anchor `anchor` over screen point
    // `screen` on a canvas of `scaleFactor` pixels per unit and a screen of `screenSize` pixels.
    static platform::Vec2 Goal(platform::Vec3 screen, float scaleFactor, platform::Vec2 screenSize,
                               platform::Vec2 anchor);

    void LateUpdate() override;
};
