/*
 * Turns handler callbacks into lines of text, so a test can compare a whole gesture, including the
 * order between objects, with one list. The click and drag recorders share one writing method, the
 * second adding drag callbacks to the press callbacks of the first. The drag-only recorder stands
 * apart, because inheriting the press handlers would make it stop presses on their way up the
 * tree. Recorders in a scene usually share a journal, which they hold by reference, so it must
 * outlive them.
 */
#pragma once
// Components that write the pointer events they receive into a shared journal as
// "<name>.<event>"; consecutive drag events are written once.
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

#include <string>
#include <vector>

namespace ui_test {

using Journal = std::vector<std::string>;

class ClickRecorder : public platform::Component,
                      public platform::ui::IPointerDownHandler,
                      public platform::ui::IPointerUpHandler,
                      public platform::ui::IPointerClickHandler {
public:
    ClickRecorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void OnPointerDown(const platform::ui::PointerEventData&) override { Write("down"); }
    void OnPointerUp(const platform::ui::PointerEventData&) override { Write("up"); }
    void OnPointerClick(const platform::ui::PointerEventData&) override { Write("click"); }

protected:
    void Write(const char* event) {
        std::string entry = m_Name + "." + event;
        // Only the last line is compared, so a drag that follows any other line, even one from
        // another recorder, is written again. The empty check must come first, since back() on an
        // empty vector is undefined.
        if (entry.ends_with(".drag") && !m_Journal.empty() && m_Journal.back() == entry) return;
        m_Journal.push_back(std::move(entry));
    }

private:
    Journal& m_Journal;
    std::string m_Name;
};

class DragRecorder : public ClickRecorder,
                     public platform::ui::IBeginDragHandler,
                     public platform::ui::IDragHandler,
                     public platform::ui::IEndDragHandler {
public:
    using ClickRecorder::ClickRecorder;
    void OnBeginDrag(const platform::ui::PointerEventData&) override { Write("begin"); }
    void OnDrag(const platform::ui::PointerEventData& data) override {
        Write("drag");
        // Updated on each drag, including those the journal leaves out, so it holds the latest
        // move and not the total.
        lastDelta = data.delta;
    }
    void OnEndDrag(const platform::ui::PointerEventData&) override { Write("end"); }
    platform::Vec2 lastDelta;
};

// Only drags: presses and clicks go on up the tree.
class DragOnlyRecorder : public platform::Component,
                         public platform::ui::IBeginDragHandler,
                         public platform::ui::IDragHandler,
                         public platform::ui::IEndDragHandler {
public:
    DragOnlyRecorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void OnBeginDrag(const platform::ui::PointerEventData&) override {
        m_Journal.push_back(m_Name + ".begin");
    }
    void OnDrag(const platform::ui::PointerEventData&) override {
        // Same merging as in the other recorders: three drags in a row leave one line. The empty
        // check guards back().
        if (m_Journal.empty() || m_Journal.back() != m_Name + ".drag") m_Journal.push_back(m_Name + ".drag");
    }
    void OnEndDrag(const platform::ui::PointerEventData&) override { m_Journal.push_back(m_Name + ".end"); }

private:
    Journal& m_Journal;
    std::string m_Name;
};

} // namespace ui_test
