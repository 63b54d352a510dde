#pragma once
// Haptic feedback presets, logged and counted instead of felt. While disabled (a player
// setting) requests are counted as suppressed and nothing is logged.
#include "platform/core/Engine.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::services {

enum class HapticPreset : uint8_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    Vibrate, // a plain vibration
    Count
};

std::string_view HapticPresetName(HapticPreset preset);

class Haptics final : public EngineService {
public:
    explicit Haptics(Engine&) {}
    static Haptics& Get();

    void Play(HapticPreset preset);
    void Vibrate() { Play(HapticPreset::Vibrate); }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool Enabled() const { return m_Enabled; }

    int Count(HapticPreset preset) const;
    int Total() const;
    int Suppressed() const { return m_Suppressed; }

private:
    std::array<int, static_cast<size_t>(HapticPreset::Count)> m_Counts{};
    int m_Suppressed = 0;
    bool m_Enabled = true;
};

} // namespace platform::services
