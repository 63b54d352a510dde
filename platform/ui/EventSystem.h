#pragma once
// Turns the single touch into UI pointer events once a frame, right after input is read.
// A press goes to the first pointer-down (else click) handler from the top-most raycast target
// upward; its drag handler is found the same way. A press that moves farther than the drag
// threshold (reference pixels, scaled like the canvas that was hit) becomes a drag: it no
// longer clicks, and the pressed object gets its pointer-up at once if it is not the one
// dragged. A release over the object that took the press clicks it.
#include "platform/ui/EventHandlers.h"

#include <vector>

namespace platform::input {
class Input;
}

namespace platform::ui {

class UiService;

class EventSystem {
public:
    explicit EventSystem(UiService& service) : m_Service(service) {}

    void Process(const input::Input& input);

    // Off: no UI takes pointers (a press in progress is cancelled without a click).
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float referencePixels) { m_DragThreshold = referencePixels; }

    // The touch of this frame is over a raycast target of an enabled canvas.
    bool IsPointerOverUi() const { return m_OverUi; }
    // The press in progress began over the UI.
    bool PressBeganOverUi() const { return m_Pressing && m_PressBeganOverUi; }
    bool IsPressing() const { return m_Pressing; }
    bool IsDragging() const { return m_Pressing && m_Data.dragging; }
    const PointerEventData& Pointer() const { return m_Data; }

    // The top-most raycast target under a screen point (pixels, origin bottom-left), over
    // every canvas from the highest sort order down. Uses the last layout.
    Object* Raycast(Vec2 screen) const;
    struct RaycastResult {
        Object* gameObject = nullptr;
        int sortingOrder = 0; // the canvas's
        int depth = 0;        // draw order within the canvas
    };
    // Every raycast target under the point, top-most first (canvas sort order, then depth).
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;

private:
    void Press(Object* hit);
    void Move();
    void Release(Object* hit, bool mayClick);

    UiService& m_Service;
    PointerEventData m_Data;
    bool m_Enabled = true;
    bool m_Pressing = false;
    bool m_PressBeganOverUi = false;
    bool m_OverUi = false;
    float m_DragThreshold = 10;
    float m_ThresholdPixels = 10;
};

} // namespace platform::ui
