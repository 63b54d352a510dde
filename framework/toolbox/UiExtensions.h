#pragma once
// Small helpers over UI elements: where an element is on the screen, its size kept with its
// anchors, and one text on many labels.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <span>
#include <string_view>

namespace platform::render {
class Camera;
}
namespace platform::ui {
class RectTransform;
class Text;
} // namespace platform::ui

namespace Qor::Toolbox {

struct RectTransformExtensions {
    // The element's pivot in screen pixels. A screen-space canvas draws in pixels already, so
    // the camera matters only under a world-space canvas: none given, the canvas's own camera
    // (its world camera, else the main one) sees it; another camera sees the canvas's place as
    // projected by that camera.
    static platform::Vec2 GetScreenPosition(const platform::ui::RectTransform& element,
                                            const platform::render::Camera* camera);
    // Width size.x and height size.y, each kept with the element's current anchors (the part of
    // the parent's size that the anchors span is taken off the size difference).
    static void SetSize(platform::ui::RectTransform& element, platform::Vec2 size);
};

struct TextLabelExtensions {
    // Sets `text` on every label in order, each laid out again at once; missing labels are
    // skipped.
    static void SetText(std::span<platform::ui::Text* const> texts, std::string_view text);
    static void SetText(std::span<const platform::Handle<platform::ui::Text>> texts, std::string_view text);
};

// The name the newer meta's screens use for the same helper.
using TmpExtensions = TextLabelExtensions;

} // namespace Qor::Toolbox
