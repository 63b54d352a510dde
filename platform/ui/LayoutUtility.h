#pragma once
// What a node asks of its layout group along one axis (0 x, 1 y): the larger of what its
// layout group and its graphic measure, with a LayoutElement's values taking precedence.
namespace platform::ui {

class RectTransform;

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

LayoutSizes GetLayoutSizes(RectTransform& rect, int axis);
// Active, enabled and not ignoring layout.
bool TakesPartInLayout(const RectTransform& rect);

} // namespace platform::ui
