/*
 * Keeps itself registered in its node's Parts and, on request, rewrites sizeDelta on each
 * constrained axis from the measured layout sizes.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void ContentSizeFitter::Awake() {
    Rect().Parts().fitter = this;
}

void ContentSizeFitter::OnDestroy() {
    // Clears the slot only while it still points here, so a fitter registered later stays.
    if (RectTransform* rect = RectIfAny(); rect && rect->Parts().fitter == this)
        rect->Parts().fitter = nullptr;
}

void ContentSizeFitter::Fit(RectTransform& rect, Vec2 parentSize) {
    for (int axis = 0; axis < 2; ++axis) {
        if (m_Fit[axis] == FitMode::Unconstrained) continue;
        LayoutSizes s = GetLayoutSizes(rect, axis);
        float target = m_Fit[axis] == FitMode::MinSize ? s.min : s.preferred;
        float span =
            (AxisOf(rect.AnchorMax(), axis) - AxisOf(rect.AnchorMin(), axis)) * AxisOf(parentSize, axis);
        Vec2 delta = rect.SizeDelta();
        // Anchors already supply part of the size: target 300, anchors 0 to 0.5 and parent 400
        // give 300 - 200 = 100.
        AxisRef(delta, axis) = target - span;
        rect.SetSizeDelta(delta);
    }
}

} // namespace platform::ui
