/*
 * Builds a popup's backdrop from its own object and turns presses on it into an event.
 */
#include "framework/ui/PopupBackgroundBlocker.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Corvane::UIFramework {

void PopupBackgroundBlocker::Init(platform::Object& parent, platform::Color color) {
    platform::Object& self = GetObject();
    // Switched off before it moves, so it does not show under the new parent half set up.
    self.SetActive(false);
    self.SetParent(&parent, false);
    Rect().Stretch();
    auto* image = self.GetComponent<platform::ui::Image>();
    // Added only when absent, so a repeated Init recolours the same image.
    if (!image) image = self.AddComponent<platform::ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(true);
}

void PopupBackgroundBlocker::OnPointerDown(const platform::ui::PointerEventData& data) {
    (void)data;
    OnBackgroundBlockerClick.Raise();
}

} // namespace Corvane::UIFramework
