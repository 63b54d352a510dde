/*
 * Drives one press at a time through Press, Move and Release, with m_Data carrying the state
 * between frames and into every handler. Process lays out the canvases, raycasts the touch and
 * picks the step from its phase. Objects are kept as handles because handlers may destroy them
 * between steps. Every way a press can stop, including disabling the system, goes through Release,
 * so its cleanup happens in one place.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPasses.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace platform::ui {
namespace {

template <class I> bool HasHandler(const Object& object) {
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

template <class I> Object* FindHandler(Object* start) {
    for (Object* o = start; o; o = o->Parent())
        if (HasHandler<I>(*o)) return o;
    return nullptr;
}

// Every active handler on the object gets the event. Handlers may change the object's
// components while it runs: walk by index and re-check.
template <class I>
void Send(Object* target, void (I::*event)(const PointerEventData&), const PointerEventData& data) {
    if (!target) return;
    // Checked before each step, since a handler may destroy the target itself; the component count
    // is also read anew each time.
    Handle<Object> alive(target);
    for (size_t i = 0; alive && i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(c)) (handler->*event)(data);
    }
}

} // namespace

Object* EventSystem::Raycast(Vec2 screen) const {
    auto canvases = m_Service.Canvases();
    // Goes from the back of the list, where the highest sort order sits, and stops at the first
    // canvas that reports a hit.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || canvas->IsWorldSpace()) continue;
        if (Object* hit = RaycastCanvas(*canvas, screen)) return hit;
    }
    return nullptr;
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> out;
    std::vector<std::pair<Object*, int>> hits;
    auto canvases = m_Service.Canvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas() || canvas->IsWorldSpace()) continue;
        hits.clear();
        RaycastCanvasAll(*canvas, screen, hits);
        // Read from the end, so the target appended last comes first; the list is cleared per
        // canvas so earlier hits are not repeated.
        for (size_t h = hits.size(); h-- > 0;)
            out.push_back({hits[h].first, canvas->SortOrder(), hits[h].second});
    }
    return out;
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) return;
    // Released without a click, yet the pressed object still gets its pointer-up and a dragged one
    // its end-drag.
    if (!enabled && m_Pressing) Release(nullptr, false);
    m_Enabled = enabled;
    m_OverUi = false;
}

void EventSystem::Process(const input::Input& input) {
    m_OverUi = false;
    if (!m_Enabled) return;
    if (input.TouchCount() == 0) {
        // The touch vanished without an Ended or Canceled phase, so the press is closed here
        // rather than left hanging.
        if (m_Pressing) Release(nullptr, false);
        return;
    }
    input::Touch touch = input.GetTouch(0);
    // Hit the rects as they are now, not as last drawn; world labels take no pointer.
    m_Service.LayoutNow(false);
    Object* hit = Raycast(touch.position);
    m_OverUi = hit != nullptr;
    // Must come before position is overwritten, as it needs the previous frame's value.
    m_Data.delta = m_Pressing ? touch.position - m_Data.position : Vec2{};
    m_Data.position = touch.position;
    m_Data.hit = hit;

    switch (touch.phase) {
    case input::TouchPhase::Began:
        // A new touch while a press is still open closes the old one first, so its pointer-up is
        // not lost.
        if (m_Pressing) Release(nullptr, false);
        Press(hit);
        break;
    case input::TouchPhase::Moved:
    case input::TouchPhase::Stationary:
        if (m_Pressing) Move();
        break;
    case input::TouchPhase::Ended:
        if (m_Pressing) {
            // The final movement counts before the release: a touch that ends past the threshold
            // loses its click.
            Move();
            Release(hit, true);
        }
        break;
    case input::TouchPhase::Canceled:
        if (m_Pressing) Release(hit, false);
        break;
    }
}

// A press over nothing is tracked too: it has no handlers, but IsPressing reports it and
// PressBeganOverUi stays false.
void EventSystem::Press(Object* hit) {
    m_Pressing = true;
    m_PressBeganOverUi = hit != nullptr;
    m_Data.pressPosition = m_Data.position;
    m_Data.delta = {};
    m_Data.dragging = false;
    m_Data.eligibleForClick = true;

    float scale = 1;
    if (hit)
        if (const auto* rect = hit->GetComponent<RectTransform>())
            if (const Canvas* canvas = rect->GetCanvas()) scale = canvas->ScaleFactor();
    // Fixed for the whole press: a threshold of 10 on a canvas with scale factor 2 is 20 pixels.
    m_ThresholdPixels = m_DragThreshold * scale;

    Object* down = FindHandler<IPointerDownHandler>(hit);
    // A click handler takes the press when no pointer-down handler exists, so that Release can
    // compare against it.
    m_Data.pressed = down ? down : FindHandler<IPointerClickHandler>(hit);
    m_Data.dragged = FindHandler<IDragHandler>(hit);
    if (down) Send(down, &IPointerDownHandler::OnPointerDown, m_Data);
}

void EventSystem::Move() {
    // Lengths are compared squared: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
    // crosses it. Click eligibility is then lost even when nothing handles drags.
    if (!m_Data.dragging &&
        (m_Data.position - m_Data.pressPosition).SqrLength() >= m_ThresholdPixels * m_ThresholdPixels) {
        m_Data.eligibleForClick = false;
        if (Object* dragged = m_Data.dragged.Get()) {
            m_Data.dragging = true;
            if (Object* pressed = m_Data.pressed.Get(); pressed && pressed != dragged) {
                Send(pressed, &IPointerUpHandler::OnPointerUp, m_Data);
                // Forgotten after its pointer-up, so Release does not send a second one.
                m_Data.pressed.Reset();
            }
            Send(dragged, &IBeginDragHandler::OnBeginDrag, m_Data);
        }
    }
    // The flag is read again because a begin-drag handler may have disabled the system, which
    // already ran Release. Otherwise the movement that started the drag is delivered in the same
    // call.
    if (m_Data.dragging && m_Data.delta != Vec2{}) Send(m_Data.dragged.Get(), &IDragHandler::OnDrag, m_Data);
}

void EventSystem::Release(Object* hit, bool mayClick) {
    // Cleared before any handler runs, so one that disables the system does not enter Release
    // again.
    m_Pressing = false;
    if (Object* pressed = m_Data.pressed.Get()) {
        Send(pressed, &IPointerUpHandler::OnPointerUp, m_Data);
        // The handle is read again because the pointer-up handler may have destroyed the object.
        // The click handler is searched upward from the release point, so pressing one child of a
        // button and releasing on another still clicks.
        if (mayClick && m_Data.eligibleForClick && m_Data.pressed.Get() == pressed &&
            FindHandler<IPointerClickHandler>(hit) == pressed)
            Send(pressed, &IPointerClickHandler::OnPointerClick, m_Data);
    }
    if (m_Data.dragging)
        if (Object* dragged = m_Data.dragged.Get()) Send(dragged, &IEndDragHandler::OnEndDrag, m_Data);
    m_Data.dragging = false;
    m_Data.eligibleForClick = false;
    m_Data.pressed.Reset();
    m_Data.dragged.Reset();
}

} // namespace platform::ui
