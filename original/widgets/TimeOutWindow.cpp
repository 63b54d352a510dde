#include "original/widgets/TimeOutWindow.h"

#include "level/hud/GameScreen.h"
#include "level/run/IdleTimer.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace Original::Widgets {

void TimeOutWindow::Awake() {
    s_instance = this;
    ViewScript::Awake();
    Part(continueButton, "ContinueButton");
    // The button, or a tap anywhere on the window.
    for (const platform::Handle<platform::Object>& part : {continueButton, container})
        ConnectClick(part, [self = platform::Handle<TimeOutWindow>(this)] {
            if (TimeOutWindow* window = self.Get()) window->ContinueButtonTapped();
        });
}

void TimeOutWindow::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void TimeOutWindow::Update() {
    if (!active()) return;
    using platform::input::Key;
    const auto* input = GetEngine().FindService<platform::input::Input>();
    if (input && (input->BackPressed() || input->GetKeyDown(Key::Submit) ||
                  input->TypedText().find(' ') != std::string::npos))
        ContinueButtonTapped();
}

void TimeOutWindow::ContinueButtonTapped() {
    if (!active()) return;
    if (Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view())
        screen->ContinueButtonTapped();
    else if (IdleTimer* idle = IdleTimer::Instance())
        idle->StartCountdown();
    // The idle timer hides the window through the run's views; a window outside them hides itself.
    if (active()) Hide();
}

} // namespace Original::Widgets
