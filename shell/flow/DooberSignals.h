#pragma once
// Icon flights asked of the castle meta's doober screen, which plays them while it is open.
#include "framework/signals/ASignal.h"
#include "framework/toolbox/DooberPayload.h"

namespace Castle::Signals {

// Fly one icon.
class DooberSignal : public Corvane::SignalHub::ASignal<Qor::UI::DooberPayload> {};
// Fly that many icons spread over that many seconds.
class DooberBurstSignal : public Corvane::SignalHub::ASignal<Qor::UI::DooberPayload, int, float> {};

} // namespace Castle::Signals

namespace Home {

// The tabs of the navigation bars.
enum class NavBarState { Shop, OriginalCastle, OriginalPlayTab, ZunMeta, Heroes, Survival };

// Position keys of the flights' ends, provided by the meta's screens while they are open.
struct NavBarButtonKey {
    NavBarState state = NavBarState::ZunMeta;
};
struct CurrencyHudZunKey {};

} // namespace Home
