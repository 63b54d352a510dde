#pragma once
// The standard easing functions: progress in [0, 1] to eased progress. In, Out and InOut of
// each family; Back and Elastic overshoot outside [0, 1] on purpose.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::tween {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

float Evaluate(Ease ease, float t);

// Names as content writes them ("OutBack"); nothing for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

} // namespace platform::tween
