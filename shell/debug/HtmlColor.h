#pragma once
// Colours as HTML hexadecimal text.
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace Pelquor::Debug {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (either case); nothing for any other text.
std::optional<platform::Color> ParseHtmlColor(std::string_view text);
// Six upper-case hexadecimal digits RRGGBB, each channel rounded and clamped; alpha dropped.
std::string ToHtmlStringRGB(platform::Color color);

} // namespace Pelquor::Debug
