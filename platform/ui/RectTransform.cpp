/*
 * Turns anchors, pivot and sizeDelta into a local rect and a local-to-screen transform, from the
 * top of the tree down. A root enters through LayoutAsRoot or LayoutAt, and LayoutChildren then
 * calls LayoutUnder for each active child, which recurses. A parent's results must be stored
 * before its children run, since they read its rect and transform. The setters only change inputs,
 * so the screen queries keep answering from the last pass until the next one.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace platform::ui {

Vec2 RectTransform::OffsetMin() const {
    return m_AnchoredPosition - Mul(m_SizeDelta, m_Pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return m_AnchoredPosition + Mul(m_SizeDelta, Vec2{1, 1} - m_Pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Moves the lower-left corner and keeps the upper-right one still. With width 100, pivot 0.5
    // and a delta of 10, the width becomes 90 and the position moves by 5, so the right edge stays
    // where it was.
    Vec2 delta = offset - OffsetMin();
    m_SizeDelta -= delta;
    m_AnchoredPosition += Mul(delta, Vec2{1, 1} - m_Pivot);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Vec2 delta = offset - OffsetMax();
    m_SizeDelta += delta;
    m_AnchoredPosition += Mul(delta, m_Pivot);
}

void RectTransform::Stretch(Padding inset) {
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    SetOffsetMin({inset.left, inset.bottom});
    // Offsets grow right and up, so the right and top insets are negated to point inward. Each
    // setter holds the opposite corner, so this call leaves the lower-left inset intact.
    SetOffsetMax({-inset.right, -inset.top});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    m_AnchorMin = m_AnchorMax = m_Pivot = anchor;
    m_AnchoredPosition = position;
    m_SizeDelta = size;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    Affine2 inverse;
    // A transform that cannot be inverted, such as one with zero scale, gives false and leaves
    // `local` unwritten.
    if (!m_LocalToScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 p;
    if (!m_LaidOut || !ScreenToLocal(screen, p)) return false;
    // All edges count as inside, so two rects that touch both contain a point on their shared
    // edge.
    return p.x >= m_Rect.x && p.x <= m_Rect.x + m_Rect.w && p.y >= m_Rect.y && p.y <= m_Rect.y + m_Rect.h;
}

render::Rect RectTransform::ScreenBounds() const {
    Vec2 c[4] = {m_LocalToScreen.Apply({m_Rect.x, m_Rect.y}),
                 m_LocalToScreen.Apply({m_Rect.x + m_Rect.w, m_Rect.y}),
                 m_LocalToScreen.Apply({m_Rect.x + m_Rect.w, m_Rect.y + m_Rect.h}),
                 m_LocalToScreen.Apply({m_Rect.x, m_Rect.y + m_Rect.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A rotation can make any of the corners the extreme one, so all four are compared.
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::LayoutNow() {
    if (m_Parts.canvas && m_Parts.canvas->IsRootCanvas()) {
        m_Parts.canvas->Layout();
        return;
    }
    Object* parentObject = GetObject().Parent();
    RectTransform* parent = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
    // Without a laid out parent there is nothing to measure against, and the call does nothing.
    if (!parent || !parent->m_LaidOut) return;
    LayoutUnder(*parent, parent->GetCanvas());
}

void RectTransform::LayoutAsRoot(Vec2 screenSize, float scale, Canvas& canvas) {
    Vec2 size = screenSize / scale;
    m_Rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    // Puts the lower-left corner at screen 0, 0: with 1920 pixels, scale 2 and pivot 0.5, the rect
    // starts at -480 units, and 960 - 480 * 2 = 0.
    m_LocalToScreen = Affine2::Translate(Mul(m_Pivot, screenSize)) * Affine2::Scale({scale, scale});
    m_ParentRect.Reset();
    m_Canvas = &canvas;
    m_LaidOut = true;
    LayoutChildren(&canvas);
}

void RectTransform::LayoutAt(Vec2 screenPoint, float scale, Canvas& canvas) {
    if (m_Parts.fitter && m_Parts.fitter->IsActiveAndEnabled()) m_Parts.fitter->Fit(*this, m_SizeDelta);
    const Vec2 size = m_SizeDelta;
    m_Rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    m_LocalToScreen = Affine2::Translate(screenPoint) * Affine2::Scale({scale, scale});
    m_ParentRect.Reset();
    m_Canvas = &canvas;
    m_LaidOut = true;
    LayoutChildren(&canvas);
}

void RectTransform::LayoutUnder(RectTransform& parent, Canvas* canvas) {
    Vec2 parentSize = parent.Size();
    // Runs before m_SizeDelta is read below, so a size it sets counts in this same pass.
    if (m_Parts.fitter && m_Parts.fitter->IsActiveAndEnabled()) m_Parts.fitter->Fit(*this, parentSize);

    Vec2 parentMin{parent.m_Rect.x, parent.m_Rect.y};
    // Anchors 0 and 1 in a parent 400 wide span 400, and a sizeDelta of -20 makes the rect 380.
    // Equal anchors span nothing, so sizeDelta is then the whole size. The reference point lies at
    // the pivot's fraction of the span.
    Vec2 span = Mul(m_AnchorMax - m_AnchorMin, parentSize);
    Vec2 size = span + m_SizeDelta;
    Vec2 reference = parentMin + Mul(m_AnchorMin, parentSize) + Mul(span, m_Pivot);

    const Transform& t = GetTransform();
    Vec3 offset = t.LocalPosition();
    Vec3 scale = t.LocalScale();
    float angle = t.LocalRotation() == Quat{} ? 0.0f : t.LocalEulerAngles().z;
    // The pivot is the local origin, so scaling, then rotating, then moving turns the node about
    // its pivot. Changing the order of these products would swing or stretch the offset too.
    Affine2 local = Affine2::Translate(reference + m_AnchoredPosition + offset.xy());
    if (angle != 0) local = local * Affine2::Rotate(angle);
    if (scale.x != 1 || scale.y != 1) local = local * Affine2::Scale({scale.x, scale.y});

    m_Rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    m_LocalToScreen = parent.m_LocalToScreen * local;
    m_ParentRect = &parent;
    m_Canvas = canvas;
    m_LaidOut = true;
    LayoutChildren(canvas);
}

void RectTransform::LayoutChildren(Canvas* canvas) {
    // The group rewrites the children's anchors, sizes and positions, so it has to run before they
    // are laid out from those values.
    if (m_Parts.layoutGroup && m_Parts.layoutGroup->IsActiveAndEnabled()) m_Parts.layoutGroup->Arrange(*this);
    const Object& object = GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = object.Child(i);
        // Inactive children are passed over here and keep the results of their last layout.
        if (!child->ActiveInHierarchy()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) rect->LayoutUnder(*this, canvas);
    }
}

} // namespace platform::ui
