#pragma once
// The screen that holds the game's one doober panel. While open it plays every icon flight asked
// on the signal hub; screens that show counters register their position providers through it.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberElement.h"
#include "framework/toolbox/DooberPanel.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"

namespace Castle {

class DooberScreen final : public Corvane::UIFramework::UIScreen<>,
                           public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(DooberScreen, d) { d.Field(&DooberScreen::_signalHub); }

public:
    platform::Handle<Qor::UI::DooberPanel> _dooberPanel;
    platform::Handle<Qor::UI::DooberElement> _defaultTemplate;

    template <class T> void RegisterDooberPositionProvider(Qor::UI::IDooberPositionProviderOf<T>* provider) {
        if (Qor::UI::DooberPanel* panel = _dooberPanel.Get()) panel->TryRegisterPositionProvider<T>(provider);
    }
    template <class T>
    void UnregisterDooberPositionProvider(Qor::UI::IDooberPositionProviderOf<T>* provider) {
        if (Qor::UI::DooberPanel* panel = _dooberPanel.Get()) panel->UnregisterPositionProvider<T>(provider);
    }
    void Play(Qor::UI::DooberPayload payload, int count, float burstTime);

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
};

} // namespace Castle
