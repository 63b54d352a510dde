#pragma once
// A UI node's rectangle, laid out against its parent's rectangle: anchors are fractions of the
// parent rect, the pivot a fraction of this rect; anchoredPosition places the pivot relative
// to the anchors' reference point and sizeDelta adds to the size the anchors span. Units are
// canvas units (reference pixels under a scaler), y up. The object's Transform adds on top:
// its local position offsets the pivot, its z rotation and x/y scale turn and scale about it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;

// The canvas components of one node, filled in as they wake so that the per-frame passes need
// no component searches.
struct UiParts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    Canvas* canvas = nullptr;
};

class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(Vec2 v) { m_AnchorMin = v; }
    void SetAnchorMax(Vec2 v) { m_AnchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        m_AnchorMin = min;
        m_AnchorMax = max;
    }
    void SetPivot(Vec2 v) { m_Pivot = v; }
    void SetAnchoredPosition(Vec2 v) { m_AnchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { m_SizeDelta = v; }

    // Edges relative to the anchors: lower-left and upper-right corners.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    // The two usual shapes: filling the parent less an inset, and a fixed size at one anchor
    // point (the pivot goes to the anchor too, so `position` moves it from there).
    void Stretch(Padding inset = {});
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // Results of the last layout pass.
    Vec2 Size() const { return {m_Rect.w, m_Rect.h}; }
    // Relative to the pivot, y up.
    render::Rect LocalRect() const { return m_Rect; }
    // Local units to screen pixels (origin bottom-left, as input reports them).
    const Affine2& LocalToScreen() const { return m_LocalToScreen; }
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Axis-aligned bounds in screen pixels, origin bottom-left.
    render::Rect ScreenBounds() const;
    Canvas* GetCanvas() const { return m_Canvas.Get(); }
    RectTransform* ParentRect() const { return m_ParentRect.Get(); }
    bool IsLaidOut() const { return m_LaidOut; }

    // Lays out this node and everything below it again, from the parent's last layout (or
    // the whole canvas when this is a canvas root).
    void LayoutNow();

    UiParts& Parts() { return m_Parts; }
    const UiParts& Parts() const { return m_Parts; }

private:
    friend class Canvas;
    void LayoutAsRoot(Vec2 screenSize, float scale, Canvas& canvas);
    // A root of its own size (sizeDelta) with its pivot at `screenPoint`, `scale` pixels per unit.
    void LayoutAt(Vec2 screenPoint, float scale, Canvas& canvas);
    void ClearLayout() { m_LaidOut = false; }
    void LayoutUnder(RectTransform& parent, Canvas* canvas);
    void LayoutChildren(Canvas* canvas);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{};
    Vec2 m_SizeDelta{100, 100};

    UiParts m_Parts;
    render::Rect m_Rect;
    Affine2 m_LocalToScreen;
    Handle<RectTransform> m_ParentRect;
    Handle<Canvas> m_Canvas;
    bool m_LaidOut = false;
};

inline Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace platform::ui
