/*
 * Counts haptic requests by preset while enabled, using the enum value as the array index, and as
 * one suppressed total while disabled.
 */
#include "platform/services/Haptics.h"

#include "platform/log/Log.h"

#include <numeric>

namespace platform::services {
namespace {
// The names must stay in enum order; one left out at the end would be an empty name, not a compile
// error.
constexpr std::array<std::string_view, static_cast<size_t>(HapticPreset::Count)> kNames = {
    "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
    "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "Vibrate"};
} // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    auto i = static_cast<size_t>(preset);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

Haptics& Haptics::Get() {
    return Engine::Get().Service<Haptics>();
}

void Haptics::Play(HapticPreset preset) {
    auto i = static_cast<size_t>(preset);
    // Checked before the enabled flag, so an out-of-range preset is not even counted as
    // suppressed.
    if (i >= m_Counts.size()) return;
    if (!m_Enabled) {
        ++m_Suppressed;
        return;
    }
    ++m_Counts[i];
    log::Debug(Format("Haptics: {}", kNames[i]));
}

int Haptics::Count(HapticPreset preset) const {
    auto i = static_cast<size_t>(preset);
    return i < m_Counts.size() ? m_Counts[i] : 0;
}

int Haptics::Total() const {
    return std::accumulate(m_Counts.begin(), m_Counts.end(), 0);
}

} // namespace platform::services
