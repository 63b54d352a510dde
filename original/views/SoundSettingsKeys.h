#pragma once
// The player's sound, music and vibration switches in the preferences store: int, 1 is on and
// any other value off. Shared with the newer meta's settings screen.
#include <string_view>

namespace Original::SoundSettingsKeys {

inline constexpr std::string_view sound = "sound_On";    // 1 when absent
inline constexpr std::string_view music = "music_On";    // 1 when absent
inline constexpr std::string_view vibrate = "vibrateOn"; // 0 when absent
// The publisher SDK's tester-access flag (read only).
inline constexpr std::string_view testerAccess = "accessButton";

} // namespace Original::SoundSettingsKeys
