/*
 * Moves a content rect inside a viewport. Dragging and the per-frame tick share one path:
 * ComputeBounds measures both rects in the viewport's local space, Offset says how far the content
 * has to move back, and SetContentPosition writes the result and lays it out. A drag places the
 * content directly while the tick only samples its velocity; once the drag ends, the tick uses
 * that velocity to coast or spring back. The normalized getters and setters reuse the same bounds
 * but skip the edge handling.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

// A critically damped spring toward `target` that reaches it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the result has passed the target from either side. Pinning it there also makes the
    // velocity zero, so the content does not swing through the edge.
    if ((target - current > 0) == (result > target)) { // overshot
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

// Movement past an edge is resisted more the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows with the stretch but never reaches viewSize, and keeps the stretch's sign. With a view
    // of 400, a stretch of 200 gives (1 - 1 / 1.275) * 400, about 86.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return RectIfAny();
}

void ScrollRect::OnEnable() {
    Service().AddScrollRect(*this);
    m_Registered = true;
}

void ScrollRect::OnDisable() {
    m_Dragging = false;
    // Cleared so that enabling the component again does not resume an old fling.
    m_Velocity = {};
    if (!m_Registered) return;
    m_Registered = false;
    if (auto* service = GetEngine().FindService<UiService>()) service->RemoveScrollRect(*this);
}

// Returns false when either rect is missing or not laid out, or when the viewport's transform has
// no inverse. The outputs are then not usable and callers must not read them.
bool ScrollRect::ComputeBounds(Bounds& content, Bounds& view) const {
    RectTransform* viewport = Viewport();
    RectTransform* c = m_Content.Get();
    if (!viewport || !c || !viewport->IsLaidOut() || !c->IsLaidOut()) return false;
    render::Rect v = viewport->LocalRect();
    view = {{v.x, v.y}, {v.x + v.w, v.y + v.h}};

    Affine2 toViewport;
    if (!viewport->LocalToScreen().Inverse(toViewport)) return false;
    // Content local to screen, then screen to viewport local. Taking the extremes of all four
    // corners below gives an axis-aligned box even if the content is rotated.
    toViewport = toViewport * c->LocalToScreen();
    render::Rect r = c->LocalRect();
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    content.min = content.max = toViewport.Apply(corners[0]);
    for (const Vec2& corner : corners) {
        Vec2 p = toViewport.Apply(corner);
        content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
        content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it were as large, grown about its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 400, content of 300 and a pivot of 1, the excess of 100 all goes below
        // the low edge, so the high edge stays where it is. After this the content is never
        // smaller than the view, which Offset relies on.
        float excess = AxisOf(view.Size(), axis) - AxisOf(content.Size(), axis);
        if (excess <= 0) continue;
        float pivot = AxisOf(c->Pivot(), axis);
        AxisRef(content.min, axis) -= excess * pivot;
        AxisRef(content.max, axis) += excess * (1 - pivot);
    }
    return true;
}

Vec2 ScrollRect::Offset(const Bounds& content, const Bounds& view, Vec2 delta) const {
    Vec2 offset;
    if (m_Movement == Movement::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!m_Axis[axis]) continue;
        // Example: a view of 0..400 and content of -200..600 moved by 250 give 50..850, so toMin
        // is -50 and the content must go back by 50. Both edges cannot be inside at once, since
        // the content is at least as large as the view. The 0.001 tolerance keeps rounding noise
        // from waking the spring.
        float min = AxisOf(content.min, axis) + AxisOf(delta, axis);
        float max = AxisOf(content.max, axis) + AxisOf(delta, axis);
        float toMin = AxisOf(view.min, axis) - min; // < 0: the content's low edge is inside the view
        float toMax = AxisOf(view.max, axis) - max; // > 0: the high edge is inside
        if (toMin < -0.001f)
            AxisRef(offset, axis) = toMin;
        else if (toMax > 0.001f)
            AxisRef(offset, axis) = toMax;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    Vec2 current = c->AnchoredPosition();
    // A locked axis keeps its present coordinate, whatever the caller computed for it.
    if (!m_Axis[0]) position.x = current.x;
    if (!m_Axis[1]) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    c->LayoutNow();
}

bool ScrollRect::ScreenToViewport(Vec2 screen, Vec2& local) const {
    RectTransform* viewport = Viewport();
    return viewport && viewport->ScreenToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* c = m_Content.Get();
    // On failure m_Dragging stays as it was, so the drag events that follow a refused start are
    // ignored.
    if (!c || !IsActiveAndEnabled() || !ScreenToViewport(data.position, m_PointerStart)) return;
    m_Velocity = {};
    m_ContentStart = c->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = m_Content.Get();
    Vec2 local;
    if (!m_Dragging || !c || !ScreenToViewport(data.position, local)) return;
    // Measured from where the drag began, not from the last event, so the resistance applied below
    // does not build up from one event to the next.
    Vec2 position = m_ContentStart + (local - m_PointerStart);
    Bounds content, view;
    if (ComputeBounds(content, view)) {
        Vec2 offset = Offset(content, view, position - c->AnchoredPosition());
        // First puts the content exactly on the edge, which is the final answer for Clamped.
        // Elastic then gives part of the stretch back: pulled 200 past the low edge of a 400 view,
        // the offset is -200 and the content ends about 86 past the edge.
        position += offset;
        if (m_Movement == Movement::Elastic) {
            if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
            if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The velocity is left alone here, as the next Tick starts coasting from it.
    m_Dragging = false;
}

void ScrollRect::Tick(float dt) {
    RectTransform* c = m_Content.Get();
    Bounds content, view;
    if (!c || dt <= 0 || !ComputeBounds(content, view)) return;
    Vec2 offset = Offset(content, view, {});
    Vec2 position = c->AnchoredPosition();
    if (!m_Dragging && (offset != Vec2{} || m_Velocity != Vec2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            float& v = AxisRef(m_Velocity, axis);
            float& p = AxisRef(position, axis);
            if (m_Movement == Movement::Elastic && AxisOf(offset, axis) != 0) {
                // The spring starts from the coasting velocity, so content that flies past an edge
                // slows down and turns back without a jump.
                p = SmoothDamp(p, p + AxisOf(offset, axis), v, m_Elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (m_Inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135,
                // two steps of half a second multiply by about 0.367 each, 0.135 together. Speeds
                // under 1 snap to zero so the motion really ends.
                v *= std::pow(m_DecelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (m_Movement == Movement::Clamped)
            position += Offset(content, view, position - c->AnchoredPosition());
        SetContentPosition(position);
    }
    if (m_Dragging && m_Inertia) {
        Vec2 newVelocity = (c->AnchoredPosition() - m_PreviousPosition) / dt;
        // Blends in a share of the new speed, 0.16 of it at dt = 0.016 and all of it from 0.1 up.
        // This evens out jittery input, and holding still before release lets the velocity fade.
        float t = std::min(1.0f, dt * 10);
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * t;
    }
    // Stored on each completed tick, dragging or not, so the first sample of a drag does not span
    // older movement.
    m_PreviousPosition = c->AnchoredPosition();
}

Vec2 ScrollRect::NormalizedPosition() {
    Bounds content, view;
    Vec2 result;
    if (!ComputeBounds(content, view)) return result;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = AxisOf(content.Size(), axis) - AxisOf(view.Size(), axis);
        float fromMin = AxisOf(view.min, axis) - AxisOf(content.min, axis);
        // A view of 0..400 over content of -150..850 hides 600 and gives 150 / 600 = 0.25.
        // Stretched content can fall outside 0..1. With nothing hidden the division is avoided and
        // the answer is one end or the other.
        AxisRef(result, axis) = hidden > 0.001f ? fromMin / hidden : (fromMin > 0.001f ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = m_Content.Get();
    Bounds content, view;
    if (!c || !ComputeBounds(content, view)) return;
    float hidden = AxisOf(content.Size(), axis) - AxisOf(view.Size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 600 hidden wants the low edge at -150. The
    // value is not clamped.
    float wantedMin = AxisOf(view.min, axis) - value * hidden;
    Vec2 anchored = c->AnchoredPosition();
    AxisRef(anchored, axis) += wantedMin - AxisOf(content.min, axis);
    if (anchored == c->AnchoredPosition()) return;
    c->SetAnchoredPosition(anchored); // code may place the content along a locked axis
    c->LayoutNow();
    // Stops inertia from carrying the content away from the position just set.
    AxisRef(m_Velocity, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    // Each call measures again, so the vertical step works from the layout the horizontal one
    // produced.
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(1, y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(0, x);
}

} // namespace platform::ui
