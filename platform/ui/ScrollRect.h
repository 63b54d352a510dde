#pragma once
// A scroll view: dragging moves the content inside the viewport (its own rect unless set;
// give the viewport a RectMask2D to clip). When released the content keeps its velocity and
// slows down (inertia), and content dragged past an edge is held back while dragging and
// springs back after (elastic), or never leaves (clamped). Runs in unscaled time, so it
// scrolls in a paused game. The content should be a child of the viewport.
#include "platform/core/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

#include <cstdint>

namespace platform::ui {

class ScrollRect final : public UiComponent,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class Movement : uint8_t { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* content) { m_Content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_Viewport = viewport; }
    bool Horizontal() const { return m_Axis[0]; }
    bool Vertical() const { return m_Axis[1]; }
    void SetHorizontal(bool on) { m_Axis[0] = on; }
    void SetVertical(bool on) { m_Axis[1] = on; }
    Movement MovementType() const { return m_Movement; }
    void SetMovementType(Movement movement) { m_Movement = movement; }
    // Seconds the elastic spring takes to settle, roughly.
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float seconds) { m_Elasticity = seconds; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    // The fraction of velocity left after one second.
    float DecelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    Vec2 Velocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = {}; }
    bool IsDragging() const { return m_Dragging; }

    // 0 at the left / bottom end of the content, 1 at the right / top.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);

    // Inertia and the elastic return, once a frame after layout (the UI service calls it).
    void Tick(float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    // Content and view bounds in the viewport's local units.
    bool ComputeBounds(Bounds& content, Bounds& view) const;
    // How far the content, moved by `delta`, must move back to stay within the view.
    Vec2 Offset(const Bounds& content, const Bounds& view, Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    void SetNormalizedAxis(int axis, float value);
    bool ScreenToViewport(Vec2 screen, Vec2& local) const;

    Handle<RectTransform> m_Content;
    Handle<RectTransform> m_Viewport;
    bool m_Axis[2] = {false, true};
    Movement m_Movement = Movement::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;

    Vec2 m_Velocity;
    bool m_Dragging = false;
    Vec2 m_PointerStart;
    Vec2 m_ContentStart;
    Vec2 m_PreviousPosition;
    bool m_Registered = false;
};

} // namespace platform::ui
