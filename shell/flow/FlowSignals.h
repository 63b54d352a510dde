#pragma once
// The game's own hub signals: a mode started, ended or unlocked, and a power unlocked.
#include "framework/signals/ASignal.h"

namespace Signals {

enum class GameMode { Main = 0, Survival = 1, Raid = 2 };

class GameModeStartSignal : public Corvane::SignalHub::ASignal<GameMode> {};
// Dispatched by the retry, restart and quit paths; nothing listens to it.
class GameModeEndSignal : public Corvane::SignalHub::ASignal<GameMode> {};
class GameModeUnlockedSignal : public Corvane::SignalHub::ASignal<GameMode> {};
class PowerUnlockedSignal : public Corvane::SignalHub::ASignal<> {};

} // namespace Signals

namespace Raid {

// Asks the stand-alone raid to open (the castle's raid button); told when it has closed.
class OpenRaidSignal : public Corvane::SignalHub::ASignal<> {};
class ExitRaidSignal : public Corvane::SignalHub::ASignal<> {};

} // namespace Raid
