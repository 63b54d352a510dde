#pragma once
// Horizontal and vertical layout groups place their children in a row or a column, inside a
// padding, with spacing between them. Along the row, children get their minimum sizes, grow
// toward their preferred sizes as room allows, and share what is left by flexible size (force
// expand makes every child at least 1 flexible). Across it, a controlled child fills the
// row (up to its preferred size unless flexible); others keep their size. childAlignment
// places the row when nothing is flexible. Children are anchored top-left while arranged.
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform::ui {

class LayoutGroup : public UiComponent {
public:
    Padding GetPadding() const { return m_Padding; }
    void SetPadding(Padding padding) { m_Padding = padding; }
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    TextAnchor ChildAlignment() const { return m_Alignment; }
    void SetChildAlignment(TextAnchor alignment) { m_Alignment = alignment; }
    bool ControlsChildWidth() const { return m_Control[0]; }
    bool ControlsChildHeight() const { return m_Control[1]; }
    void SetControlChildSize(bool width, bool height) {
        m_Control[0] = width;
        m_Control[1] = height;
    }
    bool ForcesExpandWidth() const { return m_ForceExpand[0]; }
    bool ForcesExpandHeight() const { return m_ForceExpand[1]; }
    void SetChildForceExpand(bool width, bool height) {
        m_ForceExpand[0] = width;
        m_ForceExpand[1] = height;
    }
    bool ReverseArrangement() const { return m_Reverse; }
    void SetReverseArrangement(bool reverse) { m_Reverse = reverse; }
    bool IsVertical() const { return m_Vertical; }

    // The group's own sizes along an axis, from its children and padding.
    LayoutSizes Calculate(RectTransform& self, int axis);
    // Sets the children's rect values from the group's current size.
    void Arrange(RectTransform& self);

    void Awake() override;
    void OnDestroy() override;

protected:
    explicit LayoutGroup(bool vertical) : m_Vertical(vertical) {}

private:
    void Collect(RectTransform& self);
    LayoutSizes ChildSizes(RectTransform& child, int axis);
    void ArrangeAxis(RectTransform& self, int axis);
    float StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const;
    float AxisPadding(int axis) const { return axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical(); }

    bool m_Vertical;
    Padding m_Padding;
    float m_Spacing = 0;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Control[2] = {true, true};
    bool m_ForceExpand[2] = {false, false};
    bool m_Reverse = false;
    std::vector<RectTransform*> m_Children; // reused every pass
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

} // namespace platform::ui
