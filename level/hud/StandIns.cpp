/*
 * Puts a notice on screen and, through a real-time routine that Show starts, closes the view
 * again; Show and Hide both stop that routine first, so at most one countdown runs.
 */
#include "level/hud/StandIns.h"

#include "platform/ui/Text.h"

namespace Level::Hud {

void StandInView::SetNotice(std::string notice) {
    m_Notice = std::move(notice);
    if (platform::ui::Text* t = label.Get()) t->SetText(m_Notice);
}

void StandInView::Show() {
    ViewScript::Show();
    StopRoutine(kCloseRoutine);
    if (closeAfterSeconds >= 0) StartRoutine(kCloseRoutine, CloseLater());
}

void StandInView::Hide() {
    StopRoutine(kCloseRoutine);
    ViewScript::Hide();
}

platform::Routine StandInView::CloseLater() {
    co_await platform::WaitForSecondsRealtime{closeAfterSeconds};
    CloseItself();
}

} // namespace Level::Hud
