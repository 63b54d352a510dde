/*
 * Finds where an element's pivot lands on screen, sizes an element without moving its anchors, and
 * writes one string to many labels. The screen position starts from the element's drawn place and
 * is corrected only when a different camera looks at a world-space root canvas. No state is kept
 * between calls.
 */
#include "framework/toolbox/UiExtensions.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Qor::Toolbox {

using platform::Vec2;
using platform::ui::Canvas;
using platform::ui::RectTransform;

namespace {

const Canvas* RootCanvas(const RectTransform& element) {
    const Canvas* canvas = element.GetObject().GetComponentInParent<Canvas>();
    // Nested canvases are passed over: each search resumes from the parent object of the canvas
    // just found, and null comes back when the chain ends without a root.
    while (canvas && !canvas->IsRootCanvas()) {
        const platform::Object* parent = canvas->GetObject().Parent();
        canvas = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas;
}

} // namespace

Vec2 RectTransformExtensions::GetScreenPosition(const RectTransform& element,
                                                const platform::render::Camera* camera) {
    const Vec2 drawn = element.LocalToScreen().Apply({0, 0});
    const Canvas* root = RootCanvas(element);
    if (!camera || !root || !root->IsWorldSpace()) return drawn;
    const platform::render::Camera* own = root->WorldCamera();
    if (!own) own = platform::render::Camera::Main();
    if (camera == own) return drawn;
    // Another camera: the canvas's place as it sees it, the element where it lies on the canvas.
    const auto* rootRect = root->GetObject().GetComponent<RectTransform>();
    // Without a rect on the root the offset below becomes zero, leaving just the canvas's
    // projected place.
    const Vec2 canvasDrawn = rootRect ? rootRect->LocalToScreen().Apply({0, 0}) : drawn;
    const platform::Vec3 seen = camera->WorldToScreenPoint(root->GetTransform().Position());
    // The offset is carried over in pixels, not projected again: an element drawn at (450, 320) on
    // a canvas drawn at (400, 300) and seen at (100, 80) gives (150, 100).
    return seen.xy() + (drawn - canvasDrawn);
}

void RectTransformExtensions::SetSize(RectTransform& element, Vec2 size) {
    const RectTransform* parent = element.ParentRect();
    const Vec2 span = parent ? parent->Size() : Vec2{};
    const Vec2 anchors = element.AnchorMax() - element.AnchorMin();
    // With a parent 400 wide and anchors from 0.25 to 0.75, a width of 300 needs a delta of 300 -
    // 0.5 * 400 = 100.
    element.SetSizeDelta({size.x - anchors.x * span.x, size.y - anchors.y * span.y});
}

void TextLabelExtensions::SetText(std::span<platform::ui::Text* const> texts, std::string_view text) {
    for (platform::ui::Text* label : texts) {
        if (!label) continue;
        label->SetText(text);
        label->CurrentLayout();
    }
}

void TextLabelExtensions::SetText(std::span<const platform::Handle<platform::ui::Text>> texts,
                                  std::string_view text) {
    for (const auto& handle : texts) {
        platform::ui::Text* label = handle.Get();
        if (!label) continue;
        label->SetText(text);
        label->CurrentLayout();
    }
}

} // namespace Qor::Toolbox
