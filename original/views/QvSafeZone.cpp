/*
 * Applies or clears a panel's notch offsets by the camera's aspect, remembering the aspect so that
 * repeat calls cost nothing.
 */
#include "original/views/QvSafeZone.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Original {

void QvSafeZone::Awake() {
    if (!cam.Get()) cam = platform::render::Camera::Main();
}

void QvSafeZone::UpdatePanel() {
    const platform::render::Camera* camera = cam.Get();
    platform::ui::RectTransform* panel = GetObject().GetComponent<platform::ui::RectTransform>();
    if (!camera || !panel) return;
    const float now = camera->Aspect();
    if (now == aspect) return;
    aspect = now;
    const bool tall = aspect <= kTallAspect;
    // With a topMargin of 29, an aspect of 0.46 gives -29 and 0.56 gives 0.
    panel->SetOffsetMax({0, tall ? -topMargin : 0});
    panel->SetOffsetMin({0, tall ? bottomMargin : 0});
}

} // namespace Original
