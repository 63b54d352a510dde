/*
 * Tracks whether a control is pressed and usable and turns that into a tint. The target graphic
 * holds a link back to its selectable, and drawing asks through it for the current tint, so a
 * state change needs no push to the graphic. Button invokes its event only if the control is
 * usable at the moment of the click.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {

void Selectable::SetInteractable(bool on) {
    m_Interactable = on;
    if (!on) m_Pressed = false;
}

bool Selectable::IsInteractable() const {
    if (!m_Interactable) return false;
    // Starts at the object itself. A group that ignores its parents still has its own flag checked
    // before it ends the walk.
    for (const Object* o = &GetObject(); o; o = o->Parent()) {
        const auto* rect = o->GetComponent<RectTransform>();
        const CanvasGroup* group = rect ? rect->Parts().group : nullptr;
        if (!group || !group->IsActiveAndEnabled()) continue;
        if (!group->Interactable()) return false;
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Another selectable may have claimed the old graphic since, and its link must stay.
    if (Graphic* old = m_Target.Get(); old && old->TintSource() == this) old->SetTintSource(nullptr);
    m_Target = graphic;
    if (graphic) graphic->SetTintSource(this);
}

Color Selectable::CurrentTint() const {
    // Disabled wins over pressed. Channels are capped after scaling: 0.78 with a multiplier of 1.5
    // gives 1.17, so 1.
    Color c = !IsInteractable() ? m_Colors.disabled : m_Pressed ? m_Colors.pressed : m_Colors.normal;
    float m = m_Colors.multiplier;
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

void Selectable::Awake() {
    Rect();
    if (!m_Target) SetTargetGraphic(GetObject().GetComponent<Graphic>());
}

void Selectable::OnDestroy() {
    SetTargetGraphic(nullptr);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) m_Pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    m_Pressed = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) m_OnClick.Invoke();
}

} // namespace platform::ui
