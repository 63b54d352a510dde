/*
 * Builds the screen's strings, either by filling numbered places or by asking HudServices for a
 * translation. Fill copies the format in one pass and does not scan inserted words again, so
 * braces inside a value stay as they are.
 */
#include "crowd/powers/HeroText.h"

#include "level/hud/HudServices.h"

#include <cmath>
#include <vector>

namespace Powers::HeroText {

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> words(values);
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i);
            // For "{0:###0}" at i = 0, digits is 2 and close is 7, so the index is read from "0"
            // alone.
            const size_t digits = format.find_first_not_of("0123456789", i + 1);
            if (close != std::string_view::npos && digits > i + 1 && digits <= close &&
                (format[digits] == '}' || format[digits] == ':')) {
                const size_t index = std::stoul(std::string(format.substr(i + 1, digits - i - 1)));
                if (index < words.size()) {
                    out += words[index];
                    i = close;
                    continue;
                }
            }
        }
        // A place with no matching word is copied as it stands: "{5}" with one value stays "{5}".
        out += format[i];
    }
    return out;
}

std::string Whole(float value) {
    return std::to_string(std::lround(value));
}

std::string GetLevelText(int level) {
    return Level::Hud::HudServices::Text("level-x", level);
}

std::string GetSelectButtonText(bool selected) {
    return Level::Hud::HudServices::Text(selected ? "hero-selected" : "hero-select");
}

} // namespace Powers::HeroText
