/*
 * Turns flight requests from the signal hub into calls on the panel, filling in a default icon
 * template where the request has none.
 */
#include "shell/player/hud/DooberScreen.h"

#include "framework/signals/SignalHub.h"
#include "shell/flow/DooberSignals.h"

namespace Castle {

void DooberScreen::Play(Qor::UI::DooberPayload payload, int count, float burstTime) {
    Qor::UI::DooberPanel* panel = _dooberPanel.Get();
    if (!panel) return;
    if (!payload.Template) payload.Template = _defaultTemplate;
    panel->PlayDoober(payload, count, burstTime);
}

void DooberScreen::OnOpened() {
    if (!_signalHub) return;
    // A plain signal plays as one icon with zero burst time. Listeners are keyed by this screen,
    // which lets OnClosed drop both in one call.
    _signalHub->Get<Signals::DooberSignal>().AddListener(
        this, [this](const Qor::UI::DooberPayload& payload) { Play(payload, 1, 0); });
    _signalHub->Get<Signals::DooberBurstSignal>().AddListener(
        this, [this](const Qor::UI::DooberPayload& payload, int count, float burstTime) {
            Play(payload, count, burstTime);
        });
}

void DooberScreen::OnClosed() {
    if (_signalHub) _signalHub->RemoveAllListeners(this);
}

} // namespace Castle
