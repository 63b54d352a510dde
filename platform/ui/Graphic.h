#pragma once
// Something a node draws: a colour, whether pointers can hit it, and the quads it adds to the
// draw list. A Selectable may drive its tint (normal, pressed, disabled).
#include "platform/core/Handle.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UiComponent.h"

namespace platform::ui {

class Selectable;

class Graphic : public UiComponent {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    Selectable* TintSource() const { return m_TintSource.Get(); }
    void SetTintSource(Selectable* source);

    // Adds this graphic's quads; `color` already holds the tint and the groups' alpha.
    virtual void Emit(DrawContext& ctx, const RectTransform& rect, Color color) = 0;
    // A size of its own along an axis (0 x, 1 y) for layout groups: text, sprites.
    virtual bool PreferredSize(int axis, float& out) {
        (void)axis;
        (void)out;
        return false;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
    Handle<Selectable> m_TintSource;
};

} // namespace platform::ui
