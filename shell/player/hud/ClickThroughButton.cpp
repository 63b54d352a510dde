/*
 * Passes a click on an overlay to whatever lies directly beneath it: the handler raycasts again at
 * the same position, skips hits in the overlay's own subtree and offers the click to the first one
 * left.
 */
#include "shell/player/hud/ClickThroughButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"

namespace {
bool IsWithin(const platform::Object* object, const platform::Object& root) {
    for (const platform::Object* o = object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}
} // namespace

void ClickThroughButton::OnPointerClick(const platform::ui::PointerEventData& data) {
    const auto hits = GetEngine().Service<platform::ui::UiService>().Events().RaycastAll(data.position);
    // Hits come top-most first; the overlay itself is always among them, so it is passed over.
    for (const auto& hit : hits) {
        if (IsWithin(hit.gameObject, GetObject())) continue;
        auto* button = hit.gameObject->GetComponent<platform::ui::Button>();
        if (button && button->IsInteractable()) button->OnClick().Invoke();
        // The first outside hit ends the search even without a usable button, so a plain panel
        // shields buttons further down.
        return;
    }
}
