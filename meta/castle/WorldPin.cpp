/*
 * Projects the target's world position through the camera and moves this element's rect to that
 * point in its parent's space, leaving it alone while the target, the camera or either rect is
 * missing.
 */
#include "meta/castle/WorldPin.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Castle {

void WorldPin::Place() {
    platform::Object* node = target.Get();
    auto* rect = GetComponent<platform::ui::RectTransform>();
    platform::Object* parent = GetObject().Parent();
    auto* parentRect = parent ? parent->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!node || !camera || !rect || !parentRect) return;
    const platform::Vec3 screen = camera->WorldToScreenPoint(node->GetTransform().Position());
    platform::Vec2 local;
    // A failed conversion keeps the last position.
    if (parentRect->ScreenToLocal({screen.x, screen.y}, local)) rect->SetAnchoredPosition(local);
}

} // namespace Castle
