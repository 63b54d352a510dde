#pragma once
// The pointer events the event system sends, and the small interfaces components implement to
// receive them. Each event goes to the first object, from the one hit upward, that has an
// active and enabled component implementing the interface.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Object;
}

namespace platform::ui {

struct PointerEventData {
    Vec2 position;          // screen pixels, origin bottom-left
    Vec2 pressPosition;     // where the press began
    Vec2 delta;             // movement since the previous frame
    Handle<Object> hit;     // the top-most raycast target under the pointer now
    Handle<Object> pressed; // the object that took the press (its down or click handler)
    Handle<Object> dragged; // the object that takes drag events
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

} // namespace platform::ui
