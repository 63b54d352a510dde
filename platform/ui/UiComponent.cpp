/*
 * Finds the node's RectTransform and keeps it in a handle, so later calls skip the component
 * search; Rect adds a missing one, while RectIfAny leaves the object as it is.
 */
#include "platform/ui/UiComponent.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace platform::ui {

RectTransform& UiComponent::Rect() {
    // Whenever the handle yields null, the object is searched again.
    if (RectTransform* rect = m_Rect.Get()) return *rect;
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) rect = GetObject().AddComponent<RectTransform>();
    m_Rect = rect;
    return *rect;
}

RectTransform* UiComponent::RectIfAny() const {
    if (RectTransform* rect = m_Rect.Get()) return rect;
    if (RectTransform* rect = GetObject().GetComponent<RectTransform>()) {
        m_Rect = rect;
        return rect;
    }
    return nullptr;
}

UiService& UiComponent::Service() const {
    return GetEngine().Service<UiService>();
}

} // namespace platform::ui
