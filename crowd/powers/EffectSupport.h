#pragma once
// Small pieces the power effects share: the unit a collider belongs to, the settings view's
// sound switch, the clocks they step by and a sound ramp.
#include <string_view>

namespace platform::physics {
class Collider2D;
}
namespace platform::audio {
class AudioSource;
}
namespace Crowd {
class GuyController;
}

namespace Powers::Effects {

// The unit whose collider this is (through the unit pools when they run), or none.
Crowd::GuyController* UnitOf(const platform::physics::Collider2D& collider);
// SettingsView's sound switch.
bool SoundOn();
// Game time, and the fixed step the effects' timelines advance by.
float Now();
float FixedDt();
// Starts a source at volume 0 when the sound switch is on; false when it stays silent.
bool StartSound(platform::audio::AudioSource* source);
// The effect's last word: the carrier is free again (the power manager's PowerDone).
void ReportDone(Crowd::GuyController* carrier);

} // namespace Powers::Effects
