#pragma once
// Clipping: a RectMask2D clips everything below it to its rect, for drawing and for pointer
// hits alike (a rotated mask clips to its screen-aligned bounds). A Mask does the same and may
// hide its own graphic, as a viewport's stencil shape would.
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

namespace platform::ui {

class RectMask2D : public UiComponent {
public:
    void Awake() override { Rect().Parts().mask = this; }
    void OnDestroy() override {
        if (RectTransform* rect = RectIfAny(); rect && rect->Parts().mask == this)
            rect->Parts().mask = nullptr;
    }
    virtual bool ShowsOwnGraphic() const { return true; }
};

class Mask final : public RectMask2D {
public:
    bool ShowMaskGraphic() const { return m_ShowMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_ShowMaskGraphic = show; }
    bool ShowsOwnGraphic() const override { return m_ShowMaskGraphic; }

private:
    bool m_ShowMaskGraphic = true;
};

} // namespace platform::ui
