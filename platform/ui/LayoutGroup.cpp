/*
 * Measures a row or column of children and writes their rect values. Calculate sums or maximises
 * what ChildSizes reports, and Arrange hands out the group's current size, one axis at a time,
 * through PlaceChild. Measuring recurses, because a controlled child may hold a layout group of
 * its own. Both paths refill the shared m_Children list through Collect before using it. Arrange
 * reads the group's Size, so the group's own rect must be laid out first.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void LayoutGroup::Awake() {
    Rect().Parts().layoutGroup = this;
}

void LayoutGroup::OnDestroy() {
    if (RectTransform* rect = RectIfAny(); rect && rect->Parts().layoutGroup == this)
        rect->Parts().layoutGroup = nullptr;
}

// The list holds plain pointers, so it is rebuilt for each measurement instead of being trusted
// across passes. Reversing it here changes the placing order without touching the object tree.
void LayoutGroup::Collect(RectTransform& self) {
    m_Children.clear();
    const Object& object = self.GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = object.Child(i);
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (rect && TakesPartInLayout(*rect)) m_Children.push_back(rect);
    }
    if (m_Reverse) std::reverse(m_Children.begin(), m_Children.end());
}

LayoutSizes LayoutGroup::ChildSizes(RectTransform& child, int axis) {
    LayoutSizes s;
    if (m_Control[axis]) {
        s = GetLayoutSizes(child, axis);
    } else {
        // An uncontrolled child asks for exactly its present size as both minimum and preferred,
        // so shrinking the row takes nothing from its slot.
        float size = AxisOf(child.SizeDelta(), axis);
        s = {size, size, 0};
    }
    if (m_ForceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes LayoutGroup::Calculate(RectTransform& self, int axis) {
    Collect(self);
    // Axis 1 is y, so this is true for the height of a vertical group and the width of a
    // horizontal one.
    const bool along = (axis == 1) == m_Vertical;
    const float pad = AxisPadding(axis);
    LayoutSizes total{pad, pad, 0};
    for (RectTransform* child : m_Children) {
        LayoutSizes c = ChildSizes(*child, axis);
        if (along) {
            // Each child adds one spacing and the extra one comes off after the loop: three
            // children of 50 with spacing 10 and padding 20 in total give 20 + 180 - 10 = 190.
            total.min += c.min + m_Spacing;
            total.preferred += c.preferred + m_Spacing;
            total.flexible += c.flexible;
        } else {
            total.min = std::max(total.min, c.min + pad);
            total.preferred = std::max(total.preferred, c.preferred + pad);
            total.flexible = std::max(total.flexible, c.flexible);
        }
    }
    if (along && !m_Children.empty()) {
        total.min -= m_Spacing;
        total.preferred -= m_Spacing;
    }
    // ArrangeAxis interpolates from minimum to preferred, which needs preferred to be no smaller.
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

float LayoutGroup::StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const {
    // A width of 300 with content of 200 and padding of 10 on both sides leaves 80; an alignment
    // of 0.5 starts the content at 10 + 40 = 50. A negative surplus lets the content overflow in
    // the same proportion.
    float surplus = AxisOf(self.Size(), axis) - (requiredWithoutPadding + AxisPadding(axis));
    float alignment = axis == 0 ? HorizontalFraction(m_Alignment) : VerticalFractionFromTop(m_Alignment);
    return (axis == 0 ? m_Padding.left : m_Padding.top) + surplus * alignment;
}

namespace {
// Puts a child at `pos` from the group's top-left edge along the axis, `size` long.
void PlaceChild(RectTransform& child, int axis, float pos, float size) {
    Vec2 amin = child.AnchorMin(), amax = child.AnchorMax(), p = child.AnchoredPosition(),
         d = child.SizeDelta();
    // Both anchors meet at the left or top edge, so sizeDelta is the whole size whatever the
    // parent's size. Only this axis changes; the other keeps its values.
    AxisRef(amin, axis) = AxisRef(amax, axis) = axis == 0 ? 0.0f : 1.0f;
    AxisRef(d, axis) = size;
    // The position is that of the pivot: pos 20, size 100 and pivot 0.5 give x = 70, or y = -70
    // because y grows up.
    AxisRef(p, axis) = axis == 0 ? pos + size * child.Pivot().x : -pos - size * (1 - child.Pivot().y);
    child.SetAnchors(amin, amax);
    child.SetSizeDelta(d);
    child.SetAnchoredPosition(p);
}
} // namespace

void LayoutGroup::ArrangeAxis(RectTransform& self, int axis) {
    const float size = AxisOf(self.Size(), axis);
    const bool along = (axis == 1) == m_Vertical;
    const float alignment =
        axis == 0 ? HorizontalFraction(m_Alignment) : VerticalFractionFromTop(m_Alignment);

    if (!along) {
        Collect(self);
        const float inner = size - AxisPadding(axis);
        for (RectTransform* child : m_Children) {
            LayoutSizes c = ChildSizes(*child, axis);
            // With 180 inside the padding, minimum 50 and preferred 100, the child gets 100, or
            // 180 if flexible. The inner max keeps the upper bound from falling below the lower
            // one, which std::clamp requires.
            float required = std::clamp(inner, c.min, std::max(c.min, c.flexible > 0 ? size : c.preferred));
            float start = StartOffset(self, axis, required);
            if (m_Control[axis]) {
                PlaceChild(*child, axis, start, required);
            } else {
                float own = AxisOf(child->SizeDelta(), axis);
                PlaceChild(*child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    LayoutSizes total = Calculate(self, axis); // also collects the children
    float pos = axis == 0 ? m_Padding.left : m_Padding.top;
    float perFlexible = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Spare room goes either to the flexible children or to moving the whole row, not both.
        if (total.flexible == 0)
            pos = StartOffset(self, axis, total.preferred - AxisPadding(axis));
        else
            perFlexible = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Minimum 100 and preferred 200 in a size of 150 give 0.5, so each child lands halfway between
    // its own two sizes. Below the minimum it stays 0 and the row overflows. The test avoids
    // dividing by zero.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* child : m_Children) {
        LayoutSizes c = ChildSizes(*child, axis);
        float childSize = std::lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
        if (m_Control[axis]) {
            PlaceChild(*child, axis, pos, childSize);
        } else {
            float own = AxisOf(child->SizeDelta(), axis);
            PlaceChild(*child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep the
        // spacing that was measured.
        pos += childSize + m_Spacing;
    }
}

void LayoutGroup::Arrange(RectTransform& self) {
    // Widths first: wrapped text measures its height at the width it was given.
    ArrangeAxis(self, 0);
    ArrangeAxis(self, 1);
}

} // namespace platform::ui
