/*
 * Works out what one node asks for along an axis and whether it counts in layout at all.
 * GetLayoutSizes applies its sources in a fixed order, group, graphic, then element, and the
 * group's Calculate comes back here for its controlled children.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {

bool TakesPartInLayout(const RectTransform& rect) {
    if (!rect.GetObject().ActiveInHierarchy()) return false;
    const LayoutElement* e = rect.Parts().element;
    return !(e && e->IsActiveAndEnabled() && e->IgnoreLayout());
}

LayoutSizes GetLayoutSizes(RectTransform& rect, int axis) {
    LayoutSizes s;
    const UiParts& parts = rect.Parts();
    if (parts.layoutGroup && parts.layoutGroup->IsActiveAndEnabled())
        s = parts.layoutGroup->Calculate(rect, axis);
    if (parts.graphic && parts.graphic->IsActiveAndEnabled()) {
        float own = 0;
        // A graphic can only raise the preferred size; it leaves minimum and flexible alone.
        if (parts.graphic->PreferredSize(axis, own)) s.preferred = std::max(s.preferred, own);
    }
    if (const LayoutElement* e = parts.element; e && e->IsActiveAndEnabled()) {
        // Zero is a real override; only negative values are passed over.
        if (e->Min(axis) >= 0) s.min = e->Min(axis);
        if (e->Preferred(axis) >= 0) s.preferred = e->Preferred(axis);
        if (e->Flexible(axis) >= 0) s.flexible = e->Flexible(axis);
    }
    // An element with minimum 60 and preferred 40 ends up preferring 60.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

} // namespace platform::ui
