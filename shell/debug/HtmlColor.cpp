/*
 * Turns HTML colour text into float channels and back, one byte per channel, and rejects a text as
 * a whole at its first bad digit.
 */
#include "shell/debug/HtmlColor.h"

#include <algorithm>
#include <cmath>

namespace Pelquor::Debug {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<platform::Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    bool shortForm = n <= 4;
    size_t channels = shortForm ? n : n / 2;
    float value[4] = {1, 1, 1, 1};
    // In the short form hi and lo read the same digit, which doubles it: "#F80" gives FF, 88, 00,
    // so 1, 136/255 and 0. Without alpha digits value[3] keeps its 1.
    for (size_t c = 0; c < channels; ++c) {
        int hi = HexDigit(digits[shortForm ? c : 2 * c]);
        int lo = HexDigit(digits[shortForm ? c : 2 * c + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        value[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return platform::Color{value[0], value[1], value[2], value[3]};
}

std::string ToHtmlStringRGB(platform::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        // Not-a-number would pass through clamp, so a non-finite channel becomes 0, infinity
        // included. 0.5 scales to 127.5, rounds to 128 and prints as 80.
        float scaled = std::isfinite(channel) ? std::clamp(channel, 0.0f, 1.0f) * 255.0f : 0.0f;
        int byte = static_cast<int>(std::lround(scaled));
        out += kDigits[byte / 16];
        out += kDigits[byte % 16];
    }
    return out;
}

} // namespace Pelquor::Debug
