#pragma once
// Overrides of what a node asks of a layout group: minimum, preferred and flexible sizes (a
// negative value leaves the node's own measure in place), or no part in layout at all.
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

namespace platform::ui {

class LayoutElement final : public UiComponent {
public:
    bool IgnoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool ignore) { m_IgnoreLayout = ignore; }
    float MinWidth() const { return m_Min.x; }
    float MinHeight() const { return m_Min.y; }
    float PreferredWidth() const { return m_Preferred.x; }
    float PreferredHeight() const { return m_Preferred.y; }
    float FlexibleWidth() const { return m_Flexible.x; }
    float FlexibleHeight() const { return m_Flexible.y; }
    void SetMinWidth(float v) { m_Min.x = v; }
    void SetMinHeight(float v) { m_Min.y = v; }
    void SetPreferredWidth(float v) { m_Preferred.x = v; }
    void SetPreferredHeight(float v) { m_Preferred.y = v; }
    void SetFlexibleWidth(float v) { m_Flexible.x = v; }
    void SetFlexibleHeight(float v) { m_Flexible.y = v; }
    float Min(int axis) const { return AxisOf(m_Min, axis); }
    float Preferred(int axis) const { return AxisOf(m_Preferred, axis); }
    float Flexible(int axis) const { return AxisOf(m_Flexible, axis); }

    void Awake() override { Rect().Parts().element = this; }
    void OnDestroy() override {
        if (RectTransform* rect = RectIfAny(); rect && rect->Parts().element == this)
            rect->Parts().element = nullptr;
    }

private:
    bool m_IgnoreLayout = false;
    Vec2 m_Min{-1, -1};
    Vec2 m_Preferred{-1, -1};
    Vec2 m_Flexible{-1, -1};
};

} // namespace platform::ui
